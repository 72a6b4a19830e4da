/*
 * Keeps one shared table from names to animations, created on demand. The table owns one reference
 * to each animation, taken when it is stored and given back on replacement or destruction.
 */
#include "engine/scene/AnimationCache.h"

#include "engine/scene/Animation.h"

namespace engine {

namespace {

AnimationCache* s_sharedAnimationCache = nullptr;

}  // namespace

AnimationCache* AnimationCache::getInstance()
{
    if (!s_sharedAnimationCache)
        s_sharedAnimationCache = new AnimationCache();
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance()
{
    if (s_sharedAnimationCache) {
        s_sharedAnimationCache->release();
        // Cleared so that the next getInstance makes a new cache.
        s_sharedAnimationCache = nullptr;
    }
}

AnimationCache::~AnimationCache()
{
    for (auto& entry : m_animations)
        entry.second->release();
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name)
{
    if (!animation)
        return;
    // Retained before the old one is released, so storing the same animation again cannot free it.
    animation->retain();
    Animation*& slot = m_animations[name];
    if (slot)
        slot->release();
    slot = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const
{
    auto it = m_animations.find(name);
    // The pointer is not retained for the caller.
    return it != m_animations.end() ? it->second : nullptr;
}

}  // namespace engine

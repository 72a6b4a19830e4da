/*
 * Builds frame animations from the sprite-frame cache and keeps them by name in the engine's
 * animation cache, from which later requests make actions. The sprite frames must be cached before
 * the animations are built, and the building must come before the first request, which otherwise
 * gets null.
 */
#include "Classes/DataBase/AnimationMgr.h"

#include "Classes/DebugModule/ILogManager.h"
#include "engine/scene/Animate.h"
#include "engine/scene/Animation.h"
#include "engine/scene/AnimationCache.h"
#include "engine/scene/SpriteFrameCache.h"

#include <cstdio>

void AnimationMgr::addAnimation(const char* nameFormat, int lastIndex, float delay, const std::string& name)
{
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::Animation* animation = engine::Animation::create();
    for (int i = 0; i <= lastIndex; ++i) {
        char frameName[64];
        // With "loading_%02d.png" the number 7 gives "loading_07.png"; a name over 63 characters
        // is cut to fit.
        std::snprintf(frameName, sizeof frameName, nameFormat, i);
        engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
        if (frame == nullptr) {
            APPLOG(applog::LOG_LEVEL_WARN, "animation %s lacks frame:%s", name.c_str(), frameName);
            // A gap leaves no pause: 38 found frames of 40, at 1/30 s each, play for 38/30 s.
            continue;
        }
        animation->addSpriteFrame(frame);
    }
    if (animation->getFrames().empty()) {
        APPLOG(applog::LOG_LEVEL_ERROR, "add animation failed:%s", name.c_str());
        return;
    }
    animation->setLoops(1);
    animation->setDelayPerUnit(delay);
    animation->setRestoreOriginalFrame(true);
    engine::AnimationCache::getInstance()->addAnimation(animation, name);
}

void AnimationMgr::loadAnimations()
{
    addAnimation("loading_%02d.png", 39, 1.0f / 30.0f, "loading");
}

engine::Animate* AnimationMgr::getAnimate(const std::string& name)
{
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name);
    if (animation == nullptr) {
        APPLOG(applog::LOG_LEVEL_INFO, "get animation failed:%s", name.c_str());
        return nullptr;
    }
    return engine::Animate::create(animation);
}

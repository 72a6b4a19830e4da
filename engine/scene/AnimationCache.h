#pragma once

#include "engine/core/Ref.h"

#include <string>
#include <unordered_map>

namespace engine {

class Animation;

// The process's named animations, each retained while it is here.
class AnimationCache : public Ref {
public:
    // Made empty on first use.
    static AnimationCache* getInstance();
    static void destroyInstance();

    // An animation stored earlier under the name is released and replaced.
    void addAnimation(Animation* animation, const std::string& name);
    // Null for a name not stored.
    Animation* getAnimation(const std::string& name) const;

private:
    AnimationCache() = default;
    ~AnimationCache() override;

    std::unordered_map<std::string, Animation*> m_animations;
};

}  // namespace engine

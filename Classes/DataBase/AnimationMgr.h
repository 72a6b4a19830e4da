#pragma once

#include <string>

namespace engine {
class Animate;
}

// The program's frame animations: built once from the sprite sheets into
// the engine's animation cache, handed out as actions by name.
class AnimationMgr {
public:
    // The frames named by the format with the numbers 0 to lastIndex, each
    // shown for the delay, played once and then back to the frame shown
    // before; stored under the name. Frames the sprite-frame cache lacks are
    // logged and left out; without any frame nothing is stored.
    static void addAnimation(const char* nameFormat, int lastIndex, float delay, const std::string& name);
    // "loading": 40 frames "loading_00.png" to "loading_39.png", 1/30 s each.
    static void loadAnimations();
    // A new action showing the animation; null (logged) for a name not stored.
    static engine::Animate* getAnimate(const std::string& name);
};

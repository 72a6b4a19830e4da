#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// Counts the moments at which what the windows show may have changed: a
// timer or a per-frame update ran, an event reached a listener, an action
// stepped, a function handed over by another thread ran, a scene was
// switched, or a quiet poll found something to hand over. A window whose
// count has not moved since it last drew has nothing new to show, so the
// frame loop neither visits nor draws it. Main thread only.
//
// A change of nothing but the colours of a few drawing commands (a blinking
// marker) need not cost a visit of the whole scene: inside a Recolouring
// scope such a change is kept as the command that draws with the new
// colours instead of being counted, and the window draws those commands'
// pixels again over its last frame. Outside the scope it counts as any
// other change.
class ChangeMark {
public:
    static void mark() { ++s_count; }
    static uint64_t count() { return s_count; }

    // The colours of the command (a render command) changed, and nothing
    // else.
    static void markRecoloured(const void* command);
    // The commands recoloured since the last take, each once; empty after.
    static std::vector<const void*> takeRecoloured();
    static bool anyRecoloured() { return !s_recoloured.empty(); }

    // While one lives, recoloured commands are kept instead of counted.
    class Recolouring {
    public:
        Recolouring() { ++s_recolouring; }
        ~Recolouring() { --s_recolouring; }
        Recolouring(const Recolouring&) = delete;
        Recolouring& operator=(const Recolouring&) = delete;
    };

    // While one lives, changes are not counted: work off the scene (a label
    // laying out its letters through a sprite of its own, in no scene) whose
    // caller tells itself what it changed on the screen.
    class Aside {
    public:
        Aside() : m_count(s_count) {}
        ~Aside() { s_count = m_count; }
        Aside(const Aside&) = delete;
        Aside& operator=(const Aside&) = delete;

    private:
        uint64_t m_count;
    };

private:
    static uint64_t s_count;
    static int s_recolouring;
    static std::vector<const void*> s_recoloured;
};

}  // namespace engine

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

    // The colours of the command (a render command) changed, or the
    // vertices it points at, and nothing else.
    static void markRecoloured(const void* command);
    // The commands recoloured since the last take, each once; empty after.
    // Those of them marked in a scope that changes for ever (a blink) go to
    // `forEver` too when it is given.
    static std::vector<const void*> takeRecoloured(std::vector<const void*>* forEver = nullptr);
    static bool anyRecoloured() { return !s_recoloured.empty(); }

    // While one lives, recoloured commands are kept instead of counted. A
    // scope of a change that comes back for ever (a blink) says so; one of
    // a change that ends or comes seldom (a fade, a clock's digits) does
    // not. Nested in one that does not, a scope does not.
    class Recolouring {
    public:
        explicit Recolouring(bool forEver = true)
            : m_forEver(forEver)
        {
            ++s_recolouring;
            s_passing += forEver ? 0 : 1;
        }
        ~Recolouring()
        {
            --s_recolouring;
            s_passing -= m_forEver ? 0 : 1;
        }
        Recolouring(const Recolouring&) = delete;
        Recolouring& operator=(const Recolouring&) = delete;

    private:
        bool m_forEver;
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
    // Open scopes of changes that do not come back for ever.
    static int s_passing;
    static std::vector<const void*> s_recoloured;
    // Of them, those marked outside such scopes.
    static std::vector<const void*> s_forEver;
};

}  // namespace engine

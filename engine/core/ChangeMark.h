#pragma once

#include <cstdint>

namespace engine {

// Counts the moments at which what the windows show may have changed: a
// timer or a per-frame update ran, an event reached a listener, an action
// stepped, a function handed over by another thread ran, a scene was
// switched, or a quiet poll found something to hand over. A window whose
// count has not moved since it last drew has nothing new to show, so the
// frame loop neither visits nor draws it. Main thread only.
class ChangeMark {
public:
    static void mark() { ++s_count; }
    static uint64_t count() { return s_count; }

private:
    static uint64_t s_count;
};

}  // namespace engine

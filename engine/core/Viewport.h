#pragma once

namespace engine {

// A viewport as fractions or pixels of its target; the whole target (0, 0,
// 1, 1) until set.
struct Viewport {
    float left = 0;
    float bottom = 0;
    float width = 1;
    float height = 1;
};

}  // namespace engine

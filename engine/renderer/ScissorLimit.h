#pragma once

#include "engine/renderer/PixelBox.h"

namespace engine {

// While a frame is drawn again only inside a box, every scissor box that
// drawing sets stays within it, so that clipping nodes cannot widen the
// part drawn. Main thread only.
class ScissorLimit {
public:
    static void set(const PixelBox& box);
    static void lift();
    // The box as drawing may use it: cut to the limit while one is set.
    static PixelBox apply(const PixelBox& box);
};

}  // namespace engine

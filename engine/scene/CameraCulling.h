#pragma once

#include "engine/core/Mat4.h"

#include <cstdint>

namespace engine {

class GLView;
class Renderer;
class Size;

// Whether content of the size, drawn under the transform, lies inside what
// the view's visiting camera sees. The answer kept in insideBounds holds
// while neither the content (no transform change in flags) nor the default
// camera moved; otherwise it is taken again and kept there.
bool isInsideCameraView(bool& insideBounds, Renderer* renderer, GLView* view, const Mat4& transform,
                        const Size& size, uint32_t flags);

}  // namespace engine

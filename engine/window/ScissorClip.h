#pragma once

#include "engine/core/Rect.h"

namespace engine {

class GLView;

// Clipping of a node's drawing to its rectangle on the screen, run by the
// two custom commands around its children. The begin switches the scissor
// test on for the rectangle, or narrows a box already in force to the
// overlap (a rectangle outside that box leaves the box as it is), keeping
// the outer box and whether to restore it; the end puts that box back, or
// switches the test off. Render thread of the view only.
void beginScissorClip(GLView* view, const Rect& frame, Rect& outer, bool& restore);
void endScissorClip(GLView* view, const Rect& outer, bool restore);

}  // namespace engine

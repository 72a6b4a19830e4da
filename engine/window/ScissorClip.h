#pragma once

#include "engine/core/Rect.h"

namespace engine {

class FrameRecord;
class GLView;
class Node;

// Clipping of a node's drawing to its rectangle on the screen, run by the
// two custom commands around its children. The begin switches the scissor
// test on for the rectangle, or narrows a box already in force to the
// overlap (a rectangle outside that box clips everything away), keeping
// the outer box and whether to restore it; the end puts that box back, or
// switches the test off. Render thread of the view only.
void beginScissorClip(GLView* view, const Rect& frame, Rect& outer, bool& restore);
void endScissorClip(GLView* view, const Rect& outer, bool restore);
// What the two do to the scissor box, written into the frame's record by
// the commands' describers (owner: the clipping node), so that what the
// node's children draw counts only inside the rectangle.
void describeScissorClip(GLView* view, const void* owner, const Rect& frame, FrameRecord& record);
void describeScissorClipEnd(GLView* view, const void* owner, FrameRecord& record);

// The rectangle of the size at the node's origin on the screen: scaled by
// the node's and all its ancestors' scales, a mirrored axis starting on the
// other side of the origin.
Rect screenRectOf(const Node* node, const Size& size);

}  // namespace engine

#pragma once

#include "engine/core/Rect.h"

namespace engine {

class GLView;
class Node;

// Clipping of a node's drawing to its rectangle on the screen, run by the
// two custom commands around its children: begin switches the scissor test
// on for the rectangle, or narrows a box already in force to the overlap
// (a rectangle outside that box leaves the box as it is); end puts the outer
// box back, or switches the test off. Render thread of the view only.
class ScissorClip {
public:
    void begin(GLView* view, const Rect& frame);
    void end(GLView* view);

    // The rectangle of the size at the node's origin on the screen: scaled
    // by the node's and all its ancestors' scales, a mirrored axis starting
    // on the other side of the origin.
    static Rect screenRectOf(const Node* node, const Size& size);

private:
    Rect m_outer;
    bool m_restore = false;
};

}  // namespace engine

/*
 * Limits drawing to a rectangle with the GL scissor box, and nests such limits by intersecting a
 * new rectangle with the box in force. The caller of beginScissorClip keeps the outer box and the
 * flag and passes both to the matching endScissorClip, so nested pairs must close in reverse
 * order. The describe functions put the same limits into a FrameRecord instead, and screenRectOf
 * works out a node's rectangle.
 */
#include "engine/window/ScissorClip.h"

#include "engine/renderer/FrameRecord.h"
#include "engine/scene/Node.h"
#include "engine/window/GLView.h"

#include <GL/gl.h>
#include <algorithm>

namespace engine {

void beginScissorClip(GLView* view, const Rect& frame, Rect& outer, bool& restore)
{
    restore = false;
    if (view == nullptr)
        return;
    if (!view->isScissorEnabled()) {
        // outer stays unwritten on this path; restore is false, so endScissorClip does not read
        // it.
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    // Set before the overlap test, so that the outer box also comes back after a clip that showed
    // nothing.
    restore = true;
    outer = view->getScissorRect();
    if (!frame.intersectsRect(outer)) {
        // Nothing of the node can show: leaving the outer box in force would
        // let its children paint over whatever else lies inside that box.
        view->setScissorInPoints(outer.origin.x, outer.origin.y, 0, 0);
        return;
    }
    // A frame from x 50 to 150 in an outer box from 100 to 300 gives left 100, right 150 and a
    // width of 50.
    const float left = std::max(frame.origin.x, outer.origin.x);
    const float bottom = std::max(frame.origin.y, outer.origin.y);
    const float right = std::min(frame.getMaxX(), outer.getMaxX());
    const float top = std::min(frame.getMaxY(), outer.getMaxY());
    view->setScissorInPoints(left, bottom, right - left, top - bottom);
}

void describeScissorClip(GLView* view, const void* owner, const Rect& frame, FrameRecord& record)
{
    if (view != nullptr)
        record.beginClip(owner, view->scissorPixels(frame.origin.x, frame.origin.y, frame.size.width,
                                                    frame.size.height),
                         true);
}

void describeScissorClipEnd(GLView* view, const void* owner, FrameRecord& record)
{
    if (view != nullptr)
        record.endClip(owner);
}

void endScissorClip(GLView* view, const Rect& outer, bool restore)
{
    if (view == nullptr)
        return;
    if (restore)
        view->setScissorInPoints(outer.origin.x, outer.origin.y, outer.size.width, outer.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

Rect screenRectOf(const Node* node, const Size& size)
{
    Vec2 position = node->convertToWorldSpace(Vec2::ZERO);
    float scaleX = 1;
    float scaleY = 1;
    for (const Node* level = node; level != nullptr; level = level->getParent()) {
        scaleX *= level->getScaleX();
        scaleY *= level->getScaleY();
    }
    // A width of 100 at scale -2 from x 300 reaches back to 100: the position becomes 100 and the
    // scale 2, so the width comes out as 200 rather than negative.
    if (scaleX < 0) {
        position.x += size.width * scaleX;
        scaleX = -scaleX;
    }
    if (scaleY < 0) {
        position.y += size.height * scaleY;
        scaleY = -scaleY;
    }
    return Rect(position.x, position.y, size.width * scaleX, size.height * scaleY);
}

}  // namespace engine

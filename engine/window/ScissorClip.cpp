#include "engine/window/ScissorClip.h"

#include "engine/scene/Node.h"
#include "engine/window/GLView.h"

#include <GL/gl.h>
#include <algorithm>

namespace engine {

void ScissorClip::begin(GLView* view, const Rect& frame)
{
    m_restore = false;
    if (view == nullptr)
        return;
    if (!view->isScissorEnabled()) {
        glEnable(GL_SCISSOR_TEST);
        view->setScissorInPoints(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
        return;
    }
    m_restore = true;
    m_outer = view->getScissorRect();
    if (!frame.intersectsRect(m_outer))
        return;
    const float left = std::max(frame.origin.x, m_outer.origin.x);
    const float bottom = std::max(frame.origin.y, m_outer.origin.y);
    const float right = std::min(frame.getMaxX(), m_outer.getMaxX());
    const float top = std::min(frame.getMaxY(), m_outer.getMaxY());
    view->setScissorInPoints(left, bottom, right - left, top - bottom);
}

void ScissorClip::end(GLView* view)
{
    if (view == nullptr)
        return;
    if (m_restore)
        view->setScissorInPoints(m_outer.origin.x, m_outer.origin.y, m_outer.size.width, m_outer.size.height);
    else
        glDisable(GL_SCISSOR_TEST);
}

Rect ScissorClip::screenRectOf(const Node* node, const Size& size)
{
    Vec2 position = node->convertToWorldSpace(Vec2::ZERO);
    float scaleX = 1;
    float scaleY = 1;
    for (const Node* level = node; level != nullptr; level = level->getParent()) {
        scaleX *= level->getScaleX();
        scaleY *= level->getScaleY();
    }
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

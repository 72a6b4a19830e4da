/*
 * Starts a mouse event without a button and tracks its cursor. After positions (10, 20) and (30,
 * 40), the previous and start points are both (10, 20).
 */
#include "engine/core/EventMouse.h"

namespace engine {

EventMouse::EventMouse(MouseEventType mouseEventCode, GLView* view)
    : Event(Type::MOUSE), m_mouseEventType(mouseEventCode), m_glView(view)
{
    setMouseButton(kButtonUnset);
}

void EventMouse::setCursorPosition(float x, float y)
{
    m_x = x;
    m_y = y;
    // Must run before m_point is overwritten.
    m_prevPoint = m_point;
    m_point = Vec2(x, y);
    if (!m_startPointCaptured) {
        m_startPoint = m_point;
        m_startPointCaptured = true;
    }
}

}  // namespace engine

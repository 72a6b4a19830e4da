#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vec2.h"

namespace engine {

class GLView;

// The mouse pressed, released, moved, scrolled or double-clicked in a view.
// The button (-1 when none) is kept in the base's mouse-button field.
class EventMouse : public Event {
public:
    enum class MouseEventType {
        MOUSE_NONE = 0,
        MOUSE_DOWN = 1,
        MOUSE_UP = 2,
        MOUSE_MOVE = 3,
        MOUSE_SCROLL = 4,
        MOUSE_DOUBLE_CLICK = 5,
    };

    static constexpr int kButtonUnset = -1;
    static constexpr int kButtonLeft = 0;
    static constexpr int kButtonRight = 1;
    static constexpr int kButtonMiddle = 2;

    EventMouse(MouseEventType mouseEventCode, GLView* view);

    MouseEventType getMouseEventType() const { return m_mouseEventType; }
    GLView* getGLView() const { return m_glView; }

    // The cursor in the view's GL coordinates. The first call also records
    // the start point.
    void setCursorPosition(float x, float y);
    float getCursorX() const { return m_x; }
    float getCursorY() const { return m_y; }

    void setScrollData(float scrollX, float scrollY)
    {
        m_scrollX = scrollX;
        m_scrollY = scrollY;
    }
    float getScrollX() const { return m_scrollX; }
    float getScrollY() const { return m_scrollY; }

    Vec2 getLocationInView() const { return m_point; }
    Vec2 getPreviousLocationInView() const { return m_prevPoint; }
    Vec2 getStartLocationInView() const { return m_startPoint; }

private:
    MouseEventType m_mouseEventType;
    float m_x = 0;
    float m_y = 0;
    float m_scrollX = 0;
    float m_scrollY = 0;
    bool m_startPointCaptured = false;
    Vec2 m_startPoint;
    Vec2 m_point;
    Vec2 m_prevPoint;
    GLView* m_glView;
};

}  // namespace engine

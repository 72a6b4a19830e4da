/*
 * Routes a mouse event to the callback for its type. The handler registered in init looks the
 * callback up on each event, so callbacks may be assigned at any time afterwards, and types
 * without one are ignored.
 */
#include "engine/core/EventListenerMouse.h"

#include "engine/core/EventMouse.h"

namespace engine {

const EventListener::ListenerID EventListenerMouse::LISTENER_ID = "__cc_mouse";

EventListenerMouse* EventListenerMouse::create(GLView* view)
{
    return makeListener<EventListenerMouse>(view);
}

bool EventListenerMouse::init(GLView* view)
{
    auto listener = [this](Event* event) {
        auto* mouseEvent = static_cast<EventMouse*>(event);
        // Points at the chosen member, so no std::function is copied; it stays null for
        // MOUSE_NONE, which has no callback.
        const std::function<void(EventMouse*)>* callback = nullptr;
        switch (mouseEvent->getMouseEventType()) {
        case EventMouse::MouseEventType::MOUSE_DOWN:
            callback = &onMouseDown;
            break;
        case EventMouse::MouseEventType::MOUSE_UP:
            callback = &onMouseUp;
            break;
        case EventMouse::MouseEventType::MOUSE_MOVE:
            callback = &onMouseMove;
            break;
        case EventMouse::MouseEventType::MOUSE_SCROLL:
            callback = &onMouseScroll;
            break;
        case EventMouse::MouseEventType::MOUSE_DOUBLE_CLICK:
            callback = &onMouseDoubleClick;
            break;
        default:
            break;
        }
        // Both tests are needed: the type may have no callback member, and the member may be
        // empty, in which case calling it would throw std::bad_function_call.
        if (callback && *callback)
            (*callback)(mouseEvent);
    };
    return EventListener::init(view, Type::MOUSE, LISTENER_ID, listener);
}

bool EventListenerMouse::checkAvailable()
{
    return true;
}

// A callback member added to the class must be copied here too, or clones lose it.
EventListenerMouse* EventListenerMouse::clone()
{
    auto* copy = create(getGLView());
    if (copy) {
        copy->onMouseDown = onMouseDown;
        copy->onMouseUp = onMouseUp;
        copy->onMouseMove = onMouseMove;
        copy->onMouseScroll = onMouseScroll;
        copy->onMouseDoubleClick = onMouseDoubleClick;
    }
    return copy;
}

}  // namespace engine

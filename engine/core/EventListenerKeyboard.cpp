/*
 * Turns a keyboard event into a call to the press or the release callback. The handler given to
 * the base reads both callbacks when an event arrives, so they can be set or replaced after init.
 */
#include "engine/core/EventListenerKeyboard.h"

namespace engine {

const EventListener::ListenerID EventListenerKeyboard::LISTENER_ID = "__cc_keyboard";

EventListenerKeyboard* EventListenerKeyboard::create(GLView* view)
{
    return makeListener<EventListenerKeyboard>(view);
}

bool EventListenerKeyboard::init(GLView* view)
{
    auto listener = [this](Event* event) {
        auto* keyboardEvent = static_cast<EventKeyboard*>(event);
        const auto& callback = keyboardEvent->isPressed() ? onKeyPressed : onKeyReleased;
        if (callback)
            callback(keyboardEvent->getKeyCode(), event);
    };
    return EventListener::init(view, Type::KEYBOARD, LISTENER_ID, listener);
}

bool EventListenerKeyboard::checkAvailable()
{
    return onKeyPressed || onKeyReleased;
}

// Built through create instead of by copying the object: the handler from init captures this, and
// a copied one would still call the source's callbacks.
EventListenerKeyboard* EventListenerKeyboard::clone()
{
    auto* copy = create(getGLView());
    if (copy) {
        copy->onKeyPressed = onKeyPressed;
        copy->onKeyReleased = onKeyReleased;
    }
    return copy;
}

}  // namespace engine

/*
 * Sets up, checks and copies a listener that takes touches as a group. The base gets a null
 * handler, so nothing here calls the callbacks; the code that delivers touches has to call them
 * directly.
 */
#include "engine/core/EventListenerTouchAllAtOnce.h"

namespace engine {

const EventListener::ListenerID EventListenerTouchAllAtOnce::LISTENER_ID = "__cc_touch_all_at_once";

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::create(GLView* view)
{
    return makeListener<EventListenerTouchAllAtOnce>(view);
}

bool EventListenerTouchAllAtOnce::init(GLView* view)
{
    return EventListener::init(view, Type::TOUCH_ALL_AT_ONCE, LISTENER_ID, nullptr);
}

// One callback of the four is enough, so whoever delivers touches must test each before calling
// it.
bool EventListenerTouchAllAtOnce::checkAvailable()
{
    return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
}

EventListenerTouchAllAtOnce* EventListenerTouchAllAtOnce::clone()
{
    auto* copy = create(getGLView());
    if (copy) {
        copy->onTouchesBegan = onTouchesBegan;
        copy->onTouchesMoved = onTouchesMoved;
        copy->onTouchesEnded = onTouchesEnded;
        copy->onTouchesCancelled = onTouchesCancelled;
    }
    return copy;
}

}  // namespace engine

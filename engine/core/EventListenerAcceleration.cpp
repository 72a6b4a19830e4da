/*
 * Adapts the generic event callback to one that takes the acceleration: init stores the typed
 * callback and hands the base a wrapper that reads it at each event.
 */
#include "engine/core/EventListenerAcceleration.h"

namespace engine {

const EventListener::ListenerID EventListenerAcceleration::LISTENER_ID = "__cc_acceleration";

EventListenerAcceleration* EventListenerAcceleration::create(
    GLView* view, const std::function<void(Acceleration*, Event*)>& callback)
{
    return makeListener<EventListenerAcceleration>(view, callback);
}

bool EventListenerAcceleration::init(GLView* view, const std::function<void(Acceleration*, Event*)>& callback)
{
    onAccelerationEvent = callback;
    auto listener = [this](Event* event) {
        // A local copy, so the pointer given to the callback is valid only during the call.
        Acceleration acceleration = static_cast<EventAcceleration*>(event)->getAcceleration();
        if (onAccelerationEvent)
            onAccelerationEvent(&acceleration, event);
    };
    return EventListener::init(view, Type::ACCELERATION, LISTENER_ID, listener);
}

bool EventListenerAcceleration::checkAvailable()
{
    // An empty callback is accepted; the wrapper then does nothing.
    return true;
}

EventListenerAcceleration* EventListenerAcceleration::clone()
{
    return create(getGLView(), onAccelerationEvent);
}

}  // namespace engine

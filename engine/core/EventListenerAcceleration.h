/*
 * Declares the listener that receives acceleration events through a typed callback.
 */
#pragma once

#include "engine/core/EventAcceleration.h"
#include "engine/core/EventListener.h"

namespace engine {

class EventListenerAcceleration : public EventListener {
public:
    static const ListenerID LISTENER_ID;

    static EventListenerAcceleration* create(GLView* view,
                                             const std::function<void(Acceleration*, Event*)>& callback);

    bool init(GLView* view, const std::function<void(Acceleration*, Event*)>& callback);
    bool checkAvailable() override;
    EventListenerAcceleration* clone() override;

    // Public and read at every event, so assigning it later changes what is called, and emptying
    // it silences the listener without unregistering it.
    std::function<void(Acceleration*, Event*)> onAccelerationEvent;
};

}  // namespace engine

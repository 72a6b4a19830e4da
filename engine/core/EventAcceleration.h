#pragma once

#include "engine/core/Event.h"

namespace engine {

// One reading of an accelerometer.
struct Acceleration {
    double x = 0;
    double y = 0;
    double z = 0;
    double timestamp = 0;
};

// A new accelerometer reading. Desktops have no accelerometer, so nothing
// makes these here; the listener kind exists for code written for devices.
class EventAcceleration : public Event {
public:
    explicit EventAcceleration(const Acceleration& acceleration)
        : Event(Type::ACCELERATION), m_acceleration(acceleration)
    {
    }

    const Acceleration& getAcceleration() const { return m_acceleration; }

private:
    Acceleration m_acceleration;
};

}  // namespace engine

#pragma once

#include "engine/scene/Action.h"

namespace engine {

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }

    FiniteTimeAction* reverse() const override { return nullptr; }
    FiniteTimeAction* clone() const override { return nullptr; }

    // Seconds from the given point of its run (seconds since its start)
    // during which it only waits; 0 when it acts there.
    virtual float restFrom(float /*elapsed*/) const { return 0; }

protected:
    FiniteTimeAction() = default;

    float m_duration = 0;
};

}  // namespace engine

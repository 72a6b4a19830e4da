#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Waits for its duration and does nothing else.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* reverse() const override { return create(m_duration); }
    DelayTime* clone() const override { return create(m_duration); }
    float restFrom(float elapsed) const override { return elapsed < m_duration ? m_duration - elapsed : 0; }

protected:
    DelayTime() = default;
};

}  // namespace engine

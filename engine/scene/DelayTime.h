#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Waits for its duration and does nothing else.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);

    DelayTime* reverse() const override { return create(m_duration); }
    DelayTime* clone() const override { return create(m_duration); }

protected:
    DelayTime() = default;
};

}  // namespace engine

#pragma once

#include "engine/scene/FiniteTimeAction.h"

namespace engine {

// An action of no duration: it acts in the first frame after it is run
// (update with 1) and is removed in the same frame.
class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return true; }
    void step(float dt) override;
    ActionInstant* reverse() const override { return nullptr; }
    ActionInstant* clone() const override { return nullptr; }

protected:
    ActionInstant() = default;
};

}  // namespace engine

#pragma once

#include "engine/scene/FiniteTimeAction.h"

namespace engine {

// An action that runs over its duration: each step hands the progress, 0 to
// 1, to update. The first step after a start does not count its time, so the
// first update is always 0.
class ActionInterval : public FiniteTimeAction {
public:
    // The smallest duration; shorter ones become it, so that no progress is
    // ever divided by zero.
    static constexpr float kMinDuration = 1.1920929e-7f;

    // Always true.
    bool initWithDuration(float duration);

    float getElapsed() const { return m_elapsed; }

    bool isDone() const override { return m_elapsed >= m_duration; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Its first step starts its time: until then it has to be stepped.
    float secondsOfRest() const override { return m_firstTick ? 0 : restFrom(m_elapsed); }
    // An action that undoes this one, or null; an interval action as a
    // rule, an instant one where this one plays one backwards.
    FiniteTimeAction* reverse() const override { return nullptr; }
    ActionInterval* clone() const override { return nullptr; }

protected:
    ActionInterval() = default;

    float m_elapsed = 0;
    bool m_firstTick = true;
};

}  // namespace engine

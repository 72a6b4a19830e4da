#pragma once

#include "engine/scene/ActionInterval.h"

namespace engine {

// Plays an action a number of times within its own duration (the action's
// times the count). A frame that spans several repetitions completes each
// of them; an instant action acts once per repetition.
class Repeat : public ActionInterval {
public:
    // Null (with a log line) for a null action.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);

    ~Repeat() override;

    bool initWithAction(FiniteTimeAction* action, unsigned int times);

    bool isDone() const override { return m_total == m_times; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float time) override;
    Repeat* reverse() const override;
    Repeat* clone() const override;

protected:
    Repeat() = default;

    unsigned int m_times = 0;
    // Repetitions completed.
    unsigned int m_total = 0;
    // The progress at which the current repetition ends.
    float m_nextDt = 0;
    bool m_actionInstant = false;
    FiniteTimeAction* m_innerAction = nullptr;
};

}  // namespace engine

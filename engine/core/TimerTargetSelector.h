#pragma once

#include "engine/core/ScheduleSelector.h"
#include "engine/core/Timer.h"

namespace engine {

// A timer that calls a member function of its target.
class TimerTargetSelector : public Timer {
public:
    TimerTargetSelector(Scheduler* scheduler, Ref* target, ScheduleSelector selector)
        : Timer(scheduler), m_target(target), m_selector(selector)
    {
    }

    void trigger(float dt) override;
    // Removes this timer from its scheduler.
    void cancel() override;

    Ref* getTarget() const { return m_target; }
    ScheduleSelector getSelector() const { return m_selector; }

private:
    Ref* m_target;
    ScheduleSelector m_selector;
};

}  // namespace engine

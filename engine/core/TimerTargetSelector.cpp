/*
 * Fires by calling the target's member function, and cancels by unscheduling that same selector
 * and target.
 */
#include "engine/core/TimerTargetSelector.h"

#include "engine/core/Scheduler.h"

namespace engine {

void TimerTargetSelector::trigger(float dt)
{
    if (m_target && m_selector)
        (m_target->*m_selector)(dt);
}

void TimerTargetSelector::cancel()
{
    m_scheduler->unscheduleSelector(m_selector, m_target);
}

}  // namespace engine

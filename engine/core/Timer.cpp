#include "engine/core/Timer.h"

#include "engine/core/ChangeMark.h"

#include <algorithm>
#include <limits>

namespace engine {

void Timer::setupTimerWithInterval(float seconds, unsigned int repeat, float delay)
{
    m_elapsed = -1;
    m_interval = seconds;
    m_delay = delay;
    m_useDelay = delay > 0;
    m_repeat = repeat;
    m_runForever = repeat == kRepeatForever;
}

void Timer::fire(float dt)
{
    if (!m_quiet)
        ChangeMark::mark();
    trigger(dt);
}

float Timer::secondsUntilDue() const
{
    if (m_watch)
        return std::numeric_limits<float>::infinity();
    if (m_elapsed == -1)
        return 0;
    const float wait = m_useDelay ? m_delay : m_interval;
    return std::max(0.0f, wait - m_elapsed);
}

bool Timer::countExecution()
{
    ++m_timesExecuted;
    return !m_runForever && m_timesExecuted > m_repeat;
}

void Timer::update(float dt)
{
    if (m_elapsed == -1) {
        m_elapsed = 0;
        m_timesExecuted = 0;
        return;
    }

    m_elapsed += dt;

    if (m_useDelay) {
        if (m_elapsed < m_delay)
            return;
        fire(m_delay);
        if (m_aborted)
            return;
        m_elapsed -= m_delay;
        m_useDelay = false;
        if (countExecution()) {
            cancel();
            return;
        }
    }

    // An interval of 0 fires once per step with everything that has passed.
    const float interval = m_interval > 0 ? m_interval : m_elapsed;
    while (m_elapsed >= interval) {
        fire(interval);
        if (m_aborted)
            return;
        m_elapsed -= interval;
        if (countExecution()) {
            cancel();
            return;
        }
        if (m_elapsed <= 0)
            break;
    }
}

}  // namespace engine

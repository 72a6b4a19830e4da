#include "engine/core/Timer.h"

#include "engine/core/ChangeMark.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// Steps are measured in whole milliseconds of sleep and summed in floats: a
// grid line this near counts as reached, so that timers sharing it fire in
// the same step.
constexpr double kGridSlack = 0.001;

}  // namespace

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

float Timer::phaseOnGrid() const
{
    const double now = m_scheduler->getTime();
    const double interval = m_interval;
    return float(now - interval * std::floor((now + kGridSlack) / interval));
}

bool Timer::countExecution()
{
    ++m_timesExecuted;
    return !m_runForever && m_timesExecuted > m_repeat;
}

void Timer::update(float dt)
{
    const bool onGrid = m_onGrid && !m_useDelay && m_interval > 0;
    if (m_elapsed == -1) {
        m_elapsed = onGrid ? phaseOnGrid() : 0;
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
    const float reached = onGrid ? interval - float(kGridSlack) : interval;
    bool fired = false;
    while (m_elapsed >= reached) {
        fired = true;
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
    // Back onto the grid: a paused stretch or the sums' rounding moved it.
    if (fired && onGrid)
        m_elapsed = phaseOnGrid();
}

}  // namespace engine

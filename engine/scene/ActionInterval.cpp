/*
 * Turns frame times into progress over a duration. With a duration of 2, steps of 0.5 hand update
 * 0, 0.25, 0.5, 0.75 and 1, as the first step only starts the clock.
 */
#include "engine/scene/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration)
{
    m_duration = duration <= kMinDuration ? kMinDuration : duration;
    m_elapsed = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_firstTick = true;
}

void ActionInterval::step(float dt)
{
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    float progress = std::min(m_elapsed / m_duration, 1.0f);
    // Written as a negation so that a NaN progress becomes 0 as well as a negative one.
    if (!(progress > 0))
        progress = 0;
    update(progress);
}

}  // namespace engine

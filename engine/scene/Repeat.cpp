/*
 * Maps its own progress onto repeated runs of an inner action, which it retains. Starting sets the
 * end of the first repetition; each update closes the repetitions whose end has passed, restarts
 * the inner action and applies what is left. Completion is judged by the count of repetitions, not
 * by elapsed time.
 */
#include "engine/scene/Repeat.h"

#include "engine/core/Log.h"
#include "engine/scene/ActionInstant.h"

#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times)
{
    auto* repeat = new Repeat();
    return autoreleasedIf(repeat, repeat->initWithAction(action, times));
}

Repeat::~Repeat()
{
    if (m_innerAction)
        m_innerAction->release();
}

bool Repeat::initWithAction(FiniteTimeAction* action, unsigned int times)
{
    if (!action) {
        log("Repeat::initWithAction error: action is nullptr!");
        return false;
    }
    initWithDuration(action->getDuration() * float(times));
    m_times = times;
    // Retained before the old one is released, so that passing the same action again cannot free
    // it.
    action->retain();
    if (m_innerAction)
        m_innerAction->release();
    m_innerAction = action;
    m_actionInstant = dynamic_cast<ActionInstant*>(action) != nullptr;
    m_total = 0;
    return true;
}

void Repeat::startWithTarget(Node* target)
{
    m_total = 0;
    // One repetition's share of the whole: a 2 second action played three times gives 2 / 6, about
    // 0.33.
    m_nextDt = m_innerAction->getDuration() / m_duration;
    ActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void Repeat::stop()
{
    m_innerAction->stop();
    ActionInterval::stop();
}

void Repeat::update(float time)
{
    // The end counts even when float error left the last repetition's end
    // just above 1: otherwise the repeat would never finish.
    if (time >= m_nextDt || time >= 1) {
        const float share = m_innerAction->getDuration() / m_duration;
        // With four repetitions (share 0.25) and a time of 0.6, this closes those ending at 0.25
        // and 0.5 and leaves the next end at 0.75. The partial update below then gets (0.6 - 0.5)
        // / 0.25 = 0.4.
        while (m_total < m_times && time >= m_nextDt) {
            m_innerAction->update(1.0f);
            ++m_total;
            m_innerAction->stop();
            m_innerAction->startWithTarget(m_target);
            m_nextDt = share * float(m_total + 1);
        }
        if (std::fabs(time - 1.0f) < kMinDuration && m_total < m_times) {
            m_innerAction->update(1.0f);
            ++m_total;
        }
        // An instant action has no partial progress, and updating it here would make it act once
        // too often.
        if (!m_actionInstant) {
            if (m_total == m_times)
                m_innerAction->stop();
            else
                m_innerAction->update((time - (m_nextDt - share)) / share);
        }
    } else {
        // No end was reached: 0.3 of four repetitions is 1.2, so the inner progress is 0.2.
        m_innerAction->update(std::fmod(time * float(m_times), 1.0f));
    }
}

Repeat* Repeat::reverse() const
{
    return create(m_innerAction->reverse(), m_times);
}

Repeat* Repeat::clone() const
{
    return create(m_innerAction->clone(), m_times);
}

}  // namespace engine

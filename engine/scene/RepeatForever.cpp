/*
 * Drives an inner interval action by time steps and starts it again whenever it finishes. The
 * inner action is retained by initWithAction, and startWithTarget has to run before the first
 * step.
 */
#include "engine/scene/RepeatForever.h"

#include "engine/core/Log.h"

#include <cmath>

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    auto* repeat = new RepeatForever();
    return autoreleasedIf(repeat, repeat->initWithAction(action));
}

RepeatForever::~RepeatForever()
{
    if (m_innerAction)
        m_innerAction->release();
}

bool RepeatForever::initWithAction(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever::initWithAction error:action is nullptr!");
        return false;
    }
    // Retaining first keeps the action alive if it is the one already held.
    action->retain();
    if (m_innerAction)
        m_innerAction->release();
    m_innerAction = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_innerAction->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    m_innerAction->step(dt);
    if (!m_innerAction->isDone())
        return;
    const float duration = m_innerAction->getDuration();
    float diff = m_innerAction->getElapsed() - duration;
    // An overshoot longer than a pass drops the whole passes: with a duration of 2 and 7 elapsed,
    // 5 is left over and becomes 1.
    if (diff > duration)
        diff = std::fmod(diff, duration);
    // The overshoot is taken before this call, because the restart begins a new pass.
    m_innerAction->startWithTarget(m_target);
    // The first tick applies progress 0, the second the time carried over.
    m_innerAction->step(0.0f);
    m_innerAction->step(diff);
}

RepeatForever* RepeatForever::reverse() const
{
    // Null (with its log line) when the reverse is not an interval action.
    return create(dynamic_cast<ActionInterval*>(m_innerAction->reverse()));
}

RepeatForever* RepeatForever::clone() const
{
    // The copy gets its own inner action, so both can run at once on different nodes.
    return create(m_innerAction->clone());
}

}  // namespace engine

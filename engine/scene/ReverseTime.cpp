/*
 * Plays an inner action with its progress mirrored, over the same duration. The inner action is
 * retained and is started and stopped together with this one.
 */
#include "engine/scene/ReverseTime.h"

#include "engine/core/Log.h"

namespace engine {

ReverseTime* ReverseTime::create(FiniteTimeAction* action)
{
    auto* reverseTime = new ReverseTime();
    return autoreleasedIf(reverseTime, reverseTime->initWithAction(action));
}

ReverseTime::~ReverseTime()
{
    if (m_other)
        m_other->release();
}

bool ReverseTime::initWithAction(FiniteTimeAction* action)
{
    // Passing the action already held is refused too, and the object then keeps its present state.
    if (!action || action == m_other) {
        log("ReverseTime::initWithAction error: action is null or action equal to _other");
        return false;
    }
    initWithDuration(action->getDuration());
    action->retain();
    if (m_other)
        m_other->release();
    m_other = action;
    return true;
}

void ReverseTime::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_other->startWithTarget(target);
}

void ReverseTime::stop()
{
    m_other->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float time)
{
    // At a progress of 0.25 the inner action gets 0.75, so it starts from its end state.
    m_other->update(1 - time);
}

FiniteTimeAction* ReverseTime::reverse() const
{
    return m_other->clone();
}

ReverseTime* ReverseTime::clone() const
{
    return create(m_other->clone());
}

}  // namespace engine

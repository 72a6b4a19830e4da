/*
 * Interpolates a node's three scale factors in a straight line between two sets of values. The end
 * values are fixed when the action is made, while the start values and differences are read from
 * the node in startWithTarget, so a run must be started before update can give meaningful results.
 */
#include "engine/scene/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY, float scaleZ)
{
    auto* action = new ScaleTo();
    action->initWithDuration(duration, scaleX, scaleY, scaleZ);
    action->autorelease();
    return action;
}

bool ScaleTo::initWithDuration(float duration, float scale)
{
    return initWithDuration(duration, scale, scale, scale);
}

bool ScaleTo::initWithDuration(float duration, float scaleX, float scaleY, float scaleZ)
{
    ActionInterval::initWithDuration(duration);
    m_endScaleX = scaleX;
    m_endScaleY = scaleY;
    m_endScaleZ = scaleZ;
    return true;
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
    m_startScaleZ = target->getScaleZ();
    m_deltaX = m_endScaleX - m_startScaleX;
    m_deltaY = m_endScaleY - m_startScaleY;
    m_deltaZ = m_endScaleZ - m_startScaleZ;
}

void ScaleTo::update(float time)
{
    if (!m_target)
        return;
    // Computed from the start values, so rounding does not pile up over frames: from 1 to 3 the
    // delta is 2, and at time 0.5 the node gets 1 + 2 * 0.5 = 2.
    m_target->setScaleX(m_startScaleX + m_deltaX * time);
    m_target->setScaleY(m_startScaleY + m_deltaY * time);
    m_target->setScaleZ(m_startScaleZ + m_deltaZ * time);
}

ScaleTo* ScaleTo::clone() const
{
    return create(m_duration, m_endScaleX, m_endScaleY, m_endScaleZ);
}

}  // namespace engine

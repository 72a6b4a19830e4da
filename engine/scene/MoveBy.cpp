/*
 * Moves a node by a fraction of a delta at each update. startWithTarget takes the starting
 * position, and update shifts that start by whatever else moved the node before it writes the next
 * position.
 */
#include "engine/scene/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& deltaPosition)
{
    return create(duration, Vec3(deltaPosition.x, deltaPosition.y, 0));
}

MoveBy* MoveBy::create(float duration, const Vec3& deltaPosition)
{
    auto* action = new MoveBy();
    action->initWithDuration(duration, deltaPosition);
    action->autorelease();
    return action;
}

bool MoveBy::initWithDuration(float duration, const Vec3& deltaPosition)
{
    ActionInterval::initWithDuration(duration);
    m_positionDelta = deltaPosition;
    return true;
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Both are set alike so that the first update sees no outside movement.
    m_previousPosition = m_startPosition = target->getPosition3D();
}

void MoveBy::update(float time)
{
    if (!m_target)
        return;
    const Vec3 current = m_target->getPosition3D();
    // With a start of 0 and a delta of 100, update(0.5) writes 50. If something else then moves
    // the node to 60, the start becomes 10 and update(1) writes 110.
    m_startPosition.x += current.x - m_previousPosition.x;
    m_startPosition.y += current.y - m_previousPosition.y;
    m_startPosition.z += current.z - m_previousPosition.z;
    const Vec3 next(m_startPosition.x + m_positionDelta.x * time, m_startPosition.y + m_positionDelta.y * time,
                    m_startPosition.z + m_positionDelta.z * time);
    m_target->setPosition3D(next);
    m_previousPosition = next;
}

MoveBy* MoveBy::reverse() const
{
    return create(m_duration, Vec3(-m_positionDelta.x, -m_positionDelta.y, -m_positionDelta.z));
}

MoveBy* MoveBy::clone() const
{
    return create(m_duration, m_positionDelta);
}

}  // namespace engine

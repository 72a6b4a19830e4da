/*
 * Reuses the relative move for an absolute end position, by working out the delta when the action
 * starts on a node.
 */
#include "engine/scene/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    // The end z is 0, so a node at another depth moves to z = 0 as well.
    return create(duration, Vec3(position.x, position.y, 0));
}

MoveTo* MoveTo::create(float duration, const Vec3& position)
{
    auto* action = new MoveTo();
    // Qualified because the base class's initWithDuration, which takes a delta, hides this one.
    action->ActionInterval::initWithDuration(duration);
    action->m_endPosition = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    const Vec3 start = target->getPosition3D();
    m_positionDelta = Vec3(m_endPosition.x - start.x, m_endPosition.y - start.y, m_endPosition.z - start.z);
}

MoveTo* MoveTo::clone() const
{
    return create(m_duration, m_endPosition);
}

}  // namespace engine

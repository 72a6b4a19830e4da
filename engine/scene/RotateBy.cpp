/*
 * Adds a fixed angle to the rotation the node has at the start, in proportion to progress. Each
 * update computes start plus delta times progress, so rounding errors do not build up over the
 * frames. The 3-D flag, set by the Vec3 form of create, decides which of the node's rotations is
 * read and written.
 */
#include "engine/scene/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    // Equal angles on both axes turn the node without skewing it.
    return create(duration, deltaAngle, deltaAngle);
}

RotateBy* RotateBy::create(float duration, float deltaAngleX, float deltaAngleY)
{
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_deltaAngle = Vec3(deltaAngleX, deltaAngleY, 0);
    action->autorelease();
    return action;
}

RotateBy* RotateBy::create(float duration, const Vec3& deltaAngle3D)
{
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->m_deltaAngle = deltaAngle3D;
    action->m_is3D = true;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (m_is3D)
        m_startAngle = target->getRotation3D();
    else
        m_startAngle = Vec3(target->getRotationSkewX(), target->getRotationSkewY(), 0);
}

void RotateBy::update(float time)
{
    if (!m_target)
        return;
    if (m_is3D) {
        m_target->setRotation3D(Vec3(m_startAngle.x + m_deltaAngle.x * time, m_startAngle.y + m_deltaAngle.y * time,
                                     m_startAngle.z + m_deltaAngle.z * time));
    } else {
        // From 30 degrees with a delta of 90, half way gives 75. The value is absolute, so other
        // changes to this rotation during the action are overwritten.
        m_target->setRotationSkewX(m_startAngle.x + m_deltaAngle.x * time);
        m_target->setRotationSkewY(m_startAngle.y + m_deltaAngle.y * time);
    }
}

RotateBy* RotateBy::reverse() const
{
    if (m_is3D)
        return create(m_duration, Vec3(-m_deltaAngle.x, -m_deltaAngle.y, -m_deltaAngle.z));
    // The two-angle form keeps the result two-dimensional; the Vec3 form would set the 3-D flag.
    return create(m_duration, -m_deltaAngle.x, -m_deltaAngle.y);
}

RotateBy* RotateBy::clone() const
{
    if (m_is3D)
        return create(m_duration, m_deltaAngle);
    return create(m_duration, m_deltaAngle.x, m_deltaAngle.y);
}

}  // namespace engine

/*
 * Builds a look-at matrix from eye, centre and up and hands it to the target as its additional
 * transform. setEye rebuilds it while a target is set; without one only the eye is stored.
 */
#include "engine/scene/ActionCamera.h"

#include "engine/core/Mat4.h"
#include "engine/scene/Node.h"
#include "engine/scene/ReverseTime.h"

namespace engine {

ActionCamera* ActionCamera::create()
{
    auto* action = new ActionCamera();
    action->autorelease();
    return action;
}

void ActionCamera::setEye(float x, float y, float z)
{
    m_eye = Vec3(x, y, z);
    updateTransform();
}

void ActionCamera::updateTransform()
{
    if (!m_target)
        return;
    Mat4 lookAt;
    Mat4::createLookAt(m_eye, m_center, m_up, &lookAt);

    const Vec2& anchor = m_target->getAnchorPointInPoints();
    const bool needsTranslation = anchor.x != 0 || anchor.y != 0;

    Mat4 transform = Mat4::IDENTITY;
    Mat4 translation;
    // The product is T(anchor) * lookAt * T(-anchor), which makes the anchor the fixed point of
    // the turn instead of the node's origin; an anchor at (0, 0) needs neither translation.
    if (needsTranslation) {
        Mat4::createTranslation(anchor.x, anchor.y, 0, &translation);
        transform = transform * translation;
    }
    transform = transform * lookAt;
    if (needsTranslation) {
        Mat4::createTranslation(-anchor.x, -anchor.y, 0, &translation);
        transform = transform * translation;
    }
    m_target->setAdditionalTransform(&transform);
}

ActionInterval* ActionCamera::reverse() const
{
    return ReverseTime::create(const_cast<ActionCamera*>(this));
}

ActionCamera* ActionCamera::clone() const
{
    return create();
}

}  // namespace engine

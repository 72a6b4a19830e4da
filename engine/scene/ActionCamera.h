#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/ActionInterval.h"

namespace engine {

// Gives its node an additional look-at transform, as if it were seen from
// an eye point, turning about the node's anchor point.
class ActionCamera : public ActionInterval {
public:
    static ActionCamera* create();

    // Moves the eye and applies the new look-at to the target.
    void setEye(float x, float y, float z);
    const Vec3& getEye() const { return m_eye; }

    ActionInterval* reverse() const override;
    // The default eye, centre and up; the duration is not copied.
    ActionCamera* clone() const override;

protected:
    ActionCamera() = default;

    // The look-at from eye, centre and up becomes the target's additional
    // transform; nothing without a target.
    void updateTransform();

    Vec3 m_center{0, 0, 0};
    Vec3 m_eye{0, 0, kMinDuration};
    Vec3 m_up{0, 1, 0};
};

}  // namespace engine

#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/ActionInterval.h"

namespace engine {

// Turns its node by angles in degrees: the rotation skews (x and y), or with
// a 3-D angle the node's 3-D rotation.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    static RotateBy* create(float duration, float deltaAngleX, float deltaAngleY);
    static RotateBy* create(float duration, const Vec3& deltaAngle3D);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    RotateBy* reverse() const override;
    RotateBy* clone() const override;

protected:
    RotateBy() = default;

    bool m_is3D = false;
    Vec3 m_deltaAngle;
    Vec3 m_startAngle;
};

}  // namespace engine

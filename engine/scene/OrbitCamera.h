#pragma once

#include "engine/scene/ActionCamera.h"

namespace engine {

// Moves the eye on a sphere about the centre: the radius and two angles (in
// degrees, z from the z axis, x about it) change linearly over the
// duration. A radius or angle that is NaN is taken from the eye at the
// start.
class OrbitCamera : public ActionCamera {
public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);

    void startWithTarget(Node* target) override;
    void update(float time) override;
    OrbitCamera* clone() const override;

protected:
    OrbitCamera() = default;

    bool initWithDuration(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                          float angleX, float deltaAngleX);
    // The eye's radius (in units of the smallest duration), zenith and
    // azimuth (radians) about the centre.
    void sphericalRadius(float* radius, float* zenith, float* azimuth) const;

    float m_radius = 0;
    float m_deltaRadius = 0;
    float m_angleZ = 0;
    float m_deltaAngleZ = 0;
    float m_angleX = 0;
    float m_deltaAngleX = 0;
    float m_radZ = 0;
    float m_radDeltaZ = 0;
    float m_radX = 0;
    float m_radDeltaX = 0;
};

}  // namespace engine

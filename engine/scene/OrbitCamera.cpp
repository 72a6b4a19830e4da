/*
 * Swings a camera's eye around its centre by turning elapsed time into spherical coordinates and
 * those into a position. startWithTarget() settles the starting radius and angles, and update()
 * reads them on each step, so it has to come first. Radii are kept divided by kMinDuration:
 * sphericalRadius() divides by it and update() multiplies it back. Angles are kept in degrees for
 * clone() and in radians for the trigonometry.
 */
#include "engine/scene/OrbitCamera.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kPi = 3.1415927f;

}  // namespace

OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX)
{
    auto* action = new OrbitCamera();
    action->initWithDuration(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX);
    action->autorelease();
    return action;
}

bool OrbitCamera::initWithDuration(float duration, float radius, float deltaRadius, float angleZ,
                                   float deltaAngleZ, float angleX, float deltaAngleX)
{
    ActionInterval::initWithDuration(duration);
    m_radius = radius;
    m_deltaRadius = deltaRadius;
    m_angleZ = angleZ;
    m_deltaAngleZ = deltaAngleZ;
    m_angleX = angleX;
    m_deltaAngleX = deltaAngleX;
    // The deltas can be converted at once, but the start angles may still be NaN and wait for
    // startWithTarget().
    m_radDeltaZ = deltaAngleZ * kDegreesToRadians;
    m_radDeltaX = deltaAngleX * kDegreesToRadians;
    return true;
}

void OrbitCamera::sphericalRadius(float* radius, float* zenith, float* azimuth) const
{
    const float x = m_eye.x - m_center.x;
    const float y = m_eye.y - m_center.y;
    const float z = m_eye.z - m_center.z;

    float r = std::sqrt(x * x + y * y + z * z);
    float s = std::sqrt(x * x + y * y);
    // With the eye on the z axis y is 0 too, so the substitute divisor gives azimuth 0 instead of
    // 0 / 0.
    if (s == 0)
        s = kMinDuration;
    if (r == 0)
        r = kMinDuration;

    *zenith = std::acos(z / r);
    *azimuth = x < 0 ? kPi - std::asin(y / s) : std::asin(y / s);
    *radius = r / kMinDuration;
}

void OrbitCamera::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);

    float radius;
    float zenith;
    float azimuth;
    sphericalRadius(&radius, &zenith, &azimuth);
    if (std::isnan(m_radius))
        m_radius = radius;
    if (std::isnan(m_angleZ))
        m_angleZ = zenith * kRadiansToDegrees;
    if (std::isnan(m_angleX))
        m_angleX = azimuth * kRadiansToDegrees;

    m_radZ = m_angleZ * kDegreesToRadians;
    m_radX = m_angleX * kDegreesToRadians;
}

void OrbitCamera::update(float time)
{
    const float r = (m_radius + m_deltaRadius * time) * kMinDuration;
    const float za = m_radZ + m_radDeltaZ * time;
    const float xa = m_radX + m_radDeltaX * time;

    // With za at 90 degrees, xa at 0 and r at 5, the eye lands 5 along x from the centre.
    const float i = std::sin(za) * std::cos(xa) * r + m_center.x;
    float j;
    float k;
    if (za == 0) {
        // Straight above the centre the eye turns about the x axis.
        j = std::sin(xa) * r + m_center.y;
        k = std::cos(xa) * r + m_center.z;
    } else {
        j = std::sin(za) * std::sin(xa) * r + m_center.y;
        k = std::cos(za) * r + m_center.z;
    }
    setEye(i, j, k);
}

OrbitCamera* OrbitCamera::clone() const
{
    return create(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

}  // namespace engine

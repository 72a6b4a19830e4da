#pragma once

namespace engine {

// A rotation as a quaternion; no rotation by default.
class Quaternion {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    // Scales to unit length; one that is (nearly) zero stays as it is.
    void normalize();
};

}  // namespace engine

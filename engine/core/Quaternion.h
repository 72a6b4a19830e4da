#pragma once

namespace engine {

class Mat4;

// A rotation as a quaternion; no rotation by default.
class Quaternion {
public:
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float xx, float yy, float zz, float ww) : x(xx), y(yy), z(zz), w(ww) {}

    // No rotation: (0, 0, 0, 1).
    static constexpr Quaternion identity() { return Quaternion(); }
    // The rotation part of a transform.
    static void createFromRotationMatrix(const Mat4& m, Quaternion* dst);

    void set(const Quaternion& q) { *this = q; }

    // Scales to unit length; one that is (nearly) zero stays as it is.
    void normalize();
};

}  // namespace engine

/*
 * A small value type of three floats with products, a difference and constants for the axes. The
 * static operations that write through a pointer hand back nothing else.
 */
#pragma once

namespace engine {

// A point or direction in space.
class Vec3 {
public:
    float x = 0;
    float y = 0;
    float z = 0;

    static const Vec3 ZERO;
    static const Vec3 UNIT_X;
    static const Vec3 UNIT_Y;
    static const Vec3 UNIT_Z;
    static const Vec3 NEGATIVE_UNIT_X;
    static const Vec3 NEGATIVE_UNIT_Y;
    static const Vec3 NEGATIVE_UNIT_Z;

    constexpr Vec3() = default;
    constexpr Vec3(float xx, float yy, float zz) : x(xx), y(yy), z(zz) {}

    void set(const Vec3& v) { *this = v; }
    void setZero() { x = y = z = 0; }

    float dot(const Vec3& v) const { return x * v.x + y * v.y + z * v.z; }
    static float dot(const Vec3& a, const Vec3& b) { return a.dot(b); }

    // Unit length in the same direction; (near) zero vectors stay as they are.
    void normalize();

    // The whole result is built before it is assigned, so out may point at a or b; the same holds
    // for cross.
    static void subtract(const Vec3& a, const Vec3& b, Vec3* out)
    {
        *out = Vec3(a.x - b.x, a.y - b.y, a.z - b.z);
    }
    // UNIT_X cross UNIT_Y gives (0, 0, 1 * 1 - 0 * 0), which is UNIT_Z; swapping the operands
    // flips the sign.
    static void cross(const Vec3& a, const Vec3& b, Vec3* out)
    {
        *out = Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
};

// These are defined out here because a constexpr object needs its class to be complete.
inline constexpr Vec3 Vec3::ZERO{0, 0, 0};
inline constexpr Vec3 Vec3::UNIT_X{1, 0, 0};
inline constexpr Vec3 Vec3::UNIT_Y{0, 1, 0};
inline constexpr Vec3 Vec3::UNIT_Z{0, 0, 1};
inline constexpr Vec3 Vec3::NEGATIVE_UNIT_X{-1, 0, 0};
inline constexpr Vec3 Vec3::NEGATIVE_UNIT_Y{0, -1, 0};
inline constexpr Vec3 Vec3::NEGATIVE_UNIT_Z{0, 0, -1};

}  // namespace engine

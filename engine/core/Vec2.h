#pragma once

namespace engine {

// A point or direction in the plane.
class Vec2 {
public:
    float x = 0;
    float y = 0;

    static const Vec2 ZERO;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    void set(float xx, float yy)
    {
        x = xx;
        y = yy;
    }
    void setZero() { x = y = 0; }

    void add(const Vec2& v)
    {
        x += v.x;
        y += v.y;
    }
    void subtract(const Vec2& v)
    {
        x -= v.x;
        y -= v.y;
    }
    void scale(float s)
    {
        x *= s;
        y *= s;
    }
    void divide(float s)
    {
        x /= s;
        y /= s;
    }

    Vec2 operator+(const Vec2& v) const { return Vec2(x + v.x, y + v.y); }
    Vec2 operator-(const Vec2& v) const { return Vec2(x - v.x, y - v.y); }
    Vec2 operator-() const { return Vec2(-x, -y); }
    Vec2 operator*(float s) const { return Vec2(x * s, y * s); }
    Vec2 operator/(float s) const { return Vec2(x / s, y / s); }
    Vec2& operator+=(const Vec2& v) {
        add(v);
        return *this;
    }
    Vec2& operator-=(const Vec2& v) {
        subtract(v);
        return *this;
    }
    Vec2& operator*=(float s) {
        scale(s);
        return *this;
    }
    Vec2& operator/=(float s) {
        divide(s);
        return *this;
    }
    // Exact comparison; see equals for the tolerant one.
    bool operator==(const Vec2& v) const { return x == v.x && y == v.y; }
    bool operator!=(const Vec2& v) const { return !(*this == v); }

    // Each component within the single-precision epsilon of the other's.
    bool equals(const Vec2& v) const;

    float length() const;
    float distance(const Vec2& v) const;
    // Unit length in the same direction; (near) zero vectors stay as they are.
    void normalize();
    Vec2 getNormalized() const;
};

inline constexpr Vec2 Vec2::ZERO{0, 0};

}  // namespace engine

#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// A width and a height, with the operations of Vec2.
class Size {
public:
    float width = 0;
    float height = 0;

    static const Size ZERO;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr explicit Size(const Vec2& v) : width(v.x), height(v.y) {}
    constexpr explicit operator Vec2() const { return Vec2(width, height); }

    void setSize(float w, float h)
    {
        width = w;
        height = h;
    }
    void setZero() { width = height = 0; }

    Size operator+(const Size& s) const { return Size(width + s.width, height + s.height); }
    Size operator-(const Size& s) const { return Size(width - s.width, height - s.height); }
    Size operator*(float a) const { return Size(width * a, height * a); }
    Size operator/(float a) const { return Size(width / a, height / a); }
    // Exact comparison; see equals for the tolerant one.
    bool operator==(const Size& s) const { return width == s.width && height == s.height; }
    bool operator!=(const Size& s) const { return !(*this == s); }

    // Each component within the single-precision epsilon of the other's.
    bool equals(const Size& s) const { return Vec2(*this).equals(Vec2(s)); }
};

inline constexpr Size Size::ZERO{0, 0};

}  // namespace engine

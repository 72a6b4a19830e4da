#pragma once

#include "engine/core/Size.h"

namespace engine {

// An origin and a size.
class Rect {
public:
    Vec2 origin;
    Size size;

    static const Rect ZERO;

    constexpr Rect() = default;
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}

    void setRect(float x, float y, float width, float height)
    {
        origin.set(x, y);
        size.setSize(width, height);
    }
    void setZero() { setRect(0, 0, 0, 0); }

    float getMaxX() const { return origin.x + size.width; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges and corners belong to the rectangle.
    bool containsPoint(const Vec2& point) const
    {
        return point.x >= origin.x && point.x <= getMaxX() && point.y >= origin.y && point.y <= getMaxY();
    }
    // Rectangles that only touch intersect.
    bool intersectsRect(const Rect& r) const
    {
        return !(getMaxX() < r.origin.x || r.getMaxX() < origin.x || getMaxY() < r.origin.y ||
                 r.getMaxY() < origin.y);
    }
    // Origins and sizes equal within the single-precision epsilon.
    bool equals(const Rect& r) const { return origin.equals(r.origin) && size.equals(r.size); }
};

inline constexpr Rect Rect::ZERO{0, 0, 0, 0};

}  // namespace engine

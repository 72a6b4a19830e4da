#pragma once

#include <algorithm>

namespace engine {

// A rectangle of window pixels: columns x0 to x1 and rows y0 to y1, the
// upper bounds excluded, rows counted from the bottom as GL counts them.
struct PixelBox {
    int x0 = 0;
    int y0 = 0;
    int x1 = 0;
    int y1 = 0;

    bool empty() const { return x1 <= x0 || y1 <= y0; }
    long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
    bool meets(const PixelBox& other) const
    {
        return !empty() && !other.empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
    // The smallest box holding both; an empty box adds nothing.
    PixelBox unitedWith(const PixelBox& other) const
    {
        if (empty())
            return other;
        if (other.empty())
            return *this;
        return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
    }
    PixelBox clippedTo(const PixelBox& bounds) const
    {
        return {std::max(x0, bounds.x0), std::max(y0, bounds.y0), std::min(x1, bounds.x1), std::min(y1, bounds.y1)};
    }
    // A box that meets every other: pixels that are not known.
    static PixelBox everywhere() { return {-(1 << 30), -(1 << 30), 1 << 30, 1 << 30}; }
    bool operator==(const PixelBox& other) const
    {
        return x0 == other.x0 && y0 == other.y0 && x1 == other.x1 && y1 == other.y1;
    }
    bool operator!=(const PixelBox& other) const { return !(*this == other); }
};

}  // namespace engine

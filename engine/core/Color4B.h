#pragma once

#include "engine/core/Color3B.h"

namespace engine {

// A colour with alpha as four bytes.
struct Color4B {
    unsigned char r = 0;
    unsigned char g = 0;
    unsigned char b = 0;
    unsigned char a = 0;

    constexpr Color4B() = default;
    constexpr Color4B(unsigned char rr, unsigned char gg, unsigned char bb, unsigned char aa)
        : r(rr), g(gg), b(bb), a(aa)
    {
    }

    static constexpr Color4B fromColor3B(const Color3B& c, unsigned char alpha) { return {c.r, c.g, c.b, alpha}; }
    // Each component x 255, truncated.
    static Color4B fromColor4F(const Color4F& c);

    bool operator==(const Color4B& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Color4B& other) const { return !(*this == other); }
    // The float colour is brought to bytes first (x 255, truncated).
    bool operator==(const Color4F& other) const;
    bool operator!=(const Color4F& other) const { return !(*this == other); }
};

}  // namespace engine

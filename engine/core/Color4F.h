#pragma once

#include "engine/core/Color3B.h"

namespace engine {

// A colour with alpha as four floats, nominally 0 to 1.
struct Color4F {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 0;

    constexpr Color4F() = default;
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}

    // Each byte / 255; the alpha is taken as it is.
    static Color4F fromColor3B(const Color3B& c, float alpha);
    // Each byte / 255.
    static Color4F fromColor4B(const Color4B& c);

    // Exact comparison.
    bool operator==(const Color4F& other) const
    {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const Color4F& other) const { return !(*this == other); }
    // The byte colour is brought to floats first (/ 255), then compared exactly.
    bool operator==(const Color4B& other) const;
    bool operator!=(const Color4B& other) const { return !(*this == other); }
};

}  // namespace engine

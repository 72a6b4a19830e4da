#pragma once

// Pixels read back from the frame just drawn, and how near two colours are.

#include "engine/core/Color4F.h"

#include <GL/gl.h>

#include <array>
#include <cstdlib>

using Pixel = std::array<int, 3>;

inline Pixel pixelAt(int x, int y)
{
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// Every channel within the tolerance.
inline bool near(const Pixel& a, const Pixel& b, int tolerance)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

inline Pixel bytesOf(const engine::Color4F& c)
{
    return {int(c.r * 255 + 0.5f), int(c.g * 255 + 0.5f), int(c.b * 255 + 0.5f)};
}

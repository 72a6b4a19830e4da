#pragma once

// BMP files made by the tests and the fuzz seeds, byte by byte.

#include "support/PictureBytes.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace skintest {

// Bytes blue, green, red, alpha of one pixel (premultiplied, as stored).
struct Pixel {
    uint8_t b, g, r, a;
    bool operator==(const Pixel& o) const { return b == o.b && g == o.g && r == o.r && a == o.a; }
};

inline std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(b " << int(p.b) << ", g " << int(p.g) << ", r " << int(p.r) << ", a " << int(p.a) << ")";
}

// An uncompressed BMP of 24 or 32 bits from pixels given top row first as
// (b, g, r, a); rows bottom-up unless topDown.
inline std::string bmpBytes(int width, int height, int bits, const std::vector<Pixel>& pixels, bool topDown = false)
{
    const size_t stride = (size_t(width) * bits + 31) / 32 * 4;
    Bytes out;
    appendText(out, "BM");
    putLittleEndian(out, 54 + stride * height, 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, 54, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, uint32_t(width), 4);
    putLittleEndian(out, uint32_t(topDown ? -height : height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, uint64_t(bits), 2);
    for (int i = 0; i < 6; ++i)
        putLittleEndian(out, 0, 4);
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        size_t written = 0;
        for (int x = 0; x < width; ++x) {
            const Pixel& p = pixels[size_t(y) * width + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            if (bits == 32)
                out.push_back(p.a);
            written += size_t(bits / 8);
        }
        for (; written < stride; ++written)
            out.push_back(0);
    }
    return std::string(out.begin(), out.end());
}

} // namespace skintest

#pragma once

#include "engine/core/PixelFormat.h"

#include <cstddef>
#include <string>

// The picture formats that Image reads and writes through their libraries
// (libpng, libjpeg, libtiff). They log nothing: a failure is a false result.
namespace engine {

// Tightly packed rows, top row first, in a buffer from malloc that the
// receiver frees.
struct DecodedPixels {
    unsigned char* data = nullptr;
    ptrdiff_t dataLen = 0;
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::NONE;
};

// Palettes and transparency chunks become alpha, samples become 8 bits:
// grey gives I8, grey with alpha AI88, colour RGB888 or RGBA8888.
bool decodePng(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out);
// Greyscale gives I8, everything else RGB888.
bool decodeJpeg(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out);
// RGBA8888 with associated alpha; false when the pixels cannot be read.
bool decodeTiff(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out);

// Writes RGB888 (or, with `sourceHasAlpha`, RGBA8888) pixels as an 8-bit
// PNG, with an alpha channel only when `withAlpha` is set.
bool encodePng(const std::string& path, const unsigned char* pixels, int width, int height, bool sourceHasAlpha,
               bool withAlpha);
// Writes the colours as a baseline JPEG of quality 90.
bool encodeJpeg(const std::string& path, const unsigned char* pixels, int width, int height, bool sourceHasAlpha);

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The pixels of an uncompressed 24- or 32-bit BMP file, rows from the top,
// four bytes a pixel in the file's own order (blue, green, red, then the
// fourth byte of a 32-bit file, 255 for a 24-bit one).
struct BmpPixels {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::vector<uint8_t> bgra;
};

// The widest and highest picture read; larger headers are refused before any
// memory is taken for their pixels.
constexpr int BMP_MAX_SIDE = 16384;
// The most pixel bytes one picture may take.
constexpr size_t BMP_MAX_BYTES = size_t(256) << 20;

// Reads the bytes of a BMP file (rows bottom-up or top-down). False, with
// `out` untouched, for any other kind, a compression, a header that names
// sizes past the limits or rows past the end of the bytes.
bool readBmp(const uint8_t* data, size_t size, BmpPixels& out);

#pragma once

#include <cstdint>

namespace engine {

// Bytes of PVRTC data for a picture of that size: 64-bit blocks of 8 x 4
// pixels (2 bits a pixel) or 4 x 4 (4 bits), at least 2 blocks across and
// down, stored in twiddled order over a grid rounded up to powers of two.
uint64_t pvrtcDataSize(bool twoBitMode, int width, int height);

// Decodes pvrtcDataSize(twoBitMode, width, height) bytes into width x height
// RGBA8888 pixels. Returns the number of bytes read.
uint64_t pvrtcDecompress(const uint8_t* compressedData, bool twoBitMode, int width, int height,
                         uint8_t* outResultImage);

}  // namespace engine

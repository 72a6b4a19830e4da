#pragma once

#include "engine/core/ImageCodecs.h"

#include <cstddef>

namespace engine {

// True when the bytes start like a bitmap file ("BM").
bool isBmp(const unsigned char* data, ptrdiff_t dataLen);
// Uncompressed bitmap files of 1, 4, 8, 24 or 32 bits per pixel (32-bit ones
// also with channel masks), stored bottom-up or top-down, give RGB888, or
// RGBA8888 when the file has an alpha mask. Every size the header names is
// checked against the bytes and Image::MAX_SIDE before anything is read or
// allocated; compressed and malformed files give false.
bool decodeBmp(const unsigned char* data, ptrdiff_t dataLen, DecodedPixels* out);

}  // namespace engine

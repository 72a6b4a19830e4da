#pragma once

#include <cstdint>

// ETC1 pictures: the header of a PKM file and the software decoder of ETC1
// blocks (8 bytes for 4 x 4 pixels), for GLs that cannot sample them.
namespace etc1 {

constexpr int kPkmHeaderSize = 16;

// `header` holds at least kPkmHeaderSize bytes.
bool isValidPkmHeader(const uint8_t* header);
uint32_t getWidth(const uint8_t* header);
uint32_t getHeight(const uint8_t* header);

// Bytes of block data for a picture of that size (rounded up to whole
// blocks).
uint64_t getEncodedDataSize(uint32_t width, uint32_t height);

// Decodes getEncodedDataSize(width, height) bytes of blocks into pixels of
// `pixelSize` bytes (3: RGB888, 2: RGB565), rows `stride` bytes apart.
// 0 on success, -1 for another pixel size.
int decodeImage(const uint8_t* in, uint8_t* out, uint32_t width, uint32_t height, uint32_t pixelSize,
                uint32_t stride);

}  // namespace etc1

/*
 * Decodes an uncompressed BMP held in memory. The header fields are checked against the limits and
 * the byte count first, and the pixels are then copied row by row into a local buffer that is
 * swapped into the result at the end.
 */
#include "installer/skin/BmpReader.h"

#include <cstdlib>

namespace {

uint32_t le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

constexpr size_t FILE_HEADER = 14;
constexpr size_t INFO_HEADER = 40;

} // namespace

bool readBmp(const uint8_t* data, size_t size, BmpPixels& out)
{
    if (data == nullptr || size < FILE_HEADER + INFO_HEADER || data[0] != 'B' || data[1] != 'M')
        return false;
    const uint32_t pixelOffset = le32(data + 10);
    const uint8_t* info = data + FILE_HEADER;
    if (le32(info) < INFO_HEADER)
        return false;
    const int32_t width = int32_t(le32(info + 4));
    const int32_t rawHeight = int32_t(le32(info + 8));
    const int bits = le16(info + 14);
    if (le32(info + 16) != 0 || (bits != 24 && bits != 32))
        return false;
    // The range test also keeps the lowest 32-bit value, which has no positive counterpart, away
    // from std::abs below.
    if (width <= 0 || width > BMP_MAX_SIDE || rawHeight == 0 || rawHeight < -BMP_MAX_SIDE || rawHeight > BMP_MAX_SIDE)
        return false;
    const bool topDown = rawHeight < 0;
    const int height = std::abs(rawHeight);
    // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, which gives 16 bytes, one
    // of them padding.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    const size_t pixelBytes = size_t(width) * size_t(height) * 4;
    // The offset is compared with the size first, so the subtraction cannot wrap round.
    if (pixelBytes > BMP_MAX_BYTES || pixelOffset > size || stride * size_t(height) > size - pixelOffset)
        return false;

    std::vector<uint8_t> pixels(pixelBytes);
    const size_t step = size_t(bits / 8);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = data + pixelOffset + stride * size_t(topDown ? y : height - 1 - y);
        uint8_t* to = pixels.data() + size_t(y) * size_t(width) * 4;
        for (int x = 0; x < width; ++x, row += step, to += 4) {
            to[0] = row[0];
            to[1] = row[1];
            to[2] = row[2];
            to[3] = bits == 32 ? row[3] : 255;
        }
    }
    out.width = width;
    out.height = height;
    out.bitsPerPixel = bits;
    out.bgra.swap(pixels);
    return true;
}

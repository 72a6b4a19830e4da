/*
 * Decodes ETC1 pictures in software and reads the PKM header that precedes them. decodeImage walks
 * the picture block by block, has decodeBlock turn 8 bytes into 4 x 4 RGB pixels, and copies those
 * that lie inside the picture to the output rows. Multi-byte numbers in header and blocks are
 * big-endian.
 */
#include "engine/core/ETC1Decoder.h"

#include <cstring>

namespace etc1 {

namespace {

constexpr uint32_t kBlockBytes = 8;

// Intensity modifiers by table code word, indexed by a pixel's two index
// bits (most significant first): +a, +b, -a, -b.
constexpr int kModifiers[8][4] = {
    {2, 8, -2, -8},     {5, 17, -5, -17},   {9, 29, -9, -29},     {13, 42, -13, -42},
    {18, 60, -18, -60}, {24, 80, -24, -80}, {33, 106, -33, -106}, {47, 183, -47, -183},
};

uint32_t readBigEndian32(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

uint32_t readBigEndian16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }

uint8_t clamp(int value) { return uint8_t(value < 0 ? 0 : value > 255 ? 255 : value); }

// Both spread a value over the whole byte by repeating its bits: 15 * 17 = 255, and 31 gives 248 |
// 7 = 255.
int expand4(uint32_t c) { return int(c * 17); }
int expand5(uint32_t c) { return int((c << 3) | (c >> 2)); }

// One block into rgb[y][x].
void decodeBlock(const uint8_t* in, uint8_t rgb[4][4][3])
{
    const uint32_t high = readBigEndian32(in);
    const uint32_t low = readBigEndian32(in + 4);
    const bool differential = (high & 2) != 0;
    const bool flipped = (high & 1) != 0;

    int base[2][3];
    for (int c = 0; c < 3; ++c) {
        if (differential) {
            const int shift = 27 - 8 * c;
            const uint32_t value = (high >> shift) & 31;
            // A three-bit signed difference.
            int delta = int((high >> (shift - 3)) & 7);
            if (delta >= 4)
                delta -= 8;
            base[0][c] = expand5(value);
            // The sum wraps within five bits: 30 with a difference of 3 gives 33 & 31 = 1.
            base[1][c] = expand5(uint32_t(int(value) + delta) & 31);
        } else {
            const int shift = 28 - 8 * c;
            base[0][c] = expand4((high >> shift) & 15);
            base[1][c] = expand4((high >> (shift - 4)) & 15);
        }
    }
    const int tables[2] = {int((high >> 5) & 7), int((high >> 2) & 7)};

    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            const int bit = x * 4 + y;
            // Pixels are numbered down the columns; the upper half-word holds the high index bit,
            // the lower one the low bit. For x = 1, y = 2 these are bits 22 and 6.
            const int index = int((low >> (16 + bit)) & 1) << 1 | int((low >> bit) & 1);
            // A flipped block splits into top and bottom halves, any other into left and right.
            const int half = flipped ? (y >= 2) : (x >= 2);
            const int modifier = kModifiers[tables[half]][index];
            for (int c = 0; c < 3; ++c)
                rgb[y][x][c] = clamp(base[half][c] + modifier);
        }
    }
}

}  // namespace

bool isValidPkmHeader(const uint8_t* header)
{
    if (memcmp(header, "PKM 10", 6) != 0 || header[6] != 0 || header[7] != 0)
        return false;
    const uint32_t encodedWidth = readBigEndian16(header + 8);
    const uint32_t encodedHeight = readBigEndian16(header + 10);
    const uint32_t width = getWidth(header);
    const uint32_t height = getHeight(header);
    // The encoded size may exceed the picture's by at most 3, the padding to whole blocks: 8
    // passes for a width of 5, 9 does not.
    return encodedWidth >= width && encodedWidth - width < 4 && encodedHeight >= height &&
           encodedHeight - height < 4;
}

uint32_t getWidth(const uint8_t* header) { return readBigEndian16(header + 12); }

uint32_t getHeight(const uint8_t* header) { return readBigEndian16(header + 14); }

uint64_t getEncodedDataSize(uint32_t width, uint32_t height)
{
    // A 5 x 4 picture takes 2 x 1 blocks, 16 bytes.
    return uint64_t((width + 3) / 4) * ((height + 3) / 4) * kBlockBytes;
}

int decodeImage(const uint8_t* in, uint8_t* out, uint32_t width, uint32_t height, uint32_t pixelSize,
                uint32_t stride)
{
    if (pixelSize != 2 && pixelSize != 3)
        return -1;
    uint8_t block[4][4][3];
    for (uint32_t by = 0; by < height; by += 4) {
        for (uint32_t bx = 0; bx < width; bx += 4, in += kBlockBytes) {
            decodeBlock(in, block);
            // Blocks at the right and bottom edges are decoded whole, but their pixels outside the
            // picture are not written.
            for (uint32_t y = 0; y < 4 && by + y < height; ++y) {
                uint8_t* row = out + (by + y) * stride + bx * pixelSize;
                for (uint32_t x = 0; x < 4 && bx + x < width; ++x, row += pixelSize) {
                    const uint8_t* rgb = block[y][x];
                    if (pixelSize == 3) {
                        memcpy(row, rgb, 3);
                    } else {
                        const uint16_t packed = uint16_t((rgb[0] >> 3) << 11 | (rgb[1] >> 2) << 5 | rgb[2] >> 3);
                        memcpy(row, &packed, 2);
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace etc1

/*
 * Unpacks pictures stored as 4 x 4 blocks into RGBA bytes. decodeBlocks walks the blocks, leaves
 * the colour half to the decoder it is given, lays the separately decoded alpha over the result
 * and copies the part that lies inside the picture. The colour helpers at the end turn packed
 * words and end points into pixels for such decoders.
 */
#include "engine/core/TexelBlocks.h"

#include <cstddef>

namespace engine::texel {

namespace {

// 4-bit alphas x 17, from 8 little-endian bytes.
void decodeExplicitAlpha(const uint8_t* block, uint8_t alpha[16])
{
    // The low half of each byte comes first: 0xA3 gives 3 * 17 = 51, then 10 * 17 = 170. The
    // factor 17 takes 15 to exactly 255.
    for (int i = 0; i < 16; ++i)
        alpha[i] = uint8_t(((block[i / 2] >> (4 * (i % 2))) & 15) * 17);
}

// Two end points and 3-bit indices: eight steps between the end points when
// the first is greater, else six steps plus 0 and 255.
void decodeInterpolatedAlpha(const uint8_t* block, uint8_t alpha[16])
{
    const int a0 = block[0];
    const int a1 = block[1];
    int palette[8] = {a0, a1};
    // The order of the end points selects the mode. 240 and 100 give 220 for k = 2 and 120 for k =
    // 7; 100 and 200 give 120 for k = 2 and 180 for k = 5, then 0 and 255.
    if (a0 > a1) {
        for (int k = 2; k < 8; ++k)
            palette[k] = ((8 - k) * a0 + (k - 1) * a1) / 7;
    } else {
        for (int k = 2; k < 6; ++k)
            palette[k] = ((6 - k) * a0 + (k - 1) * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
    // The indices are gathered into one 48-bit number because some cross a byte boundary: that of
    // pixel 5 takes bits 15 to 17.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i)
        alpha[i] = uint8_t(palette[(bits >> (3 * i)) & 7]);
}

void storeBlock(const Rgba pixels[16], uint8_t* out, int width, int height, int bx, int by)
{
    // In a picture 6 wide, the block at bx = 4 writes only its first two columns.
    for (int y = 0; y < 4 && by + y < height; ++y) {
        for (int x = 0; x < 4 && bx + x < width; ++x) {
            const Rgba& p = pixels[4 * y + x];
            uint8_t* target = out + (size_t(by + y) * size_t(width) + size_t(bx + x)) * 4;
            target[0] = p.r;
            target[1] = p.g;
            target[2] = p.b;
            target[3] = p.a;
        }
    }
}

}  // namespace

void decodeBlocks(const uint8_t* in, uint8_t* out, int width, int height, AlphaKind alphaKind,
                  ColourDecoder decodeColours)
{
    const int alphaBytes = alphaKind == AlphaKind::None ? 0 : 8;
    for (int by = 0; by < height; by += 4) {
        // Clipped blocks still take their full 8 or 16 bytes of input, so a 5 x 5 picture reads
        // four blocks.
        for (int bx = 0; bx < width; bx += 4, in += alphaBytes + 8) {
            Rgba pixels[16];
            // Colours go first, since the alpha written below must replace whatever the decoder
            // put there; without an alpha part, the decoder's own value stays.
            decodeColours(in + alphaBytes, pixels);
            if (alphaKind != AlphaKind::None) {
                uint8_t alpha[16];
                if (alphaKind == AlphaKind::Explicit)
                    decodeExplicitAlpha(in, alpha);
                else
                    decodeInterpolatedAlpha(in, alpha);
                for (int i = 0; i < 16; ++i)
                    pixels[i].a = alpha[i];
            }
            storeBlock(pixels, out, width, height, bx, by);
        }
    }
}

Rgba expand565(uint16_t word)
{
    // Repeating the top bits takes a full green of 63 to 255, while a full red or blue of 31 ends
    // at 248.
    const int green = (word >> 5) & 63;
    return Rgba{uint8_t(((word >> 11) & 31) << 3), uint8_t((green << 2) | (green >> 4)), uint8_t((word & 31) << 3),
                255};
}

Rgba twoThirds(const Rgba& a, const Rgba& b)
{
    // 21 / 64 stands in for a third and falls slightly short: 255 and 0 give 510 * 21 >> 6 = 167,
    // not 170.
    auto mix = [](int x, int y) { return uint8_t(((2 * x + y) * 21) >> 6); };
    return Rgba{mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

uint16_t readLittleEndian16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint32_t readLittleEndian32(const uint8_t* p)
{
    // Each byte is widened before its shift, as a top byte of 128 or more would not fit a signed
    // int.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace engine::texel

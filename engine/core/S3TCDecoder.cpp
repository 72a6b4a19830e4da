/*
 * Decodes the colour part of S3TC blocks to RGBA pixels. The flag selects a colour function and a
 * kind of alpha, and texel::decodeBlocks receives both with the buffers and the picture size. Both
 * colour functions share one routine and differ only in whether the order of the end points
 * matters.
 */
#include "engine/core/S3TCDecoder.h"

#include "engine/core/TexelBlocks.h"

namespace engine {

namespace {

using texel::Rgba;

// Two 5-6-5 end points and 2-bit indices into four colours; with
// `threeColours`, a first end point not greater than the second gives the
// mean of the two and transparent black instead.
void decodeColours(const uint8_t* block, Rgba pixels[16], bool threeColours)
{
    const uint16_t c0 = texel::readLittleEndian16(block);
    const uint16_t c1 = texel::readLittleEndian16(block + 2);
    Rgba palette[4] = {texel::expand565(c0), texel::expand565(c1)};
    if (threeColours && c0 <= c1) {
        // The sums are made in int, so 255 + 255 gives 510 and then 255 instead of wrapping at 8
        // bits.
        palette[2] = Rgba{uint8_t((palette[0].r + palette[1].r) >> 1), uint8_t((palette[0].g + palette[1].g) >> 1),
                          uint8_t((palette[0].b + palette[1].b) >> 1), 255};
        palette[3] = Rgba{0, 0, 0, 0};
    } else {
        palette[2] = texel::twoThirds(palette[0], palette[1]);
        palette[3] = texel::twoThirds(palette[1], palette[0]);
    }
    const uint32_t indices = texel::readLittleEndian32(block + 4);
    // Pixel 0 takes the lowest two bits; pixel 5, for example, takes bits 10 and 11. The mask
    // keeps the index inside the palette.
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[(indices >> (2 * i)) & 3];
}

void decodeDxt1Colours(const uint8_t* block, Rgba pixels[16]) { decodeColours(block, pixels, true); }

void decodeFourColours(const uint8_t* block, Rgba pixels[16]) { decodeColours(block, pixels, false); }

}  // namespace

void s3tcDecode(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, S3TCDecodeFlag flag)
{
    switch (flag) {
    case S3TCDecodeFlag::DXT1:
        texel::decodeBlocks(encodeData, decodeData, width, height, texel::AlphaKind::None, decodeDxt1Colours);
        break;
    case S3TCDecodeFlag::DXT3:
        texel::decodeBlocks(encodeData, decodeData, width, height, texel::AlphaKind::Explicit, decodeFourColours);
        break;
    case S3TCDecodeFlag::DXT5:
        texel::decodeBlocks(encodeData, decodeData, width, height, texel::AlphaKind::Interpolated,
                            decodeFourColours);
        break;
    }
}

}  // namespace engine

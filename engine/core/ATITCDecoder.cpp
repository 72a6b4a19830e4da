#include "engine/core/ATITCDecoder.h"

#include "engine/core/TexelBlocks.h"

namespace engine {

namespace {

using texel::Rgba;

// A 5-5-5 end point whose top bit picks the method, a 5-6-5 end point and
// 2-bit indices. Method 0 steps evenly between the end points; method 1 has
// black, the first end point less a quarter of the second, and the two end
// points.
void decodeColours(const uint8_t* block, Rgba pixels[16])
{
    const uint16_t c0 = texel::readLittleEndian16(block);
    const uint16_t c1 = texel::readLittleEndian16(block + 2);
    const Rgba first{uint8_t(((c0 >> 10) & 31) << 3), uint8_t(((c0 >> 5) & 31) << 3), uint8_t((c0 & 31) << 3), 255};
    const Rgba second = texel::expand565(c1);
    Rgba palette[4];
    if (c0 & 0x8000) {
        auto less = [](int x, int y) { return uint8_t(x - y / 4 < 0 ? 0 : x - y / 4); };
        palette[0] = Rgba{0, 0, 0, 255};
        palette[1] = Rgba{less(first.r, second.r), less(first.g, second.g), less(first.b, second.b), 255};
        palette[2] = first;
        palette[3] = second;
    } else {
        palette[0] = first;
        palette[1] = texel::twoThirds(first, second);
        palette[2] = texel::twoThirds(second, first);
        palette[3] = second;
    }
    const uint32_t indices = texel::readLittleEndian32(block + 4);
    for (int i = 0; i < 16; ++i)
        pixels[i] = palette[(indices >> (2 * i)) & 3];
}

}  // namespace

void atitcDecode(const uint8_t* encodeData, uint8_t* decodeData, int width, int height, ATITCDecodeFlag flag)
{
    texel::AlphaKind alphaKind = texel::AlphaKind::None;
    if (flag == ATITCDecodeFlag::ATC_EXPLICIT_ALPHA)
        alphaKind = texel::AlphaKind::Explicit;
    else if (flag == ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA)
        alphaKind = texel::AlphaKind::Interpolated;
    texel::decodeBlocks(encodeData, decodeData, width, height, alphaKind, decodeColours);
}

}  // namespace engine

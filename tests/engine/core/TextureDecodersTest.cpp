#include "engine/core/ATITCDecoder.h"
#include "engine/core/ETC1Decoder.h"
#include "engine/core/PVRTCDecoder.h"
#include "engine/core/S3TCDecoder.h"

#include "support/PictureBytes.h"

#include <gtest/gtest.h>

namespace {

using engine::ATITCDecodeFlag;
using engine::S3TCDecodeFlag;

// The pixel at index i of an RGBA8888 buffer.
Bytes pixelAt(const Bytes& rgba, size_t i) { return Bytes(rgba.begin() + long(i * 4), rgba.begin() + long(i * 4 + 4)); }

// A colour block: two 5-6-5 end points and the 2-bit indices of the 16
// pixels (row by row).
Bytes colourBlock(uint16_t c0, uint16_t c1, const std::vector<int>& indices)
{
    Bytes block;
    putLittleEndian(block, c0, 2);
    putLittleEndian(block, c1, 2);
    uint32_t bits = 0;
    for (size_t i = 0; i < indices.size(); ++i)
        bits |= uint32_t(indices[i]) << (2 * i);
    putLittleEndian(block, bits, 4);
    return block;
}

constexpr uint16_t kRed565 = 0xF800;
constexpr uint16_t kBlue565 = 0x001F;

TEST(S3TCDecoder, Dxt1FourColourBlockInterpolatesBetweenItsEndPoints)
{
    const Bytes block = colourBlock(kRed565, kBlue565, {0, 1, 2, 3});
    Bytes out(4 * 4 * 4);
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixelAt(out, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(pixelAt(out, 1), (Bytes{0, 0, 248, 255}));
    EXPECT_EQ(pixelAt(out, 2), (Bytes{162, 0, 81, 255}));
    EXPECT_EQ(pixelAt(out, 3), (Bytes{81, 0, 162, 255}));
    EXPECT_EQ(pixelAt(out, 15), (Bytes{248, 0, 0, 255}));
}

TEST(S3TCDecoder, Dxt1ThreeColourBlockHasTheMeanAndTransparentBlack)
{
    const Bytes block = colourBlock(kBlue565, kRed565, {2, 3});
    Bytes out(4 * 4 * 4);
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixelAt(out, 0), (Bytes{124, 0, 124, 255}));
    EXPECT_EQ(pixelAt(out, 1), (Bytes{0, 0, 0, 0}));
}

TEST(S3TCDecoder, GreenKeepsItsTopBitsWhenExpanded)
{
    const Bytes block = colourBlock(0x07E0, 0, {});
    Bytes out(4 * 4 * 4);
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixelAt(out, 0), (Bytes{0, 255, 0, 255}));
}

TEST(S3TCDecoder, Dxt3TakesFourBitAlphas)
{
    Bytes block = {0x0F, 0x08, 0, 0, 0, 0, 0, 0};
    append(block, colourBlock(kRed565, kRed565, {}));
    Bytes out(4 * 4 * 4);
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT3);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[11], 136);
}

TEST(S3TCDecoder, Dxt5AlphaPalettes)
{
    // Indices of pixels 0..3: 0, 1, 2, 7.
    const uint64_t indices = 0 | 1 << 3 | 2 << 6 | 7 << 9;
    Bytes block = {255, 0};
    putLittleEndian(block, indices, 6);
    append(block, colourBlock(kRed565, kRed565, {}));
    Bytes out(4 * 4 * 4);
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT5);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[7], 0);
    EXPECT_EQ(out[11], 218);  // 6/7 of 255, rounded down
    EXPECT_EQ(out[15], 36);   // 1/7

    // First end point not greater: six steps plus 0 and 255.
    block[0] = 0;
    block[1] = 255;
    engine::s3tcDecode(block.data(), out.data(), 4, 4, S3TCDecodeFlag::DXT5);
    EXPECT_EQ(out[11], 51);
    EXPECT_EQ(out[15], 255);
}

TEST(S3TCDecoder, EdgeBlocksAreClippedToThePicture)
{
    // A 5 x 1 picture takes two blocks across; the second block's first
    // pixel is the fifth pixel.
    Bytes blocks = colourBlock(kRed565, kRed565, {});
    append(blocks, colourBlock(kBlue565, kBlue565, {}));
    Bytes out(5 * 1 * 4);
    engine::s3tcDecode(blocks.data(), out.data(), 5, 1, S3TCDecodeFlag::DXT1);
    EXPECT_EQ(pixelAt(out, 3), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(pixelAt(out, 4), (Bytes{0, 0, 248, 255}));
}

TEST(ATITCDecoder, MethodsOfTheColourBlock)
{
    // Method 0: 5-5-5 red and 5-6-5 blue, stepped evenly.
    const uint16_t red555 = 31 << 10;
    Bytes block = colourBlock(red555, kBlue565, {0, 1, 2, 3});
    Bytes out(4 * 4 * 4);
    engine::atitcDecode(block.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(pixelAt(out, 0), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(pixelAt(out, 1), (Bytes{162, 0, 81, 255}));
    EXPECT_EQ(pixelAt(out, 3), (Bytes{0, 0, 248, 255}));

    // Method 1: black, first less a quarter of the second, first, second.
    block = colourBlock(uint16_t(0x8000 | red555 | 16), kBlue565, {0, 1, 2, 3});
    engine::atitcDecode(block.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_RGB);
    EXPECT_EQ(pixelAt(out, 0), (Bytes{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(out, 1), (Bytes{248, 0, 66, 255}));
    EXPECT_EQ(pixelAt(out, 2), (Bytes{248, 0, 128, 255}));
}

TEST(ATITCDecoder, AlphaKinds)
{
    Bytes block = {0x0F, 0, 0, 0, 0, 0, 0, 0};
    append(block, colourBlock(0, 0, {}));
    Bytes out(4 * 4 * 4);
    engine::atitcDecode(block.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_EXPLICIT_ALPHA);
    EXPECT_EQ(out[3], 255);
    EXPECT_EQ(out[7], 0);

    block = {255, 0, 1, 0, 0, 0, 0, 0};  // pixel 0 index 1: the second end point
    append(block, colourBlock(0, 0, {}));
    engine::atitcDecode(block.data(), out.data(), 4, 4, ATITCDecodeFlag::ATC_INTERPOLATED_ALPHA);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[7], 255);
}

// An ETC1 block: the high word (colours, tables, flags) and the pixel
// indices (all 0 here: the smaller positive modifier).
Bytes etcBlock(uint32_t high, uint32_t low = 0)
{
    Bytes block;
    putBigEndian(block, high, 4);
    putBigEndian(block, low, 4);
    return block;
}

TEST(ETC1Decoder, IndividualBlockAddsItsModifier)
{
    // Red 15 in both halves (255), table 0: +2.
    const Bytes block = etcBlock(0xFF000000u);
    Bytes out(4 * 4 * 3);
    ASSERT_EQ(etc1::decodeImage(block.data(), out.data(), 4, 4, 3, 12), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{255, 2, 2}));
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{255, 2, 2}));
}

TEST(ETC1Decoder, DifferentialBlockSplitsLeftAndRightHalves)
{
    // Red 16 with a difference of -1 for the second half; differential bit.
    const Bytes block = etcBlock(16u << 27 | 7u << 24 | 2u);
    Bytes out(4 * 4 * 3);
    ASSERT_EQ(etc1::decodeImage(block.data(), out.data(), 4, 4, 3, 12), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{134, 2, 2}));       // (0, 0): left half
    EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 12), (Bytes{125, 2, 2}));  // (3, 0): right half

    // With the flip bit the halves are top and bottom.
    const Bytes flipped = etcBlock(16u << 27 | 7u << 24 | 3u);
    ASSERT_EQ(etc1::decodeImage(flipped.data(), out.data(), 4, 4, 3, 12), 0);
    EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 12), (Bytes{134, 2, 2}));  // (3, 0): top half
    EXPECT_EQ(Bytes(out.end() - 3, out.end()), (Bytes{125, 2, 2}));           // (3, 3): bottom half
}

TEST(ETC1Decoder, NegativeModifiersClampAndOtherPixelSizesFail)
{
    // Both index bits of pixel 0 set: -b (-8 in table 0).
    const Bytes block = etcBlock(0, 1u << 16 | 1u);
    Bytes out(4 * 4 * 3);
    ASSERT_EQ(etc1::decodeImage(block.data(), out.data(), 4, 4, 3, 12), 0);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 3), (Bytes{0, 0, 0}));
    EXPECT_EQ(etc1::decodeImage(block.data(), out.data(), 4, 4, 4, 16), -1);
}

TEST(ETC1Decoder, PkmHeaderRules)
{
    EXPECT_TRUE(etc1::isValidPkmHeader(pkmBytes(5, 3, {}).data()));
    Bytes header = pkmBytes(4, 4, {});
    header[9] = 8;  // encoded width 4 larger than the width
    EXPECT_FALSE(etc1::isValidPkmHeader(header.data()));
    header = pkmBytes(4, 4, {});
    header[6] = 1;
    EXPECT_FALSE(etc1::isValidPkmHeader(header.data()));
    EXPECT_EQ(etc1::getWidth(pkmBytes(5, 3, {}).data()), 5u);
    EXPECT_EQ(etc1::getHeight(pkmBytes(5, 3, {}).data()), 3u);
}

// A PVRTC block: modulation word, then the colour word.
Bytes pvrtcBlock(uint32_t modulation, uint32_t colours)
{
    Bytes block;
    putLittleEndian(block, modulation, 4);
    putLittleEndian(block, colours, 4);
    return block;
}

TEST(PVRTCDecoder, ModulationChoosesBetweenTheTwoColours)
{
    // Opaque red in the low half (5-5-4), opaque blue in the high half.
    const uint32_t colours = 0x8000u | 31u << 10 | 0x80000000u | 31u << 16;
    for (const auto& [modulation, expected] :
         {std::pair<uint32_t, Bytes>{0, {255, 0, 0, 255}}, {0xFFFFFFFFu, {0, 0, 255, 255}}}) {
        Bytes data;
        for (int i = 0; i < 4; ++i)
            append(data, pvrtcBlock(modulation, colours));
        ASSERT_EQ(engine::pvrtcDataSize(false, 8, 8), data.size());
        Bytes out(8 * 8 * 4);
        EXPECT_EQ(engine::pvrtcDecompress(data.data(), false, 8, 8, out.data()), data.size());
        for (size_t i = 0; i < 64; ++i)
            ASSERT_EQ(pixelAt(out, i), expected) << i;
    }
}

TEST(PVRTCDecoder, TranslucentColoursAndPunchThrough)
{
    // Low half translucent: alpha 7 of 3 bits, grey 15/15/7.
    const uint32_t low = 7u << 12 | 15u << 8 | 15u << 4 | 7u << 1;
    Bytes data;
    for (int i = 0; i < 4; ++i)
        append(data, pvrtcBlock(0, low | 1u));
    Bytes out(8 * 8 * 4);
    engine::pvrtcDecompress(data.data(), false, 8, 8, out.data());
    EXPECT_EQ(pixelAt(out, 0), (Bytes{255, 255, 255, 255}));

    // Mode bit set and index 2 everywhere: punch-through, alpha 0.
    data.clear();
    for (int i = 0; i < 4; ++i)
        append(data, pvrtcBlock(0xAAAAAAAAu, low | 1u));
    engine::pvrtcDecompress(data.data(), false, 8, 8, out.data());
    EXPECT_EQ(out[3], 0);
}

TEST(PVRTCDecoder, SmallPicturesStillTakeTwoBlocksEachWay)
{
    EXPECT_EQ(engine::pvrtcDataSize(false, 1, 1), 32u);
    EXPECT_EQ(engine::pvrtcDataSize(true, 8, 4), 32u);
    EXPECT_EQ(engine::pvrtcDataSize(true, 32, 8), 64u);
}

}  // namespace

/*
 * Checks the conversion of pixel data between texture formats, byte for byte, and the table of
 * facts kept about each format. The convert helper runs one conversion and copies the outcome into
 * a Converted, which the parameterised cases and the tests of odd pairs then inspect. No window is
 * made, as none of this needs a GL context.
 */
#include "engine/renderer/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

using engine::Texture2D;
using PixelFormat = Texture2D::PixelFormat;
using Bytes = std::vector<unsigned char>;

struct Converted {
    Bytes bytes;
    PixelFormat format;
    // True when the converter handed back the input pointer instead of a buffer of its own.
    bool sameBuffer;
};

Converted convert(const Bytes& input, PixelFormat from, PixelFormat to)
{
    ptrdiff_t length = 0;
    PixelFormat format = PixelFormat::NONE;
    unsigned char* out = Texture2D::convertDataToFormat(input.data(), ptrdiff_t(input.size()), from, to, &length, &format);
    // The bytes are copied out before the buffer is freed. Only a new buffer may be freed: when
    // nothing was converted, out points into the input vector, which frees that memory itself.
    Converted result{Bytes(out, out + length), format, out == input.data()};
    if (!result.sameBuffer)
        free(out);
    return result;
}

// Packed formats keep the top bits of each channel. For example FF 80 40 as RGB565 gives 31, 32
// and 8, which make the word 0xFC08, stored as 08 FC. The single alpha bit of RGB5A1 is the top
// bit too: 0x80 gives 1, 0x7F gives 0.
struct Case {
    PixelFormat from;
    Bytes input;
    PixelFormat to;
    Bytes expected;
};

// A source without alpha counts as opaque, 255, except that RGB888 to A8 stores the brightness, 76
// for pure red. Sources with alpha give A8 their alpha instead.
class Conversion : public ::testing::TestWithParam<Case> {};

TEST_P(Conversion, GivesTheTargetPixels)
{
    const Case& c = GetParam();
    const Converted result = convert(c.input, c.from, c.to);
    EXPECT_EQ(result.format, c.to);
    EXPECT_FALSE(result.sameBuffer);
    EXPECT_EQ(result.bytes, c.expected);
}

// 16-bit results are little-endian words.
INSTANTIATE_TEST_SUITE_P(
    PixelFormats, Conversion,
    ::testing::Values(
        Case{PixelFormat::RGB888, {255, 0, 0}, PixelFormat::I8, {76}},
        Case{PixelFormat::RGB888, {255, 0, 0}, PixelFormat::A8, {76}},
        Case{PixelFormat::RGB888, {255, 0, 0}, PixelFormat::AI88, {76, 255}},
        Case{PixelFormat::RGB888, {10, 20, 30}, PixelFormat::RGBA8888, {10, 20, 30, 255}},
        Case{PixelFormat::RGB888, {0xFF, 0x80, 0x40}, PixelFormat::RGB565, {0x08, 0xFC}},
        Case{PixelFormat::RGB888, {0xFF, 0x80, 0x40}, PixelFormat::RGBA4444, {0x4F, 0xF8}},
        Case{PixelFormat::RGB888, {0xFF, 0x80, 0x40}, PixelFormat::RGB5A1, {0x11, 0xFC}},
        Case{PixelFormat::RGBA8888, {0xFF, 0x80, 0x40, 0x20}, PixelFormat::RGBA4444, {0x42, 0xF8}},
        Case{PixelFormat::RGBA8888, {0xFF, 0x80, 0x40, 0x20}, PixelFormat::RGB5A1, {0x10, 0xFC}},
        Case{PixelFormat::RGBA8888, {0xFF, 0x80, 0x40, 0x80}, PixelFormat::RGB5A1, {0x11, 0xFC}},
        Case{PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::RGB888, {1, 2, 3}},
        Case{PixelFormat::RGBA8888, {1, 2, 3, 4}, PixelFormat::A8, {4}},
        Case{PixelFormat::RGBA8888, {255, 0, 0, 9}, PixelFormat::I8, {76}},
        Case{PixelFormat::RGBA8888, {255, 0, 0, 9}, PixelFormat::AI88, {76, 9}},
        Case{PixelFormat::I8, {200}, PixelFormat::RGBA8888, {200, 200, 200, 255}},
        Case{PixelFormat::I8, {200}, PixelFormat::RGB888, {200, 200, 200}},
        Case{PixelFormat::I8, {200}, PixelFormat::AI88, {200, 255}},
        Case{PixelFormat::I8, {0xFF}, PixelFormat::RGB565, {0xFF, 0xFF}},
        Case{PixelFormat::I8, {0x80}, PixelFormat::RGBA4444, {0x8F, 0x88}},
        Case{PixelFormat::I8, {0xFF}, PixelFormat::RGB5A1, {0xFF, 0xFF}},
        Case{PixelFormat::AI88, {200, 7}, PixelFormat::RGBA8888, {200, 200, 200, 7}},
        Case{PixelFormat::AI88, {200, 7}, PixelFormat::RGB888, {200, 200, 200}},
        Case{PixelFormat::AI88, {200, 7}, PixelFormat::A8, {7}},
        Case{PixelFormat::AI88, {200, 7}, PixelFormat::I8, {200}},
        Case{PixelFormat::AI88, {0x80, 0x40}, PixelFormat::RGBA4444, {0x84, 0x88}},
        Case{PixelFormat::AI88, {0xFF, 0x80}, PixelFormat::RGB5A1, {0xFF, 0xFF}},
        Case{PixelFormat::AI88, {0xFF, 0x7F}, PixelFormat::RGB5A1, {0xFE, 0xFF}}));

// The format reported is then the source's, not the one asked for, so a caller has to go by the
// reported format. Asking for the same format, or for AUTO, counts as such a pair.
TEST(PixelFormatConversion, PairsWithoutAConversionReturnTheInput)
{
    const Bytes input = {1, 2, 3, 4};
    for (const auto& [from, to] : {std::pair{PixelFormat::RGB565, PixelFormat::RGBA8888},
                                   std::pair{PixelFormat::I8, PixelFormat::A8},
                                   std::pair{PixelFormat::RGBA8888, PixelFormat::BGRA8888},
                                   std::pair{PixelFormat::RGBA8888, PixelFormat::RGBA8888},
                                   std::pair{PixelFormat::RGBA8888, PixelFormat::AUTO}}) {
        const Converted result = convert(input, from, to);
        EXPECT_TRUE(result.sameBuffer);
        EXPECT_EQ(result.format, from);
        EXPECT_EQ(result.bytes, input);
    }
}

// Nine bytes in, three out. The values fit weights of 0.299, 0.587 and 0.114 rounded to the
// nearest: pure green is 149.685 and becomes 150, where cutting off would give 149.
TEST(PixelFormatConversion, WholeBuffersConvertPixelByPixel)
{
    const Converted result = convert({255, 0, 0, 0, 255, 0, 0, 0, 255}, PixelFormat::RGB888, PixelFormat::I8);
    EXPECT_EQ(result.bytes, (Bytes{76, 150, 29}));
}

TEST(PixelFormatTable, RowsAndFlags)
{
    const auto& table = Texture2D::getPixelFormatInfoMap();
    EXPECT_EQ(table.size(), 15u);
    // These formats have no row, so a lookup has to allow for a missing entry.
    EXPECT_EQ(table.count(PixelFormat::PVRTC4), 0u);
    EXPECT_EQ(table.count(PixelFormat::ETC), 0u);
    EXPECT_FALSE(table.at(PixelFormat::A8).alpha);
    EXPECT_TRUE(table.at(PixelFormat::AI88).alpha);
    EXPECT_TRUE(table.at(PixelFormat::S3TC_DXT5).compressed);
    EXPECT_EQ(table.at(PixelFormat::ATC_INTERPOLATED_ALPHA).internalFormat, 0x87EEu);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::RGB888), 24);
    // AUTO and NONE describe no pixel layout and give 0 bits, so a size worked out from them is 0
    // as well.
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::AUTO), 0);
    EXPECT_EQ(Texture2D::getBitsPerPixelForFormat(PixelFormat::NONE), 0);
}

TEST(PixelFormatTable, FormatsTheGLCannotSampleBecomePlainOnes)
{
    // Before a GL context was asked, no compressed format is supported.
    EXPECT_EQ(Texture2D::getDevicePixelFormat(PixelFormat::PVRTC4A), PixelFormat::RGBA8888);
    EXPECT_EQ(Texture2D::getDevicePixelFormat(PixelFormat::ETC), PixelFormat::RGB888);
    // Unlike the two above, this compressed format comes back unchanged, so the result is not
    // always a plain format.
    EXPECT_EQ(Texture2D::getDevicePixelFormat(PixelFormat::S3TC_DXT1), PixelFormat::S3TC_DXT1);
    EXPECT_EQ(Texture2D::getDevicePixelFormat(PixelFormat::RGB565), PixelFormat::RGB565);
}

}  // namespace

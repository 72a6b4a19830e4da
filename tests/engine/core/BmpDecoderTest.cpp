#include "engine/core/BmpDecoder.h"
#include "engine/core/Image.h"

#include "installer/skin/BmpBytes.h"
#include "support/PictureBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using engine::DecodedPixels;
using engine::Image;
using engine::PixelFormat;
using skintest::Pixel;

// A bitmap with a 40-byte header, the masks or palette given after it (an
// indexed picture names its palette's length) and the rows as they stand in
// the file (padded by the caller).
Bytes bitmap(int width, int height, int bits, uint32_t compression, const Bytes& between, const Bytes& rows)
{
    Bytes out;
    appendText(out, "BM");
    const uint64_t offset = 54 + between.size();
    putLittleEndian(out, offset + rows.size(), 4);
    putLittleEndian(out, 0, 4);
    putLittleEndian(out, offset, 4);
    putLittleEndian(out, 40, 4);
    putLittleEndian(out, uint32_t(width), 4);
    putLittleEndian(out, uint32_t(height), 4);
    putLittleEndian(out, 1, 2);
    putLittleEndian(out, uint64_t(bits), 2);
    putLittleEndian(out, compression, 4);
    for (int i = 0; i < 3; ++i)
        putLittleEndian(out, 0, 4);
    putLittleEndian(out, bits <= 8 ? between.size() / 4 : 0, 4);
    putLittleEndian(out, 0, 4);
    append(out, between);
    append(out, rows);
    return out;
}

Bytes toBytes(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// Decoded pixels freed at the end of the test.
struct Decoded {
    explicit Decoded(const Bytes& bytes) : ok(engine::decodeBmp(bytes.data(), ptrdiff_t(bytes.size()), &pixels)) {}
    ~Decoded() { std::free(pixels.data); }
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    Bytes bytes() const { return Bytes(pixels.data, pixels.data + pixels.dataLen); }

    DecodedPixels pixels;
    bool ok;
};

const std::vector<Pixel> kQuad = {Pixel{0, 0, 255, 255}, Pixel{0, 255, 0, 255}, Pixel{255, 0, 0, 255},
                                  Pixel{9, 8, 7, 255}};
// The same as red, green, blue from the top row.
const Bytes kQuadRgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 7, 8, 9};

} // namespace

// Rows bottom-up or top-down, 24 or 32 bits, all come out top row first in
// red, green, blue order; the image reads them as a bitmap.
TEST(BmpDecoder, TrueColourRowsComeOutTopFirstAsRgb)
{
    for (bool topDown : {false, true}) {
        for (int bits : {24, 32}) {
            Decoded decoded(toBytes(skintest::bmpBytes(2, 2, bits, kQuad, topDown)));
            ASSERT_TRUE(decoded.ok) << bits << " " << topDown;
            EXPECT_EQ(decoded.pixels.width, 2);
            EXPECT_EQ(decoded.pixels.height, 2);
            EXPECT_EQ(decoded.pixels.format, PixelFormat::RGB888);
            EXPECT_EQ(decoded.bytes(), kQuadRgb) << bits << " " << topDown;
        }
    }
    const Bytes file = toBytes(skintest::bmpBytes(2, 2, 24, kQuad));
    Image* image = new Image();
    EXPECT_TRUE(image->initWithImageData(file.data(), ptrdiff_t(file.size())));
    EXPECT_EQ(image->getFileType(), Image::Format::BMP);
    EXPECT_EQ(Bytes(image->getData(), image->getData() + image->getDataLen()), kQuadRgb);
    image->release();
}

// Indexed pictures read their palette (blue, green, red, spare) and the
// bits of each row from the highest; an index past the palette is black.
TEST(BmpDecoder, IndexedPicturesReadThePalette)
{
    const Bytes palette = {0, 0, 0, 0, 10, 20, 30, 0};
    // 1 bit: 3 pixels 1, 0, 1 in one row padded to four bytes.
    Decoded mono(bitmap(3, 1, 1, 0, palette, {0xA0, 0, 0, 0}));
    ASSERT_TRUE(mono.ok);
    EXPECT_EQ(mono.bytes(), (Bytes{30, 20, 10, 0, 0, 0, 30, 20, 10}));
    // 8 bits with a two-colour palette: index 5 has no colour.
    Decoded indexed(bitmap(2, 1, 8, 0, palette, {1, 5, 0, 0}));
    ASSERT_TRUE(indexed.ok);
    EXPECT_EQ(indexed.bytes(), (Bytes{30, 20, 10, 0, 0, 0}));
    // 4 bits: the high nibble first.
    Decoded nibbles(bitmap(2, 1, 4, 0, palette, {0x10, 0, 0, 0}));
    ASSERT_TRUE(nibbles.ok);
    EXPECT_EQ(nibbles.bytes(), (Bytes{30, 20, 10, 0, 0, 0}));
}

// Channel masks with alpha give RGBA; the image premultiplies it.
TEST(BmpDecoder, MaskedPixelsWithAlphaGiveRgba)
{
    Bytes masks;
    for (uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        putLittleEndian(masks, mask, 4);
    // One pixel: alpha 0x80, red 0xFF, green 0x40, blue 0x00.
    const Bytes file = bitmap(1, 1, 32, 6, masks, {0x00, 0x40, 0xFF, 0x80});
    Decoded decoded(file);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.pixels.format, PixelFormat::RGBA8888);
    EXPECT_EQ(decoded.bytes(), (Bytes{0xFF, 0x40, 0x00, 0x80}));
    Image* image = new Image();
    ASSERT_TRUE(image->initWithImageData(file.data(), ptrdiff_t(file.size())));
    EXPECT_EQ(Bytes(image->getData(), image->getData() + 4), (Bytes{0x80, 0x20, 0x00, 0x80}));
    image->release();
}

// Nothing is read or allocated past what the bytes and the limits allow.
TEST(BmpDecoder, MalformedFilesAreRefused)
{
    const Bytes good = bitmap(2, 1, 24, 0, {}, Bytes(8, 0));
    ASSERT_TRUE(Decoded(good).ok);
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes badOffset = good;
    badOffset[10] = 0xFF;
    badOffset[11] = 0xFF;
    Bytes twoPlanes = good;
    twoPlanes[26] = 2;
    const Case cases[] = {
        {"truncated rows", bitmap(2, 2, 24, 0, {}, Bytes(8, 0))},
        {"zero width", bitmap(0, 1, 24, 0, {}, Bytes(8, 0))},
        {"too wide", bitmap(Image::MAX_SIDE + 1, 1, 24, 0, {}, Bytes(8, 0))},
        {"run-length", bitmap(2, 1, 8, 1, Bytes(8, 0), Bytes(8, 0))},
        {"16 bits", bitmap(2, 1, 16, 0, {}, Bytes(8, 0))},
        {"palette past the end", bitmap(2, 1, 8, 0, {}, {})},
        {"pixels past the end", badOffset},
        {"two planes", twoPlanes},
        {"header only", Bytes(good.begin(), good.begin() + 20)},
        {"not a bitmap", Bytes(60, 'x')},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(Decoded(c.bytes).ok) << c.name;
}

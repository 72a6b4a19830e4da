/*
 * Checks Image by building small picture files in memory, decoding them and comparing file type,
 * pixel format, mip levels and bytes with values worked out by hand. Decoded carries most tests:
 * it feeds bytes to a new Image, keeps the result of decoding and releases the image at the end.
 * Damaged and oversized inputs get as much attention as good ones, because a decoder must check a
 * header's claims against the data that is there. The saving tests write to a temporary folder and
 * decode the files again.
 */
#include "engine/core/Image.h"

#include "support/Gzip.h"
#include "support/PictureBytes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

using engine::Image;
using PixelFormat = engine::PixelFormat;

// A decoded image, released at the end of the test.
struct Decoded {
    // The members are initialised in the order of their declaration, so image has to stay declared
    // before ok, whose initialiser calls through it.
    explicit Decoded(const Bytes& bytes) : image(new Image), ok(image->initWithImageData(bytes.data(), ptrdiff_t(bytes.size()))) {}
    ~Decoded() { image->release(); }
    // A copy would hold the same pointer and release the image a second time.
    Decoded(const Decoded&) = delete;
    Decoded& operator=(const Decoded&) = delete;

    // Returns a copy, so the bytes remain usable after the image has been released.
    Bytes pixels() const { return Bytes(image->getData(), image->getData() + image->getDataLen()); }

    Image* image;
    bool ok;
};

// --- PNG

TEST(ImagePng, PaletteWithTransparencyBecomesPremultipliedRGBA)
{
    PngPicture picture;
    picture.width = 2;
    picture.colorType = PNG_COLOR_TYPE_PALETTE;
    picture.palette = {{255, 0, 0}, {0, 255, 0}};
    // Transparency lists alpha for the first palette entry and the second stays opaque. Red with
    // alpha 128 is premultiplied to 255 * 128 / 255 = 128, while green keeps 255.
    picture.transparency = {128};
    picture.rows = {0, 1};
    Decoded decoded(pngBytes(picture));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::PNG);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(decoded.image->hasPremultipliedAlpha());
    EXPECT_EQ(decoded.pixels(), (Bytes{128, 0, 0, 128, 0, 255, 0, 255}));
}

TEST(ImagePng, GreyAndGreyWithAlpha)
{
    PngPicture grey;
    grey.width = 3;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {0, 100, 255};
    Decoded decodedGrey(pngBytes(grey));
    ASSERT_TRUE(decodedGrey.ok);
    EXPECT_EQ(decodedGrey.image->getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(decodedGrey.pixels(), (Bytes{0, 100, 255}));

    // Grey with alpha keeps its two channels and is not premultiplied: the 200 next to alpha 10
    // comes out as 200.
    PngPicture greyAlpha;
    greyAlpha.width = 2;
    greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    greyAlpha.rows = {200, 10, 50, 255};
    Decoded decodedAlpha(pngBytes(greyAlpha));
    ASSERT_TRUE(decodedAlpha.ok);
    EXPECT_EQ(decodedAlpha.image->getRenderFormat(), PixelFormat::AI88);
    EXPECT_FALSE(decodedAlpha.image->hasPremultipliedAlpha());
    EXPECT_EQ(decodedAlpha.pixels(), (Bytes{200, 10, 50, 255}));
}

TEST(ImagePng, LowAndHighBitDepthsBecomeBytes)
{
    PngPicture twoBit;
    twoBit.width = 4;
    twoBit.colorType = PNG_COLOR_TYPE_GRAY;
    twoBit.bitDepth = 2;
    // The bits are 00 01 10 11. Each value is scaled by 85 so that the top one, 3, becomes 255.
    twoBit.rows = {0x1B};  // 0, 1, 2, 3
    Decoded decodedTwoBit(pngBytes(twoBit));
    ASSERT_TRUE(decodedTwoBit.ok);
    EXPECT_EQ(decodedTwoBit.pixels(), (Bytes{0, 85, 170, 255}));

    PngPicture sixteen;
    sixteen.colorType = PNG_COLOR_TYPE_RGB;
    sixteen.bitDepth = 16;
    // PNG stores 16-bit samples with the high byte first. Reducing them to 8 bits keeps that byte:
    // 0x1234 becomes 0x12 and 0xABCD becomes 0xAB.
    sixteen.rows = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0xFF};
    Decoded decodedSixteen(pngBytes(sixteen));
    ASSERT_TRUE(decodedSixteen.ok);
    EXPECT_EQ(decodedSixteen.image->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(decodedSixteen.pixels(), (Bytes{0x12, 0xAB, 0xFF}));
}

TEST(ImagePng, TruncatedOrSignatureOnlyDataFails)
{
    PngPicture picture;
    picture.width = 8;
    picture.height = 8;
    picture.rows.assign(8 * 8 * 3, 7);
    Bytes bytes = pngBytes(picture);
    bytes.resize(bytes.size() / 2);
    // The temporary lives until the end of the statement, so ok is read before the image is
    // released.
    EXPECT_FALSE(Decoded(bytes).ok);

    // Nine bytes are a PNG for detection, which then fails.
    Bytes nine = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0};
    Decoded decodedNine(nine);
    EXPECT_FALSE(decodedNine.ok);
    // The file type is recorded at detection and remains readable after decoding has failed.
    EXPECT_EQ(decodedNine.image->getFileType(), Image::Format::PNG);
    // Eight are not.
    nine.pop_back();
    Decoded decodedEight(nine);
    EXPECT_FALSE(decodedEight.ok);
    EXPECT_EQ(decodedEight.image->getFileType(), Image::Format::UNKNOWN);
}

// --- JPEG

TEST(ImageJpeg, GreyscaleGivesI8AndColourRGB888)
{
    // JPEG is lossy, so exact comparison works here because the picture is flat. A detailed
    // picture would not come back byte for byte.
    Decoded grey(jpegBytes(8, 8, 1, Bytes(64, 100)));
    ASSERT_TRUE(grey.ok);
    EXPECT_EQ(grey.image->getFileType(), Image::Format::JPG);
    EXPECT_EQ(grey.image->getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(grey.pixels(), Bytes(64, 100));

    Bytes colour;
    // Mid grey, 128 in each channel, is the zero point of JPEG's sample values, so nothing is lost
    // to quantisation.
    for (int i = 0; i < 16 * 8; ++i)
        colour.insert(colour.end(), {128, 128, 128});
    Decoded decodedColour(jpegBytes(16, 8, 3, colour));
    ASSERT_TRUE(decodedColour.ok);
    EXPECT_EQ(decodedColour.image->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(decodedColour.image->getWidth(), 16);
    EXPECT_EQ(decodedColour.image->getHeight(), 8);
    EXPECT_EQ(decodedColour.pixels(), colour);
}

TEST(ImageJpeg, DataWithoutAFrameFails)
{
    // A start marker followed directly by an end marker, so there are no dimensions to read.
    EXPECT_FALSE(Decoded(Bytes{0xFF, 0xD8, 0xFF, 0xD9, 0, 0}).ok);
}

// --- TIFF

TEST(ImageTiff, GreyStripDecodesToPremultipliedRGBA)
{
    // Grey is spread over red, green and blue with alpha 255. At full alpha, premultiplying
    // changes nothing, so 0x40 stays 0x40.
    Decoded decoded(tiffGreyBytes(2, 1, {0x40, 0xFF}));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::TIFF);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_TRUE(decoded.image->hasPremultipliedAlpha());
    EXPECT_EQ(decoded.pixels(), (Bytes{0x40, 0x40, 0x40, 255, 255, 255, 255, 255}));
}

// Each input passes as TIFF at its start and breaks later. In the last one the header puts the
// first directory at byte 8, which is just where its eight bytes end.
TEST(ImageTiff, PictureWhosePixelsCannotBeReadFails)
{
    // The strip lies beyond the end of the data.
    EXPECT_FALSE(Decoded(tiffGreyBytes(2, 1, {0x40, 0xFF}, 5000, 2)).ok);
    // The strip is shorter than the picture.
    EXPECT_FALSE(Decoded(tiffGreyBytes(64, 64, {1, 2, 3})).ok);
    // Only the header.
    EXPECT_FALSE(Decoded(Bytes{'I', 'I', 42, 0, 8, 0, 0, 0}).ok);
}

// --- TGA

TEST(ImageTga, TopDownFlagReversesRowsAndColoursComeOutAsRGB)
{
    // Two rows of one pixel, stored B, G, R.
    const Bytes pixels = {1, 2, 3, 4, 5, 6};
    // The stored rows read as RGB are 3, 2, 1 and 6, 5, 4. With the flag set the second row comes
    // out first; without it, below, they keep their stored order.
    Decoded flipped(tgaBytes(2, 1, 2, 24, true, pixels));
    ASSERT_TRUE(flipped.ok);
    EXPECT_EQ(flipped.image->getFileType(), Image::Format::TGA);
    EXPECT_EQ(flipped.image->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(flipped.pixels(), (Bytes{6, 5, 4, 3, 2, 1}));

    Decoded kept(tgaBytes(2, 1, 2, 24, false, pixels));
    ASSERT_TRUE(kept.ok);
    EXPECT_EQ(kept.pixels(), (Bytes{3, 2, 1, 6, 5, 4}));
}

TEST(ImageTga, IdentificationFieldIsSkipped)
{
    // The four bytes of "name" lie between header and pixels. Without the skip, the first pixel
    // would be the letter n instead of 7.
    Decoded decoded(tgaBytes(3, 2, 1, 8, false, {7, 9}, "name"));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::I8);
    EXPECT_EQ(decoded.pixels(), (Bytes{7, 9}));
}

TEST(ImageTga, RunLengthPackets)
{
    // A run of three copies of one pixel, then one literal pixel.
    const Bytes packets = {0x82, 1, 2, 3, 4, 0x00, 5, 6, 7, 8};
    // The top bit of a packet byte marks a run and the low seven bits hold the count less one:
    // 0x82 repeats one pixel three times and 0x00 announces one literal pixel. The stored order is
    // B, G, R, A.
    Decoded decoded(tgaBytes(10, 4, 1, 32, false, packets));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(decoded.pixels(), (Bytes{3, 2, 1, 4, 3, 2, 1, 4, 3, 2, 1, 4, 7, 6, 5, 8}));

}

// Headers that name big pictures over a few bytes of data: each once asked
// for up to 16 GiB, and a 23-byte run-length file decoded "successfully"
// into 1 GiB.
TEST(ImageTga, PicturesLargerThanTheirDataOrTheLimitAreRefused)
{
    // The run-length cases promise more than they carry: 0x03 announces four literal pixels, or 16
    // bytes, but five follow; 0x81 yields two of the four pixels needed; 0xFF yields 128 of the
    // 268 million that 16384 x 16384 needs. The last case has all its bytes, so it must fail on
    // its width alone.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"run-length stream that ends inside a literal packet", tgaBytes(10, 4, 1, 32, false, {0x03, 1, 2, 3, 4, 5})},
        {"run-length stream that ends after a run", tgaBytes(10, 4, 1, 32, false, {0x81, 1, 2, 3, 4})},
        {"23-byte run-length file of 16384 x 16384", tgaBytes(10, 16384, 16384, 32, false, {0xFF, 1, 2, 3, 4})},
        {"largest header over one pixel", tgaBytes(2, 65535, 65535, 32, false, {1, 2, 3, 4})},
        {"wider than the limit with all its bytes", tgaBytes(3, Image::MAX_SIDE + 1, 1, 8, false,
                                                             Bytes(size_t(Image::MAX_SIDE) + 1, 7))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Decoded(c.bytes).ok) << c.name;
    // At the limit, with all its bytes, a picture decodes.
    EXPECT_TRUE(Decoded(tgaBytes(3, Image::MAX_SIDE, 1, 8, false, Bytes(size_t(Image::MAX_SIDE), 7))).ok);
}

// Each file carries the full data for its size, leaving the side as the reason to refuse it. For
// DXT1, a width of twice the limit and a height of 4 make MAX_SIDE / 2 blocks of 8 bytes, which is
// MAX_SIDE * 4.
TEST(ImageSizeLimit, EveryDecoderRefusesSidesAboveTheLimit)
{
    PngPicture wide;
    wide.width = Image::MAX_SIDE + 1;
    wide.colorType = PNG_COLOR_TYPE_GRAY;
    wide.rows = Bytes(size_t(wide.width), 0);
    EXPECT_FALSE(Decoded(pngBytes(wide)).ok);
    EXPECT_FALSE(Decoded(jpegBytes(Image::MAX_SIDE + 8, 1, 1, Bytes(size_t(Image::MAX_SIDE) + 8, 0))).ok);
    EXPECT_FALSE(Decoded(tiffGreyBytes(Image::MAX_SIDE + 1, 1, Bytes(size_t(Image::MAX_SIDE) + 1, 0))).ok);
    EXPECT_FALSE(Decoded(ddsBytes("DXT1", Image::MAX_SIDE * 2, 4, 1, Bytes(size_t(Image::MAX_SIDE) * 4, 0))).ok);
}

TEST(ImageTga, SixteenBitsKeepTheirBytes)
{
    // Two-byte pixels pass through as stored, with no reordering of channels as in the 24-bit and
    // 32-bit cases.
    Decoded decoded(tgaBytes(2, 1, 1, 16, false, {0x12, 0x34}));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGB5A1);
    EXPECT_EQ(decoded.pixels(), (Bytes{0x12, 0x34}));
}

// The name becomes part of the test's name, so it must be unique and consist of letters, digits
// and underscores, as GoogleTest requires.
struct HostileCase {
    const char* name;
    Bytes bytes;
};

class HostilePicture : public ::testing::TestWithParam<HostileCase> {};

// Decoded still releases the image after the failure, so a half-finished decode must also leave
// the object fit to be destroyed.
TEST_P(HostilePicture, FailsCleanly)
{
    Decoded decoded(GetParam().bytes);
    EXPECT_FALSE(decoded.ok);
}

// The number of block bytes is given apart from the size so that a case can supply too few. DXT1
// takes 8 bytes for each 4 x 4 block, so 8 x 8 needs 32.
Bytes ddsDxt1(int width, int height, int levels, size_t blockBytes)
{
    return ddsBytes("DXT1", width, height, levels, Bytes(blockBytes, 0x55));
}

Bytes ktxAtc(int width, int height, size_t levelBytes, uint32_t keyValueLength = 0)
{
    return ktxBytes(0x8C92, width, height, {Bytes(levelBytes, 0)}, keyValueLength);
}

// A 1 x 1 level with one 8-bit channel needs a single byte and gets four here, so a refusal comes
// from the level count and not from missing data.
Bytes manyLevels(int count)
{
    Bytes data = pvr3Bytes(pvr3ChannelFormat("l", {8}), 1, 1, uint32_t(count), Bytes(size_t(count) * 4, 0));
    return data;
}

// Most cases change one fact in a plausible file. DdsBlocksMissing has 24 of the 32 bytes it
// needs; DdsLevelMissing has the first level complete and nothing for the second;
// TgaPlainPixelsMissing has 20 of 64 bytes; Pvr3LevelMissing has the 16 bytes of its 2 x 2 level
// but not the 1 x 1 level after it.
INSTANTIATE_TEST_SUITE_P(
    Headers, HostilePicture,
    ::testing::Values(
        HostileCase{"TgaShorterThanHeader", Bytes(17, 0)},
        HostileCase{"TgaColourMapped", tgaBytes(1, 1, 1, 8, false, {0})},
        HostileCase{"TgaUnknownType", tgaBytes(9, 1, 1, 8, false, {0})},
        HostileCase{"TgaPlainPixelsMissing", tgaBytes(2, 4, 4, 32, false, Bytes(20, 0))},
        HostileCase{"TgaIdentificationBeyondData", [] {
                        Bytes b = tgaBytes(2, 1, 1, 24, false, {1, 2, 3});
                        // The first header byte is the length of the identification field. At 200
                        // it points far beyond this file of 18 header bytes and 3 pixel bytes.
                        b[0] = 200;
                        return b;
                    }()},
        HostileCase{"TgaOddDepth", tgaBytes(2, 1, 1, 15, false, {1, 2})},
        HostileCase{"DdsShorterThanHeader", Bytes{'D', 'D', 'S', ' ', 0, 0}},
        HostileCase{"DdsBlocksMissing", ddsDxt1(8, 8, 1, 24)},
        HostileCase{"DdsLevelMissing", ddsDxt1(8, 8, 2, 32)},
        HostileCase{"DdsTooManyLevels", ddsDxt1(4, 4, 17, 8 * 17)},
        HostileCase{"DdsZeroWidth", ddsDxt1(0, 4, 1, 8)},
        HostileCase{"DdsUnknownFourCC", ddsBytes("ABCD", 4, 4, 1, Bytes(16, 0))},
        HostileCase{"KtxBlocksMissing", ktxAtc(8, 8, 24)},
        HostileCase{"KtxKeyValueBeyondData", ktxAtc(4, 4, 8, 0x7FFFFFF0)},
        HostileCase{"KtxUnknownFormat", ktxBytes(0x1234, 4, 4, {Bytes(8, 0)})},
        HostileCase{"PvrDataLengthBeyondData", pvr2Bytes(0x12, 2, 2, 64, Bytes(16, 0))},
        HostileCase{"PvrLevelShorterThanPicture", pvr2Bytes(0x12, 4, 4, 32, Bytes(32, 0))},
        HostileCase{"PvrMoreThanSixteenLevels", pvr2Bytes(0x16, 1, 1, 17 * 4, Bytes(17 * 4, 0))},
        HostileCase{"PvrUnknownFormatCode", pvr2Bytes(0x99, 2, 2, 16, Bytes(16, 0))},
        HostileCase{"Pvr3MetadataBeyondData", pvr3Bytes(pvr3ChannelFormat("rgba", {8, 8, 8, 8}), 1, 1, 1,
                                                        Bytes(4, 0), 0, 1000)},
        HostileCase{"Pvr3LevelMissing", pvr3Bytes(pvr3ChannelFormat("rgba", {8, 8, 8, 8}), 2, 2, 2, Bytes(16, 0))},
        HostileCase{"Pvr3TooManyLevels", manyLevels(17)},
        HostileCase{"Pvr3NoLevels", pvr3Bytes(pvr3ChannelFormat("rgba", {8, 8, 8, 8}), 1, 1, 0, Bytes(4, 0))},
        HostileCase{"Pvr3BgraWithoutSupport", pvr3Bytes(pvr3ChannelFormat("bgra", {8, 8, 8, 8}), 1, 1, 1, Bytes(4, 0))},
        HostileCase{"Pvr3PvrtcBlocksMissing", pvr3Bytes(2, 8, 8, 1, Bytes(24, 0))},
        HostileCase{"Pvr3EtcBlocksMissing", pvr3Bytes(6, 8, 8, 1, Bytes(24, 0))},
        HostileCase{"PkmBlocksMissing", pkmBytes(8, 8, Bytes(16, 0))},
        HostileCase{"PkmZeroSize", pkmBytes(0, 0, Bytes(8, 0))},
        HostileCase{"Webp", Bytes{'R', 'I', 'F', 'F', 16, 0, 0, 0, 'W', 'E', 'B', 'P', 'V', 'P', '8', ' '}},
        HostileCase{"CorruptGzip", Bytes{0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3, 1, 2, 3}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// --- DDS and KTX (no GL here, so their blocks are decoded)

TEST(ImageDds, Dxt1LevelsAreDecodedBackToBack)
{
    // An 8 x 8 level of four red blocks, then a 4 x 4 level of one blue block.
    Bytes blocks;
    // Read as a little-endian word, 0x00, 0xF8 is 0xF800, pure red in 5-6-5. The zero index bits
    // make all 16 pixels use this first colour. Five bits are widened by a shift, so 31 becomes
    // 248 and not 255.
    for (int i = 0; i < 4; ++i)
        append(blocks, {0x00, 0xF8, 0, 0, 0, 0, 0, 0});
    append(blocks, {0x1F, 0x00, 0, 0, 0, 0, 0, 0});
    Decoded decoded(ddsBytes("DXT1", 8, 8, 2, blocks));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::S3TC);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), 2);
    const engine::MipmapInfo* levels = decoded.image->getMipmaps();
    // Lengths count decoded RGBA bytes, not the 32 compressed ones. The second level must start
    // right after these 256 bytes.
    EXPECT_EQ(levels[0].len, 8 * 8 * 4);
    EXPECT_EQ(levels[1].len, 4 * 4 * 4);
    EXPECT_EQ(levels[1].address, levels[0].address + levels[0].len);
    EXPECT_EQ(Bytes(levels[0].address, levels[0].address + 4), (Bytes{248, 0, 0, 255}));
    EXPECT_EQ(Bytes(levels[1].address, levels[1].address + 4), (Bytes{0, 0, 248, 255}));
}

TEST(ImageKtx, AtcLevelFollowsKeyValueDataAndItsSizeWord)
{
    Bytes block = {0x00, 0x7C, 0, 0, 0, 0, 0, 0};  // 5-5-5 red
    // The last argument puts 8 bytes of key and value data ahead of the level. A reader that took
    // the level to start right after the header would decode the wrong bytes.
    Bytes bytes = ktxBytes(0x8C92, 4, 4, {block}, 8);
    Decoded decoded(bytes);
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::ATITC);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    const Bytes pixels = decoded.pixels();
    ASSERT_EQ(pixels.size(), 4u * 4 * 4);
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{248, 0, 0, 255}));
}

// --- PVR

TEST(ImagePvr, Version2LevelsUntilTheDataLengthIsUsed)
{
    // 4 x 4 RGBA8888: 64 + 16 + 4 bytes.
    Bytes data(84);
    // Each byte holds its own offset, so the first byte of a level tells where it was taken from:
    // the third level must begin with 64 + 16 = 80. The number of levels is not given and follows
    // from using up all 84 bytes.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i);
    Decoded decoded(pvr2Bytes(0x12, 4, 4, 84, data));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::PVR);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), 3);
    const engine::MipmapInfo* levels = decoded.image->getMipmaps();
    EXPECT_EQ(levels[0].len, 64);
    EXPECT_EQ(levels[1].len, 16);
    EXPECT_EQ(levels[2].len, 4);
    EXPECT_EQ(levels[2].address[0], 80);
}

TEST(ImagePvr, Version3PlainPictureAndPremultipliedFlag)
{
    // Two pixels of luminance and alpha fill the four bytes, which are expected back untouched.
    // The final 2 is the flag that marks the colours as already premultiplied.
    Decoded decoded(pvr3Bytes(pvr3ChannelFormat("la", {8, 8}), 2, 1, 1, {1, 2, 3, 4}, 2));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::AI88);
    EXPECT_TRUE(decoded.image->hasPremultipliedAlpha());
    ASSERT_EQ(decoded.image->getNumberOfMipmaps(), 1);
    EXPECT_EQ(Bytes(decoded.image->getMipmaps()[0].address, decoded.image->getMipmaps()[0].address + 4),
              (Bytes{1, 2, 3, 4}));
}

TEST(ImagePvr, PvrtcIsDecodedIntoLevelsOfTheirOwn)
{
    // 8 x 8 at 4 bits: four blocks of opaque red.
    Bytes blocks;
    for (int i = 0; i < 4; ++i) {
        putLittleEndian(blocks, 0, 4);
        // The word holds two colours, each with its opaque bit (15 and 31) and red at 31 (from
        // bits 10 and 26). As both are the same, any blend between them or with the neighbouring
        // blocks is the same red, so the zero modulation word has no effect on the result.
        putLittleEndian(blocks, 0x8000u | 31u << 10 | 0x80000000u | 31u << 26, 4);
    }
    Decoded decoded(pvr3Bytes(2, 8, 8, 1, blocks));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(decoded.image->getDataLen(), 8 * 8 * 4);
    EXPECT_EQ(decoded.pixels(), [] {
        Bytes red;
        for (int i = 0; i < 64; ++i)
            red.insert(red.end(), {255, 0, 0, 255});
        return red;
    }());
}

TEST(ImagePvr, EtcLevelsAreDecodedToRGB888)
{
    // One 4 x 4 block of the colour the PKM test decodes, in a 3 x 2 picture.
    Bytes block;
    // The high word sets both half-block base colours to red 15, widened to 255, with green and
    // blue 0. The zero low word selects the modifier +2 for each pixel, which gives 255 (clamped),
    // 2, 2.
    putBigEndian(block, 0xFF000000u, 4);
    putBigEndian(block, 0, 4);
    Decoded decoded(pvr3Bytes(6, 3, 2, 1, block));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGB888);
    // Of the 16 pixels in the block, the 3 x 2 that belong to the picture are kept, as 18 bytes
    // with no padding between rows.
    EXPECT_EQ(decoded.pixels(), (Bytes{255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2}));
}

// --- PKM

TEST(ImagePkm, EtcBlocksAreDecodedToRGB888)
{
    Bytes block;
    putBigEndian(block, 0xFF000000u, 4);
    putBigEndian(block, 0, 4);
    Decoded decoded(pkmBytes(3, 2, block));
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.image->getFileType(), Image::Format::ETC);
    EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGB888);
    // The width reported is that of the picture, not the 4 to which its block is rounded up.
    EXPECT_EQ(decoded.image->getWidth(), 3);
    EXPECT_EQ(decoded.pixels(), (Bytes{255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2, 255, 2, 2}));
}

// --- Containers

TEST(ImageContainers, GzipAndCczWrappedPicturesDecodeLikeThePictureItself)
{
    PngPicture grey;
    grey.width = 2;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {3, 4};
    const Bytes png = pngBytes(grey);
    const std::string text(png.begin(), png.end());

    const std::vector<uint8_t> gzip = compressed(text);
    Decoded fromGzip(Bytes(gzip.begin(), gzip.end()));
    ASSERT_TRUE(fromGzip.ok);
    EXPECT_EQ(fromGzip.pixels(), (Bytes{3, 4}));

    Bytes ccz = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    // The unpacked size follows the twelve fixed bytes, high byte first, and then comes the zlib
    // stream. After unwrapping, the type reported is that of the picture inside.
    putBigEndian(ccz, png.size(), 4);
    const std::vector<uint8_t> zlib = compressed(text, true);
    ccz.insert(ccz.end(), zlib.begin(), zlib.end());
    Decoded fromCcz(ccz);
    ASSERT_TRUE(fromCcz.ok);
    EXPECT_EQ(fromCcz.image->getFileType(), Image::Format::PNG);
    EXPECT_EQ(fromCcz.pixels(), (Bytes{3, 4}));
}

// --- Raw data and premultiplication

TEST(ImageRaw, CopiesWidthTimesHeightPixelsWhateverTheLength)
{
    const Bytes pixels = {255, 255, 255, 128, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 99};
    Image* image = new Image;
    // The length passed is 1, yet 2 * 2 * 4 = 16 bytes are copied, so callers must supply a buffer
    // that fits the dimensions. The 17th byte, 99, is left out.
    ASSERT_TRUE(image->initWithRawData(pixels.data(), 1, 2, 2, 8, false));
    EXPECT_EQ(image->getDataLen(), 16);
    EXPECT_EQ(image->getRenderFormat(), PixelFormat::RGBA8888);
    // Raw data is stored as given, and this call multiplies it in place: 255 at alpha 128 becomes
    // 128.
    image->premultipliedAlpha();
    EXPECT_TRUE(image->hasPremultipliedAlpha());
    EXPECT_EQ(Bytes(image->getData(), image->getData() + 4), (Bytes{128, 128, 128, 128}));
    image->release();

    Image* empty = new Image;
    EXPECT_FALSE(empty->initWithRawData(pixels.data(), 16, 0, 2, 8, false));
    empty->release();
}

// --- Saving

class ImageSaving : public ::testing::Test {
protected:
    // An opaque 2 x 1 RGBA picture (premultiplying leaves it as it is).
    Image* opaquePicture()
    {
        // The caller takes over the reference and must release it. The pixel array ends with this
        // function, so the image relies on having its own copy.
        auto* image = new Image;
        const Bytes pixels = {10, 20, 30, 255, 40, 50, 60, 255};
        image->initWithRawData(pixels.data(), 8, 2, 1, 8, false);
        return image;
    }

    Bytes readBack(const std::string& path)
    {
        const std::string text = readWholeFile(path);
        return Bytes(text.begin(), text.end());
    }

    // GoogleTest builds a new fixture for each test, so files saved by one test are not seen by
    // another.
    TempFolder folder;
};

TEST_F(ImageSaving, PngKeepsAlphaUnlessAskedForRGB)
{
    Image* image = opaquePicture();
    // The upper-case extension is deliberate: its case must not matter. The second argument asks
    // for alpha to be dropped when true.
    ASSERT_TRUE(image->saveToFile(folder.path("with-alpha.PNG"), false));
    ASSERT_TRUE(image->saveToFile(folder.path("rgb.png"), true));
    image->release();

    Decoded withAlpha(readBack(folder.path("with-alpha.PNG")));
    ASSERT_TRUE(withAlpha.ok);
    EXPECT_EQ(withAlpha.image->getRenderFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(withAlpha.pixels(), (Bytes{10, 20, 30, 255, 40, 50, 60, 255}));

    Decoded rgb(readBack(folder.path("rgb.png")));
    ASSERT_TRUE(rgb.ok);
    EXPECT_EQ(rgb.image->getRenderFormat(), PixelFormat::RGB888);
    EXPECT_EQ(rgb.pixels(), (Bytes{10, 20, 30, 40, 50, 60}));
}

TEST_F(ImageSaving, JpegByEitherExtension)
{
    // JPEG has no alpha channel, so both values of the RGB argument end in RGB888. The pixels are
    // not compared because the format is lossy.
    Image* image = opaquePicture();
    ASSERT_TRUE(image->saveToFile(folder.path("a.jpg"), false));
    ASSERT_TRUE(image->saveToFile(folder.path("b.JPEG"), true));
    image->release();
    for (const char* name : {"a.jpg", "b.JPEG"}) {
        Decoded decoded(readBack(folder.path(name)));
        ASSERT_TRUE(decoded.ok) << name;
        EXPECT_EQ(decoded.image->getFileType(), Image::Format::JPG);
        EXPECT_EQ(decoded.image->getRenderFormat(), PixelFormat::RGB888);
        EXPECT_EQ(decoded.image->getWidth(), 2);
    }
}

TEST_F(ImageSaving, OtherExtensionsFormatsAndFoldersFail)
{
    Image* image = opaquePicture();
    EXPECT_FALSE(image->saveToFile(folder.path("a.bmp"), false));
    EXPECT_FALSE(image->saveToFile(folder.path("no-extension"), false));
    // Saving does not create the folder named in the path, so this fails although the extension is
    // a supported one.
    EXPECT_FALSE(image->saveToFile(folder.path("missing/a.png"), false));
    image->release();

    PngPicture grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {1};
    Decoded decoded(pngBytes(grey));
    ASSERT_TRUE(decoded.ok);
    // The extension is fine here; the I8 pixel format is what saving refuses.
    EXPECT_FALSE(decoded.image->saveToFile(folder.path("grey.png"), false));
}

TEST_F(ImageSaving, FilesAreFoundThroughTheirFullPath)
{
    PngPicture grey;
    grey.colorType = PNG_COLOR_TYPE_GRAY;
    grey.rows = {42};
    const Bytes png = pngBytes(grey);
    const std::string path = folder.write("pictures/one.png", std::string(png.begin(), png.end()));

    Image* image = new Image;
    // Loading by path must go through the same decoding as data in memory, and the image remembers
    // the path it was given.
    ASSERT_TRUE(image->initWithImageFile(path));
    EXPECT_EQ(image->getFilePath(), path);
    EXPECT_EQ(image->getData()[0], 42);
    image->release();

    Image* missing = new Image;
    // A file that does not exist is reported through the return value, and the image must still be
    // released.
    EXPECT_FALSE(missing->initWithImageFileThreadSafe(folder.path("none.png")));
    missing->release();
}

}  // namespace

/*
 * Checks encodeBmp from both ends: the bytes it makes are read back through the installer's
 * readBmp, and sizes it cannot encode must give an empty result.
 */
#include "installer/skin/BmpReader.h"
#include "tools/bmpmaker/BmpWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BmpWriterTest, TheSkinsReaderGivesBackThePixelsTopRowFirst)
{
    // 3 x 2: an odd width, a half-transparent and a clear pixel.
    const std::vector<uint8_t> rgba = {
        255, 0,   0,   255, 0,  255, 0,  255, 0, 0,  255, 255,  // top: red, green, blue
        10,  20,  30,  128, 40, 50,  60, 0,   1, 2,  3,   255,  // bottom
    };
    const std::vector<uint8_t> bytes = encodeBmp(3, 2, rgba);
    // The 14-byte file header, the 40-byte info header and 24 pixel bytes make 78; rows of
    // four-byte pixels need no padding.
    ASSERT_EQ(bytes.size(), 14u + 40u + 3u * 2u * 4u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    BmpPixels read;
    ASSERT_TRUE(readBmp(bytes.data(), bytes.size(), read));
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.bitsPerPixel, 32);
    std::vector<uint8_t> expected;
    // Input is RGBA and the reader gives BGRA, so red and blue change places.
    for (size_t i = 0; i < rgba.size(); i += 4)
        expected.insert(expected.end(), {rgba[i + 2], rgba[i + 1], rgba[i], rgba[i + 3]});
    EXPECT_EQ(read.bgra, expected);
}

TEST(BmpWriterTest, SizesThatDoNotMatchThePixelsGiveNothing)
{
    // 2 x 2 needs 16 bytes, so 12 and 20 are refused; 0 bytes does match 0 x 1, which fails for
    // its size alone.
    const struct {
        int width;
        int height;
        size_t bytes;
    } cases[] = {{0, 1, 0}, {1, 0, 0}, {-1, 1, 4}, {2, 2, 12}, {2, 2, 20}};
    for (const auto& c : cases)
        EXPECT_TRUE(encodeBmp(c.width, c.height, std::vector<uint8_t>(c.bytes, 7)).empty())
            << c.width << " x " << c.height << ", " << c.bytes;
}

}  // namespace

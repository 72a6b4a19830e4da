/*
 * Packs small synthetic pictures and checks the sheet that comes out: the trimming, the placement,
 * the refusals and the property list text. The frame helper builds a picture with one opaque block
 * in a known grey, so the expected trim rectangle is the block itself and a pixel's value tells
 * which frame it came from. Each test packs into a sheet of its own.
 */
#include "tools/sheetpacker/SheetPacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A picture of the size, transparent except an opaque block whose pixels
// hold `value`.
SheetFrameSource frame(const std::string& name, int width, int height, int blockX, int blockY, int blockWidth,
                       int blockHeight, uint8_t value)
{
    // The block must lie within the picture, as the loops write without a bounds check. A block of
    // size 0 leaves the picture wholly transparent.
    SheetFrameSource source;
    source.name = name;
    source.picture.width = width;
    source.picture.height = height;
    source.picture.rgba.assign(size_t(width * height * 4), 0);
    for (int y = blockY; y < blockY + blockHeight; ++y) {
        for (int x = blockX; x < blockX + blockWidth; ++x) {
            uint8_t* pixel = &source.picture.rgba[size_t(y * width + x) * 4];
            pixel[0] = pixel[1] = pixel[2] = value;
            pixel[3] = 255;
        }
    }
    return source;
}

// Gives a pointer into the sheet's own frames, valid only while they stay unchanged, or null for
// an unknown name.
const SheetFrame* find(const Sheet& sheet, const std::string& name)
{
    for (const SheetFrame& frame : sheet.frames) {
        if (frame.name == name)
            return &frame;
    }
    return nullptr;
}

TEST(SheetPacker, TrimsAndPlacesEveryFrameWithoutOverlap)
{
    // The three cover different trims: b.png loses a margin on all sides, a.png is opaque
    // throughout and loses nothing, and c.png shrinks from 30 x 30 to its last column, 1 x 30.
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(packSheet({frame("b.png", 20, 10, 4, 2, 6, 5, 100), frame("a.png", 8, 8, 0, 0, 8, 8, 50),
                           frame("c.png", 30, 30, 29, 0, 1, 30, 200)},
                          2, sheet, error))
        << error;
    ASSERT_EQ(sheet.frames.size(), 3u);
    // a.png was passed second but comes first, so the frames are not in the order given.
    EXPECT_EQ(sheet.frames[0].name, "a.png");

    const SheetFrame* b = find(sheet, "b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(b->height, 5);
    EXPECT_EQ(b->trimX, 4);
    EXPECT_EQ(b->trimY, 2);
    EXPECT_EQ(b->sourceWidth, 20);
    EXPECT_EQ(b->sourceHeight, 10);
    // Trimmed centre (7, 4.5) against the picture's centre (10, 5); y upwards.
    EXPECT_DOUBLE_EQ(b->offsetX(), -3.0);
    EXPECT_DOUBLE_EQ(b->offsetY(), 0.5);

    // Each frame's pixels are where its rectangle says, padding apart.
    for (const SheetFrame& f : sheet.frames) {
        // The greys given to the three frames above; a wrong position or a wrong crop would read
        // another value or a transparent pixel.
        const uint8_t value = f.name == "a.png" ? 50 : f.name == "b.png" ? 100 : 200;
        for (int y = f.y; y < f.y + f.height; ++y) {
            for (int x = f.x; x < f.x + f.width; ++x) {
                const uint8_t* pixel = &sheet.picture.rgba[size_t(y * sheet.picture.width + x) * 4];
                ASSERT_EQ(pixel[0], value) << f.name;
                ASSERT_EQ(pixel[3], 255) << f.name;
            }
        }
        for (const SheetFrame& other : sheet.frames) {
            if (&other == &f)
                continue;
            // A gap of the padding, 2 pixels, along one axis is enough. With f at x 0 and width 8,
            // a neighbour to its right must start at x 10 or later, unless the two are clear of
            // each other vertically.
            const bool apart = f.x + f.width + 2 <= other.x || other.x + other.width + 2 <= f.x ||
                               f.y + f.height + 2 <= other.y || other.y + other.height + 2 <= f.y;
            EXPECT_TRUE(apart) << f.name << " and " << other.name;
        }
        EXPECT_LE(f.x + f.width, sheet.picture.width);
        EXPECT_LE(f.y + f.height, sheet.picture.height);
    }
}

TEST(SheetPacker, AFullyTransparentFrameKeepsOnePixel)
{
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(packSheet({frame("empty.png", 10, 6, 0, 0, 0, 0, 0)}, 2, sheet, error)) << error;
    ASSERT_EQ(sheet.frames.size(), 1u);
    // With no opaque pixel there is nothing to trim to; the frame shrinks to 1 x 1 rather than to
    // an empty rectangle, and still reports its original width.
    EXPECT_EQ(sheet.frames[0].width, 1);
    EXPECT_EQ(sheet.frames[0].height, 1);
    EXPECT_EQ(sheet.frames[0].sourceWidth, 10);
}

TEST(SheetPacker, Refusals)
{
    Sheet sheet;
    std::string error;
    // Frames are looked up by name, so a repeated name is refused even when the pictures are the
    // same, and the error names it.
    EXPECT_FALSE(packSheet({frame("a.png", 4, 4, 0, 0, 4, 4, 1), frame("a.png", 4, 4, 0, 0, 4, 4, 1)}, 2, sheet, error));
    EXPECT_NE(error.find("a.png"), std::string::npos);
    SheetFrameSource damaged = frame("d.png", 4, 4, 0, 0, 4, 4, 1);
    // A 4 x 4 picture needs 64 bytes; 10 do not match its stated size.
    damaged.picture.rgba.resize(10);
    EXPECT_FALSE(packSheet({damaged}, 2, sheet, error));
    // The frame is opaque over its full width of 5000, so trimming cannot make it fit.
    EXPECT_FALSE(packSheet({frame("huge.png", 5000, 1, 0, 0, 5000, 1, 1)}, 2, sheet, error));
}

TEST(SheetPacker, PropertyListInTheSpriteFrameForm)
{
    Sheet sheet;
    std::string error;
    ASSERT_TRUE(packSheet({frame("b.png", 20, 10, 4, 2, 6, 5, 100)}, 2, sheet, error)) << error;
    const std::string plist = sheetPropertyList(sheet, "image.png");
    // The fragments include the line break and indentation between key and value, so a change of
    // layout fails here too. The numbers follow from the trim: the 6 x 5 block at (4, 2) of a 20 x
    // 10 picture has its centre 3 left of and 0.5 above the picture's. The sheet is 16 wide for a
    // frame of 6, so its size is not simply the frame's.
    const char* expected[] = {
        "<key>frames</key>",
        "<key>b.png</key>",
        "<key>frame</key>\n                <string>{{0,0},{6,5}}</string>",
        "<key>offset</key>\n                <string>{-3,0.5}</string>",
        "<key>rotated</key>\n                <false/>",
        "<key>sourceColorRect</key>\n                <string>{{4,2},{6,5}}</string>",
        "<key>sourceSize</key>\n                <string>{20,10}</string>",
        "<key>format</key>\n            <integer>2</integer>",
        "<key>textureFileName</key>\n            <string>image.png</string>",
        "<key>size</key>\n            <string>{16,5}</string>",
    };
    for (const char* text : expected)
        EXPECT_NE(plist.find(text), std::string::npos) << text << "\nin\n" << plist;
}

}  // namespace

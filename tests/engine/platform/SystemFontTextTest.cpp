/*
 * Draws text with system fonts and judges the result by measured sizes and by where ink lies in
 * the bitmap, so no stored pictures are needed. The fixture holds one BitmapDC with a known font;
 * its tests compare drawText with sizeWithText, and Ink finds the edges of what was drawn. The
 * last tests go through Device instead, checking the RGBA pixels made from a font definition and
 * the screen's dots per inch.
 */
#include "engine/core/FontDefinition.h"
#include "engine/platform/BitmapDC.h"
#include "engine/platform/Device.h"

#include "support/PrivateXServer.h"
#include "support/ReleaseFontConfiguration.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using engine::BitmapDC;
using engine::Device;
using engine::Size;
using Align = Device::TextAlign;

// A solid block has clear edges, so its position can be measured almost to the pixel, unlike that
// of a letter.
constexpr const char* kFullBlock = "\u2588";
constexpr const char* kDejaVuMonoFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Where ink lies in the bitmap: the first and last rows and columns with
// coverage, and the left-most inked column of a band of rows.
struct Ink {
    explicit Ink(const BitmapDC& dc) : dc(dc) {}

    // The bitmap has one coverage value per pixel, row after row without padding. The coordinates
    // are not checked, so callers must stay inside the bitmap.
    bool at(int x, int y) const { return dc.getBitmap()[y * dc.getBitmapWidth() + x] > 0; }
    int firstRow() const
    {
        for (int y = 0; y < dc.getBitmapHeight(); ++y)
            for (int x = 0; x < dc.getBitmapWidth(); ++x)
                if (at(x, y))
                    return y;
        return -1;
    }
    // Searches column by column, so the first hit is the left-most ink of any row in the band. The
    // band excludes toRow, and -1 means it holds no ink.
    int firstColumn(int fromRow, int toRow) const
    {
        for (int x = 0; x < dc.getBitmapWidth(); ++x)
            for (int y = fromRow; y < toRow; ++y)
                if (at(x, y))
                    return x;
        return -1;
    }
    int lastColumn(int fromRow, int toRow) const
    {
        for (int x = dc.getBitmapWidth() - 1; x >= 0; --x)
            for (int y = fromRow; y < toRow; ++y)
                if (at(x, y))
                    return x;
        return -1;
    }

    // A reference, so an Ink kept across several draws reads the newest bitmap. The line alignment
    // test relies on this.
    const BitmapDC& dc;
};

class SystemFontText : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dc.setFont("DejaVu Sans", 20)); }

    // A width limit of 0 means no wrapping, so this is the width of the text on one line.
    int width(const char32_t* text) { return int(dc.sizeWithText(text, 0).width); }
    int lineHeight() { return int(dc.sizeWithText(U"x", 0).height); }

    BitmapDC dc;
};

TEST_F(SystemFontText, ZeroBoxTakesTheSizeOfTheText)
{
    // The box goes in without a size and comes back holding the size of the text.
    Size box;
    EXPECT_GT(dc.drawText("Hello", box, Align::TOP_LEFT), 0);
    const Size needed = dc.sizeWithText(U"Hello", 0);
    EXPECT_EQ(box.width, needed.width);
    EXPECT_EQ(box.height, needed.height);
    EXPECT_EQ(dc.getBitmapWidth(), int(needed.width));
    EXPECT_EQ(dc.getBitmapHeight(), int(needed.height));
    EXPECT_GT(Ink(dc).firstRow(), -1);
}

TEST_F(SystemFontText, LowBoxClipsTheText)
{
    Size box(100, 20);
    const int height = dc.drawText("one\ntwo", box, Align::TOP_LEFT);
    // The returned height is that of the whole text, both lines, although the bitmap keeps only
    // the 20 rows of the box.
    EXPECT_EQ(height, 2 * lineHeight());
    EXPECT_EQ(dc.getBitmapHeight(), 20);
    EXPECT_EQ(dc.getBitmapWidth(), 100);
}

TEST_F(SystemFontText, VerticalAlignmentMovesTheTextDown)
{
    Size top(100, 100);
    dc.drawText(kFullBlock, top, Align::TOP_LEFT);
    // The row where ink starts when the text sits at the top. It includes the gap above the glyph,
    // so the checks below measure only the shift.
    const int topRow = Ink(dc).firstRow();
    Size centred(100, 100);
    dc.drawText(kFullBlock, centred, Align::LEFT);
    // LEFT names no vertical side and centres the text. With a line height of 24 the shift is (100
    // - 24) / 2 = 38 rows, and 76 at the bottom.
    EXPECT_EQ(Ink(dc).firstRow(), topRow + (100 - lineHeight()) / 2);
    Size bottom(100, 100);
    dc.drawText(kFullBlock, bottom, Align::BOTTOM_LEFT);
    EXPECT_EQ(Ink(dc).firstRow(), topRow + 100 - lineHeight());
}

TEST_F(SystemFontText, LinesAreAlignedInsideTheTextThenTheBox)
{
    const int block = width(U"\u2588");
    const int lineH = lineHeight();
    Size box(200, 0);
    dc.drawText("\u2588\n\u2588\u2588\u2588", box, Align::TOP_RIGHT);
    Ink ink(dc);
    // The text is three blocks wide. With blocks of 12 pixels, the short line starts at 200 - 12 =
    // 188 and the long one at 200 - 36 = 164. One pixel of slack allows for softened edges.
    EXPECT_NEAR(ink.firstColumn(0, lineH), 200 - block, 1);
    EXPECT_NEAR(ink.firstColumn(lineH, 2 * lineH), 200 - 3 * block, 1);

    // Set anew before each draw, since drawText can write a size back into the box.
    box = Size(200, 0);
    dc.drawText("\u2588\n\u2588\u2588\u2588", box, Align::TOP);
    // With blocks of 12 pixels the text starts at (200 - 36) / 2 = 82, and the short line one
    // block further in, at 94.
    const int left = (200 - 3 * block) / 2;
    EXPECT_NEAR(ink.firstColumn(0, lineH), left + block, 1);
    EXPECT_NEAR(ink.firstColumn(lineH, 2 * lineH), left, 1);

    box = Size(200, 0);
    dc.drawText("\u2588\n\u2588\u2588\u2588", box, Align::TOP_LEFT);
    EXPECT_NEAR(ink.firstColumn(0, lineH), 0, 1);
    EXPECT_NEAR(ink.lastColumn(0, lineH), block - 1, 1);
}

TEST_F(SystemFontText, LinesWrapBetweenWordsAndAroundCJK)
{
    const int word = width(U"aaa");
    const int line = lineHeight();
    // Room for one word and two pixels more, so the second word moves down. The space at the break
    // does not count: the width stays that of one word.
    EXPECT_EQ(dc.sizeWithText(U"aaa aaa", word + 2).height, 2 * line);
    EXPECT_EQ(dc.sizeWithText(U"aaa aaa", word + 2).width, word);
    EXPECT_EQ(dc.sizeWithText(U"aaa aaa", 0).height, line);
    // A word wider than the box keeps its line and widens the text.
    EXPECT_EQ(dc.sizeWithText(U"aaa", 5).width, word);
    // CJK characters break anywhere.
    const int character = width(U"\u4e2d");
    EXPECT_GT(character, 0);
    // Two of the three characters fit in the first line; the third wraps though there is no space
    // to break at.
    EXPECT_EQ(dc.sizeWithText(U"\u4e2d\u6587\u5b57", 2 * character).height, 2 * line);
}

TEST_F(SystemFontText, CJKTextRendersThroughAFontThatHasIt)
{
    Size box;
    // DejaVu Sans has no CJK ideographs, so this text depends on another font being found for it.
    ASSERT_GT(dc.drawText("\u4e2d\u6587", box, Align::TOP_LEFT), 0);
    EXPECT_GT(Ink(dc).firstRow(), -1);
}

TEST_F(SystemFontText, AmpersandIsDrawnAsItself)
{
    // If the ampersand were taken as a shortcut mark, as some text calls do, it would vanish and
    // the width would be that of "ab".
    EXPECT_EQ(width(U"a&b"), width(U"a") + width(U"&") + width(U"b"));
    EXPECT_GT(width(U"&"), 0);
}

TEST_F(SystemFontText, FontFromAFileInASubFolder)
{
    // A monospaced face under a name of its own: only a font loaded from
    // that file gives narrow and wide letters the same width (the default
    // font does not).
    TempFolder folder;
    std::filesystem::create_directories(folder.path("fonts"));
    std::filesystem::copy_file(kDejaVuMonoFile, folder.path("fonts/Custom.ttf"));
    // The starting font must be proportional, or equal widths later would not show that the file
    // was loaded.
    ASSERT_NE(width(U"iiii"), width(U"MMMM"));
    ASSERT_TRUE(dc.setFont(folder.path("fonts/Custom.ttf"), 20));
    const int narrow = width(U"iiii");
    EXPECT_EQ(narrow, width(U"MMMM"));
    // A different size of the same font measures differently.
    ASSERT_TRUE(dc.setFont(folder.path("fonts/Custom.ttf"), 40));
    EXPECT_GT(width(U"iiii"), narrow);
    EXPECT_EQ(width(U"iiii"), width(U"MMMM"));
}

TEST_F(SystemFontText, FacesAreInUseOnlyUnderTheirOwnFamily)
{
    // Case does not matter in a family name, but a name that merely resembles a known family must
    // not count as found.
    const struct {
        const char* face;
        bool inUse;
    } cases[] = {{"DejaVu Sans Mono", true}, {"dejavu serif", true}, {"No Such Face", false}, {"Arial Unicode X", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(dc.setFont(c.face, 20), c.inUse) << c.face;
        // Text is drawn all the same, in the default font when the face is
        // not there.
        EXPECT_GT(width(U"Hello"), 0) << c.face;
    }
    // A face that is not found must not spoil the next request: the monospaced one is then set and
    // measures as such.
    EXPECT_FALSE(dc.setFont("No Such Face", 20));
    ASSERT_TRUE(dc.setFont("DejaVu Sans Mono", 20));
    EXPECT_EQ(width(U"iiii"), width(U"MMMM"));
}

TEST(DeviceText, FillColourWithTheCoverageTimesAlpha)
{
    engine::FontDefinition definition;
    definition.fontName = "DejaVu Sans";
    definition.fontSize = 40;
    definition.fontFillColor = engine::Color3B(255, 0, 0);
    definition.fontAlpha = 128;
    int width = 0;
    int height = 0;
    // Starts as true, so the false expected below must have been written by the call.
    bool premultiplied = true;
    const engine::Data pixels =
        Device::getTextureDataForText(kFullBlock, definition, Align::TOP_LEFT, width, height, premultiplied);
    ASSERT_FALSE(pixels.isNull());
    EXPECT_FALSE(premultiplied);
    ASSERT_EQ(pixels.getSize(), ptrdiff_t(width) * height * 4);
    int fullyCovered = 0;
    for (ptrdiff_t i = 0; i < pixels.getSize(); i += 4) {
        const unsigned char* p = pixels.getBytes() + i;
        // Each pixel carries the full colour, even where there is no ink; coverage shows in the
        // alpha alone. That is what not premultiplied means here.
        ASSERT_EQ(p[0], 255);
        ASSERT_EQ(p[1], 0);
        ASSERT_EQ(p[2], 0);
        ASSERT_LE(p[3], 128);
        // Full coverage gives the alpha of the definition, 128, and softened edges less. At least
        // one pixel must reach it.
        fullyCovered += p[3] == 128;
    }
    EXPECT_GT(fullyCovered, 0);
}

TEST(DeviceText, BoxOfTheDefinitionAndEmptyText)
{
    engine::FontDefinition definition;
    definition.fontName = "DejaVu Sans";
    definition.fontSize = 12;
    definition.dimensions = Size(64.7f, 30.2f);
    int width = 0;
    int height = 0;
    bool premultiplied = false;
    EXPECT_FALSE(Device::getTextureDataForText("x", definition, Align::CENTER, width, height, premultiplied).isNull());
    // Fractions of the box are cut off, not rounded: 64.7 becomes 64, not 65.
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 30);
    // Empty text gives no data, even though the definition asks for a box with a size.
    EXPECT_TRUE(Device::getTextureDataForText("", definition, Align::CENTER, width, height, premultiplied).isNull());
}

TEST(DeviceScreen, DotsPerInchOfTheScreen)
{
    // A screen 1500 pixels wide at 150 dots per inch: 254 millimetres.
    PrivateXServer server("1500x1000x24", {"-dpi", "150"});
    ASSERT_TRUE(server.running());
    // Turned back, 1500 / (254 / 25.4) is exactly 150, as the width is a whole number of
    // millimetres.
    EXPECT_EQ(Device::getDPI(), 150);
}

}  // namespace

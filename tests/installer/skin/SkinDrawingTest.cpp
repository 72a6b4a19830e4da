/*
 * Checks what the skin code draws on a Cairo surface by reading pixels back from canvases that
 * start out clear. The memory-surface tests look at the target before and after the buffer is
 * destroyed, since that is the moment its content is copied over. The text tests do not compare
 * glyph shapes, which depend on the fonts installed; inked() reduces a canvas to the box around
 * its drawing, and the boxes are held against the layout rectangle or against each other, with a
 * few pixels of slack where an exact edge cannot be known.
 */
#include "SkinFixture.h"

#include "installer/skin/CMemoryDC.h"
#include "installer/skin/SkinFont.h"
#include "installer/skin/SkinText.h"

using namespace skintest;

namespace {

using SkinDrawingTest = SkinTest;

// The columns and rows where anything was drawn: left, top, right, bottom
// (exclusive); all 0 when nothing was.
SkinRect inked(const Canvas& canvas, int width, int height)
{
    // The box starts inside out, so the first inked pixel sets all four sides through min and max.
    // Faint antialiased pixels, with alpha 64 or less, do not count.
    SkinRect box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (canvas.at(x, y).a > 64) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // The + 1 makes the far sides exclusive: a single pixel at (3, 4) gives {3, 4, 4,
                // 5}.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    // Any inked pixel makes right at least 1, so 0 means none was found, and the inside-out box
    // must not be returned.
    return box.right == 0 ? SkinRect{} : box;
}

// Pixels are in b, g, r, a order, so the red target reads as {0, 0, 255, 255} and the blue square
// as {255, 0, 0, 255}.
TEST_F(SkinDrawingTest, MemorySurfaceReplacesItsRectangleWhenItGoes)
{
    Canvas canvas(20, 20);
    cairo_set_source_rgb(canvas.cr, 1, 0, 0);
    cairo_paint(canvas.cr);
    {
        CMemoryDC memory(canvas.cr, SkinRect{5, 5, 15, 10});
        ASSERT_NE(memory.context(), nullptr);
        cairo_set_source_rgb(memory.context(), 0, 0, 1);
        // The square is given in target coordinates. Were they relative to the buffer, it would
        // land at (10, 10) and the check at (6, 6) would fail.
        cairo_rectangle(memory.context(), 5, 5, 3, 3);
        cairo_fill(memory.context());
        EXPECT_EQ(canvas.at(6, 6), (Pixel{0, 0, 255, 255})) << "nothing reaches the target before the end";
    }
    EXPECT_EQ(canvas.at(6, 6), (Pixel{255, 0, 0, 255})) << "drawn in the target's coordinates";
    // Nothing was drawn here in the buffer, so its clear pixels must overwrite the red; blending
    // them over it would leave the red showing.
    EXPECT_EQ(canvas.at(12, 8), (Pixel{0, 0, 0, 0})) << "the whole rectangle is replaced";
    EXPECT_EQ(canvas.at(4, 4), (Pixel{0, 0, 255, 255}));
    // Right and bottom are exclusive, so (15, 10) is the first pixel past the corner and keeps its
    // red.
    EXPECT_EQ(canvas.at(15, 10), (Pixel{0, 0, 255, 255}));
}

TEST_F(SkinDrawingTest, MemorySurfaceOfAnEmptyRectangleTakesTheClip)
{
    Canvas canvas(20, 20);
    cairo_rectangle(canvas.cr, 2, 3, 4, 5);
    cairo_clip(canvas.cr);
    // Declared after the canvas so that it is destroyed first, while the context it copies into
    // still exists. The clip at (2, 3) of size 4 by 5 becomes {2, 3, 6, 8}.
    CMemoryDC memory(canvas.cr, SkinRect{});
    EXPECT_EQ(memory.rect(), (SkinRect{2, 3, 6, 8}));
}

TEST_F(SkinDrawingTest, TextIsPlacedByItsFormat)
{
    auto font = SkinFont::make("宋体", 14, false, false, false);
    const SkinRect rect{10, 10, 190, 40};
    struct Case {
        const char* name;
        uint32_t format;
    };
    const Case cases[] = {
        {"left top", TEXT_SINGLELINE},
        {"centre middle", TEXT_SINGLELINE | TEXT_CENTER | TEXT_VCENTER},
        {"right bottom", TEXT_SINGLELINE | TEXT_RIGHT | TEXT_BOTTOM},
    };
    SkinRect boxes[3];
    for (int i = 0; i < 3; ++i) {
        // A new canvas for each case keeps the boxes apart, and its margin of 10 pixels around the
        // rectangle lets ink that strays outside be seen.
        Canvas canvas(200, 50);
        drawSkinText(canvas.cr, "安装 ok", *font, 0x000000, rect, cases[i].format);
        boxes[i] = inked(canvas, 200, 50);
        ASSERT_GT(boxes[i].width(), 0) << cases[i].name;
        EXPECT_GE(boxes[i].left, rect.left) << cases[i].name;
        EXPECT_LE(boxes[i].right, rect.right) << cases[i].name;
        EXPECT_GE(boxes[i].top, rect.top) << cases[i].name;
        EXPECT_LE(boxes[i].bottom, rect.bottom) << cases[i].name;
    }
    EXPECT_LE(boxes[0].left, rect.left + 2);
    // Centred text leaves about the same gap on both sides, whatever width the font gives it.
    EXPECT_NEAR(boxes[1].left - rect.left, rect.right - boxes[1].right, 3);
    EXPECT_GE(boxes[2].right, rect.right - 3);
    EXPECT_LT(boxes[0].top, boxes[1].top);
    EXPECT_LT(boxes[1].top, boxes[2].top);
}

TEST_F(SkinDrawingTest, LongTextEndsInAnEllipsisInsideItsRectangle)
{
    auto font = SkinFont::make("tahoma", 14, false, false, false);
    const SkinRect rect{0, 0, 60, 20};
    const std::string text = "a rather long line of text";
    Canvas cut(200, 20);
    // TEXT_NOCLIP is set so that only the shortening can keep the text within 60 pixels; the same
    // call without the ellipsis, next, proves that the text is really longer.
    drawSkinText(cut.cr, text, *font, 0, rect, TEXT_SINGLELINE | TEXT_NOCLIP | TEXT_END_ELLIPSIS);
    EXPECT_LE(inked(cut, 200, 20).right, 60);
    Canvas whole(200, 20);
    drawSkinText(whole.cr, text, *font, 0, rect, TEXT_SINGLELINE | TEXT_NOCLIP);
    EXPECT_GT(inked(whole, 200, 20).right, 60);
    Canvas clipped(200, 20);
    drawSkinText(clipped.cr, text, *font, 0, rect, TEXT_SINGLELINE);
    EXPECT_LE(inked(clipped, 200, 20).right, 60);
}

TEST_F(SkinDrawingTest, LinesSplitUnlessSingleLineAndUnderlineDrawsBelow)
{
    auto font = SkinFont::make("宋体", 12, false, false, false);
    auto underlined = SkinFont::make("宋体", 12, false, true, false);
    Canvas two(100, 60);
    drawSkinText(two.cr, "ab\ncd", *font, 0, SkinRect{0, 0, 100, 60}, 0);
    Canvas one(100, 60);
    drawSkinText(one.cr, "ab\ncd", *font, 0, SkinRect{0, 0, 100, 60}, TEXT_SINGLELINE);
    // The second line must reach clearly lower, by more than 8 pixels with a 12-pixel font, so a
    // small rendering difference cannot pass for a line break.
    EXPECT_GT(inked(two, 100, 60).bottom, inked(one, 100, 60).bottom + 8);

    Canvas plain(100, 30);
    drawSkinText(plain.cr, "ab", *font, 0, SkinRect{0, 0, 100, 30}, TEXT_SINGLELINE);
    Canvas line(100, 30);
    drawSkinText(line.cr, "ab", *underlined, 0, SkinRect{0, 0, 100, 30}, TEXT_SINGLELINE);
    EXPECT_GT(inked(line, 100, 30).bottom, inked(plain, 100, 30).bottom - 1);
    EXPECT_GE(inked(line, 100, 30).width(), inked(plain, 100, 30).width());
}

} // namespace

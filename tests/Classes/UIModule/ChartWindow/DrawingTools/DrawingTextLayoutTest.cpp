// The text tools' sizes as plain arithmetic: the text size by width, where
// lines wrap and the box around the text.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTextLayout.h"

#include <gtest/gtest.h>

using namespace DrawingTextLayout;

// Compares fontSize, wrapWidth and boxSize with results worked out by hand, without a scene or a
// view. Widths and results are in the same units, and the scale is passed in with the call.
TEST(DrawingTextLayoutTest, TheTextSizeIsFourteenPointsTimesTheWidth)
{
    struct Case {
        float width;
        float scale;
        float size;
    };
    const Case cases[] = {{1, 1, 14}, {2, 1, 28}, {3, 1, 42}, {3, 1.5f, 63}, {1, 2, 28}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(fontSize(c.width, c.scale), c.size) << c.width << " at " << c.scale;
}

TEST(DrawingTextLayoutTest, OnlyAWiderTextWrapsAndANoteIsAlwaysFixedToItsWidth)
{
    struct Case {
        Kind kind;
        float measure;
        float scale;
        float wrap;
    };
    // The limit is 360 times the scale, and 0 means no wrapping. At 1.5 it is 540, so a text of
    // 530 gets 0 and one of 600 gets 540, while a note of 200 is fixed to its own 200.
    const Case cases[] = {
        {kText, 200, 1, 0},       {kText, 360, 1, 0},       {kText, 361, 1, 360},
        {kText, 600, 1.5f, 540},  {kText, 530, 1.5f, 0},    {kNote, 200, 1, 200},
        {kNote, 800, 1, 360},     {kNote, 800, 2, 720},     {kNote, 0, 1, 0},
        {kPriceLabel, 900, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(wrapWidth(c.kind, c.measure, c.scale), c.wrap)
            << int(c.kind) << " measuring " << c.measure << " at " << c.scale;
}

TEST(DrawingTextLayoutTest, TheBoxIsTheTextPlusItsMargin)
{
    const engine::Size label(100, 20);
    EXPECT_EQ(boxSize(kText, label, 1), engine::Size(110, 26));
    // At scale 2 the note's margin of 10 by 6 doubles to 20 by 12.
    EXPECT_EQ(boxSize(kNote, label, 2), engine::Size(120, 32));
    EXPECT_EQ(boxSize(kPriceLabel, label, 2), engine::Size(110, 26)) << "the price label's margin is not scaled";
}

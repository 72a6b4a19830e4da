/*
 * Checks how skin texts become colours and six-number positions, and which rectangle a position
 * takes in a window of a given size. Tables pair inputs with exact results, including empty or
 * overlong texts and numbers that would overflow an int. The placing tests build their positions
 * by hand, so they do not depend on the parsing.
 */
#include "installer/skin/SkinValues.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(SkinValuesTest, ColoursKeepRedInTheLowByte)
{
    // The digits are read as one hexadecimal number, with or without the #, so the last pair is
    // red: 5ba900 has blue 5B, green A9 and red 00.
    for (const char* text : {"#5ba900", "5ba900"}) {
        const SkinColor color = readSkinColor(text);
        EXPECT_EQ(color, 0x005BA900u) << text;
        EXPECT_EQ(color & 0xFF, 0x00u) << "red";
        EXPECT_EQ(color >> 8 & 0xFF, 0xA9u) << "green";
        EXPECT_EQ(color >> 16 & 0xFF, 0x5Bu) << "blue";
    }
    EXPECT_EQ(readSkinColor("#0000ff"), 0xFFu);
    EXPECT_EQ(readSkinColor(""), 0u);
    EXPECT_EQ(readSkinColor("zz"), 0u);
}

TEST(SkinValuesTest, PositionsReadSixNumbersAndMissingOnesAreZero)
{
    struct Case {
        const char* text;
        SkinPos expected;
    };
    // Commas and semicolons both separate, an empty field is zero but keeps its place ("2,,4" puts
    // 4 in x), and a seventh number is ignored.
    const Case cases[] = {
        {"0,0,570,20,16,16", {0, 0, 570, 20, 16, 16}},
        {"3,0,20,10", {3, 0, 20, 10, 0, 0}},
        {"", {}},
        {"1;9;-5;7;8;9;10", {1, 9, -5, 7, 8, 9}},
        {"2,,4", {2, 0, 4, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const SkinPos pos = readSkinPos(c.text);
        EXPECT_EQ(pos.anchor, c.expected.anchor) << c.text;
        EXPECT_EQ(pos.reserved, c.expected.reserved) << c.text;
        EXPECT_EQ(pos.x, c.expected.x) << c.text;
        EXPECT_EQ(pos.y, c.expected.y) << c.text;
        EXPECT_EQ(pos.width, c.expected.width) << c.text;
        EXPECT_EQ(pos.height, c.expected.height) << c.text;
    }
}

TEST(SkinValuesTest, AnchorsMeasureFromTheirCorner)
{
    struct Case {
        int anchor;
        SkinRect in615x415;
    };
    // Anchor 1 measures x from the right edge, 615 - 20 = 595, anchor 2 measures y from the
    // bottom, 415 - 10 = 405, and 3 does both. With 7 and -1 the offsets are ignored and only the
    // size counts.
    const Case cases[] = {
        {0, {20, 10, 36, 26}},
        {1, {595, 10, 611, 26}},
        {2, {20, 405, 36, 421}},
        {3, {595, 405, 611, 421}},
        {7, {0, 0, 16, 16}},
        {-1, {0, 0, 16, 16}},
    };
    for (const Case& c : cases) {
        const SkinPos pos{c.anchor, 0, 20, 10, 16, 16};
        EXPECT_EQ(computeAnchoredRect(615, 415, pos), c.in615x415) << c.anchor;
    }
    const SkinRect resized = computeAnchoredRect(700, 500, SkinPos{3, 0, 20, 10, 16, 16});
    EXPECT_EQ(resized.left, 680);
    EXPECT_EQ(resized.top, 490);
}

TEST(SkinValues, PositionsInAVeryLargeWindowStayInsideItsReach)
{
    struct Case {
        int width;
        int height;
        SkinPos pos;
        SkinRect rect;
    };
    // Horizontal edges stay between minus one window width and two: at width 615, x = -5000 gives
    // -615, and INT_MIN from the right gives 1230. The right edge has the same limits, so the
    // rectangle can end up with no width.
    const Case cases[] = {
        {INT_MAX, INT_MAX, {3, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
        {INT_MAX, 100, {0, 0, INT_MAX, 10, INT_MAX, 20}, {INT_MAX, 10, INT_MAX, 30}},
        {615, 415, {1, 0, INT_MIN, 0, 16, 16}, {1230, 0, 1230, 16}},
        {615, 415, {0, 0, -5000, -10, 16, 16}, {-615, -10, -615, 6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computeAnchoredRect(c.width, c.height, c.pos), c.rect) << c.width << " " << c.pos.x;
}

}  // namespace

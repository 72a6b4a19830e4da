/*
 * Checks the arithmetic of a single candle with no window or scene: how its direction is decided,
 * what copying and resetting keep, and where its corner points land. Prices go into a node first,
 * and the point tests then turn them into coordinates with setCandleX and setCandleY or its
 * mirrored form. Expected values are worked out by hand and compared exactly, so a change in
 * rounding fails here. The point tests also depend on the global UI scale, which sets the least
 * size of a body and a wick.
 */
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/KLineBar.h"

#include <gtest/gtest.h>

namespace {

TEST(KLineNode, RisingAgainstTheOpenOrForAFlatBarTheReference)
{
    // A flat bar has all four prices equal, and only then does the reference count. In the swapped
    // rows a bar that did not rise comes out as true, so the flag picks the colour and isn't
    // purely the direction.
    struct Case {
        float open, high, low, close, reference;
        bool swap;
        bool rising;
    };
    const Case cases[] = {
        {10, 10, 10, 10, 9, false, true},   // flat, above the reference
        {10, 10, 10, 10, 10, false, false}, // flat, equal to it
        {10, 10, 10, 10, 10, true, true},   // ... with the colours swapped
        {10, 10, 10, 10, 11, false, false},
        {10, 11, 10, 10, 9, false, false},  // open = close, high apart: never rising
        {10, 10, 9, 10, 9, true, true},
        {10, 12, 9, 11, 20, false, true},   // close above open, whatever the reference
        {11, 12, 9, 10, 0, false, false},
        {11, 12, 9, 10, 0, true, true},
    };
    for (const Case& c : cases) {
        KLineNode node(1);
        node.setValues(c.open, c.high, c.low, c.close, 5, c.reference, c.swap);
        EXPECT_EQ(node.rising, c.rising) << c.open << " " << c.high << " " << c.low << " " << c.close << " ref "
                                         << c.reference << (c.swap ? " swapped" : "");
        // Decides again from the stored prices and returns the close, for example 11 for the row
        // 10, 12, 9, 11.
        EXPECT_EQ(node.updateRising(c.reference, c.swap), c.close);
    }
}

TEST(KLineNode, ConstructionCopyAndReset)
{
    KLineBar bar;
    bar.time = 600;
    bar.high = 4;
    bar.open = 2;
    bar.low = 1;
    bar.close = 3;
    bar.volume = 70;
    KLineNode fromBar(bar);
    EXPECT_EQ(fromBar.time, 600u);
    EXPECT_EQ(fromBar.requestNumber, KLineNode::kNoRequest);
    EXPECT_EQ(fromBar.index, 0);
    EXPECT_EQ(fromBar.open, 2);
    EXPECT_EQ(fromBar.high, 4);
    EXPECT_EQ(fromBar.low, 1);
    EXPECT_EQ(fromBar.close, 3);
    EXPECT_EQ(fromBar.volume, 70u);
    EXPECT_FALSE(fromBar.rising); // left for the load

    KLineNode copy(900);
    // Prices and volume are taken over but the time stays 900. The direction is worked out anew:
    // close 3 is above open 2, so it is true although the source's flag is still false. A null
    // source changes nothing.
    copy.copyValuesFrom(&fromBar, false);
    EXPECT_EQ(copy.time, 900u);
    EXPECT_EQ(copy.open, 2);
    EXPECT_EQ(copy.volume, 70u);
    EXPECT_TRUE(copy.rising);
    copy.copyValuesFrom(nullptr, false);
    EXPECT_EQ(copy.close, 3);

    copy.index = 4;
    copy.requestNumber = 9;
    copy.lastSourceTime = 880;
    copy.lastSourceVolume = 8;
    // With false the node keeps its place, that is time, index and request number, and loses its
    // values; with true the place is cleared too.
    copy.reset(false);
    EXPECT_EQ(copy.time, 900u);
    EXPECT_EQ(copy.index, 4);
    EXPECT_EQ(copy.requestNumber, 9);
    EXPECT_EQ(copy.close, 0);
    EXPECT_EQ(copy.volume, 0u);
    EXPECT_EQ(copy.lastSourceTime, 0u);
    EXPECT_EQ(copy.lastSourceVolume, 0u);
    copy.reset(true);
    EXPECT_EQ(copy.time, 0u);
    EXPECT_EQ(copy.index, 0);
    EXPECT_EQ(copy.requestNumber, KLineNode::kNoRequest);
}

class CandlePoints : public testing::Test {
protected:
    // The scale is global, so TearDown puts it back to 1 for the tests that follow.
    void SetUp() override { Quorvan::UIScale = 2.0f; }
    void TearDown() override { Quorvan::UIScale = 1.0f; }

    static void expectY(const KLineNode& node, float top, float bottom, float high, float low, float close)
    {
        EXPECT_EQ(node.points[KLineNode::BodyTopLeft].y, top);
        EXPECT_EQ(node.points[KLineNode::BodyTopRight].y, top);
        EXPECT_EQ(node.points[KLineNode::BodyBottomRight].y, bottom);
        EXPECT_EQ(node.points[KLineNode::BodyBottomLeft].y, bottom);
        EXPECT_EQ(node.points[KLineNode::WickTop].y, high);
        EXPECT_EQ(node.points[KLineNode::WickBottom].y, low);
        EXPECT_EQ(node.points[KLineNode::CloseMark].y, close);
    }
};

TEST_F(CandlePoints, XTruncatesTowardZero)
{
    KLineNode node(1);
    // 10 - 3.7 = 6.3 gives 6 and 10 + 3.7 = 13.7 gives 13. The wick stands midway between the
    // truncated edges, at 9.5 and not at 10.
    node.setCandleX(10, 3.7f);
    EXPECT_EQ(node.points[KLineNode::BodyTopLeft].x, 6);
    EXPECT_EQ(node.points[KLineNode::BodyBottomLeft].x, 6);
    EXPECT_EQ(node.points[KLineNode::BodyTopRight].x, 13);
    EXPECT_EQ(node.points[KLineNode::BodyBottomRight].x, 13);
    for (int point : {KLineNode::WickTop, KLineNode::WickBottom, KLineNode::CloseMark})
        EXPECT_EQ(node.points[point].x, 9.5f);
    node.setCandleX(1, 3.5f); // -2.5 truncates to -2, not -3
    EXPECT_EQ(node.points[KLineNode::BodyTopLeft].x, -2);
}

TEST_F(CandlePoints, YOfEachPriceWithTheLeastSizes)
{
    KLineNode falling(1, 20, 24, 10, 12, 100, 0, false);
    falling.setCandleY(2.5f, 7, 10); // y = (p - 10) x 2.5 + 7
    expectY(falling, 32, 12, 42, 7, 12);

    KLineNode rising(1, 12, 24, 10, 20, 100, 0, false);
    rising.setCandleY(2.5f, 7, 10);
    expectY(rising, 32, 12, 42, 7, 32);

    // A body and a wick thinner than one point (two pixels here) grow to it.
    KLineNode flat(1, 15, 15.2f, 15, 15, 100, 0, false);
    // Open and close both give (15 - 10) x 2 = 10, and the high gives 10.4. The least size of 2
    // moves the BodyBottom corners and the wick's top to 12.
    flat.setCandleY(2, 0, 10);
    expectY(flat, 10, 12, 12, 10, 10);

    // Mirrored: distances from the base price downward from the origin.
    KLineNode mirrored(1, 20, 24, 4, 12, 100, 0, false);
    // The distance has no sign: the high is 14 from the base, 100 - 35 = 65, and the low of 4, on
    // the other side of it, is 6 away, 100 - 15 = 85.
    mirrored.setCandleYMirrored(2.5f, 100, 10);
    expectY(mirrored, 75, 95, 65, 85, 95);
}

} // namespace

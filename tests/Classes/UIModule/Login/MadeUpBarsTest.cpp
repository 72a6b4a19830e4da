// The start screen's made-up bars from a pinned random source.
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/Login/MadeUpBars.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Bar {
    float open, high, low, close;
    uint64_t volume;
};

void expectBar(const KLineNode* node, const Bar& bar, int index, uint32_t time)
{
    EXPECT_EQ(node->index, index);
    EXPECT_EQ(node->time, time);
    EXPECT_FLOAT_EQ(node->open, bar.open);
    EXPECT_FLOAT_EQ(node->high, bar.high);
    EXPECT_FLOAT_EQ(node->low, bar.low);
    EXPECT_FLOAT_EQ(node->close, bar.close);
    EXPECT_EQ(node->volume, bar.volume);
}

// Every number 0: a flat rising market at 1001.
TEST(MadeUpBarsTest, ASteadySourceGivesFlatBarsAMinuteApart)
{
    MadeUpBars bars([] { return 0; });
    bars.setTime(600);
    bars.add();
    bars.add();
    ASSERT_EQ(bars.nodes().size(), 2u);
    expectBar(bars.nodes()[0], Bar{1001, 1001, 1001, 1001, 3}, 0, 600);
    expectBar(bars.nodes()[1], Bar{1001, 1001, 1001, 1001, 3}, 1, 660);
    EXPECT_EQ(bars.getTime(), 720);
    EXPECT_TRUE(bars.isRising());
}

// Every number 1: the trend turns on every bar. The first turn, with no
// bar yet, starts at level 2; the next one 4 under the last bar's low.
TEST(MadeUpBarsTest, ATurnStartsBesideTheLastLow)
{
    MadeUpBars bars([] { return 1; });
    bars.add();
    EXPECT_FALSE(bars.isRising());
    EXPECT_EQ(bars.getLevel(), 2);
    expectBar(bars.nodes()[0], Bar{1003, 1004, 1002, 1003, 4}, 0, 0);
    bars.add();
    EXPECT_TRUE(bars.isRising());
    EXPECT_EQ(bars.getLevel(), -2);
    expectBar(bars.nodes()[1], Bar{999, 1000, 998, 999, 4}, 1, 60);
}

// Far below zero the prices stay positive: a negative open or close becomes
// at most 2, and the low at least 1.
TEST(MadeUpBarsTest, PricesNeverGoBelowOne)
{
    int turn = 0;
    // Falling with a turn on every other bar keeps pulling the level down.
    MadeUpBars bars([&turn] { return (turn++ % 7 == 0) ? 1 : 12; });
    for (int i = 0; i < 2000; ++i)
        bars.add();
    for (const KLineNode* node : bars.nodes()) {
        EXPECT_GE(node->low, 1);
        EXPECT_GE(node->open, 0);
        EXPECT_GE(node->close, 0);
        EXPECT_GE(node->high, node->low);
    }
}

}  // namespace

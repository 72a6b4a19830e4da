// What the position tools compute: where a trade entered over a span of
// bars would have left, and the texts of their labels.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPositionMath.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace DrawingPositionMath;

namespace {

struct Bar {
    float high;
    float low;
    float close;
};

class Bars {
public:
    explicit Bars(const std::vector<Bar>& bars)
    {
        for (const Bar& bar : bars) {
            owned.push_back(std::make_unique<KLineNode>(0, bar.low, bar.high, bar.low, bar.close, 0, bar.low, false));
            nodes.push_back(owned.back().get());
        }
    }
    std::vector<std::unique_ptr<KLineNode>> owned;
    std::vector<KLineNode*> nodes;
};

}  // namespace

TEST(DrawingPositionMathTest, TheTradeEntersAtTheFirstBarOnTheEntryAndLeavesAtTheFirstLevelReached)
{
    // Entry 100, upper 103, lower 99.
    const Bars bars({
        {98, 95, 97},     // 0: below the entry
        {101, 99.5f, 100}, // 1: encloses the entry
        {102, 100, 101},  // 2: neither level
        {104, 98, 103},   // 3: both levels: the upper one first
        {101, 98.5f, 99}, // 4: the lower level
        {102, 99.5f, 101.5f}, // 5: neither
    });
    struct Case {
        int from;
        int to;
        Exit exit;
    };
    const Case cases[] = {
        {0, 5, {true, 1, 3, 103}},  // both in one bar: the upper price
        {5, 0, {true, 1, 3, 103}},  // either order
        {0, 2, {true, 1, 2, 101}},  // the span ends first: the last bar's close
        {4, 5, {true, 4, 4, 99}},   // enters and leaves at the lower price in one bar
        {5, 5, {true, 5, 5, 101.5f}},
        {0, 0, {}},                 // no bar touches the entry
        {-5, 40, {true, 1, 3, 103}}, // clamped to the bars
        {8, 12, {}},                // wholly beyond the bars
        {-9, -2, {}},
    };
    for (const Case& c : cases) {
        const Exit exit = walkExit(bars.nodes, c.from, c.to, 100, 103, 99);
        EXPECT_EQ(exit.found, c.exit.found) << c.from << ".." << c.to;
        if (!exit.found || !c.exit.found)
            continue;
        EXPECT_EQ(exit.entryBar, c.exit.entryBar) << c.from << ".." << c.to;
        EXPECT_EQ(exit.exitBar, c.exit.exitBar) << c.from << ".." << c.to;
        EXPECT_FLOAT_EQ(exit.exitPrice, c.exit.exitPrice) << c.from << ".." << c.to;
    }
    EXPECT_FALSE(walkExit({}, 0, 3, 100, 103, 99).found);
}

TEST(DrawingPositionMathTest, TheLabelsShowDistancesPercentagesAndTheRatio)
{
    const Captions captions{"T:", "S:", "P:", "R:"};
    const Texts long100 = labelTexts(true, 100, 103, 99, captions);
    EXPECT_EQ(long100.entry, "P:3.00000\nR:3.000");
    EXPECT_EQ(long100.upper, "T:3.00000(3.000%)300.000");
    EXPECT_EQ(long100.lower, "S:1.00000(1.000%)100.000");
    EXPECT_EQ(long100.upperPrice, "103.00000");
    EXPECT_EQ(long100.entryPrice, "100.00000");
    EXPECT_EQ(long100.lowerPrice, "99.00000");

    // The short tool: dl and dl / du at the entry, the stop above and the
    // target below.
    const Texts short100 = labelTexts(false, 100, 102, 96, captions);
    EXPECT_EQ(short100.entry, "P:4.00000\nR:2.000");
    EXPECT_EQ(short100.upper, "S:2.00000(2.000%)200.000");
    EXPECT_EQ(short100.lower, "T:4.00000(4.000%)400.000");
}

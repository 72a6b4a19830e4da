// The relative-strength step shared by RSI and RS, and both calculators.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/GainLoss.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/RSICalculator.h"

namespace {

using indicator_test::BarSeries;
using indicator_test::liveUpdatesMatchRecomputation;

TEST(GainLossTest, AveragesTheRisesAndTheFallsOfTheCycle)
{
    const struct {
        const char* name;
        BarSeries bars;
        int index;
        int cycle;
        bool known;
        float gain;
        float loss;
    } cases[] = {
        // Bars 4 to 9 move +2 +1 -1 +2 +1 -1.
        {"mixed", {10, 11, 12, 11, 13, 14, 13, 15, 16, 15}, 9, 6, true, 1.0f, 1.0f / 3},
        {"nothing fell: the loss divides as 1", {10, 11, 13, 14}, 3, 3, true, 4.0f / 3, 1.0f},
        {"unchanged closes add nothing", {10, 10, 10}, 2, 2, true, 0.0f, 1.0f},
        {"only falls", {14, 13, 10}, 2, 2, true, 0.0f, 2.0f},
        {"one bar short of the cycle", {10, 11, 12}, 2, 3, false, 0, 1},
        {"no cycle", {10, 11, 12}, 2, 0, false, 0, 1},
    };
    for (const auto& c : cases) {
        GainLoss average;
        EXPECT_EQ(averageGainLoss(c.bars.bars, c.index, c.cycle, average), c.known) << c.name;
        EXPECT_FLOAT_EQ(average.gain, c.gain) << c.name;
        EXPECT_FLOAT_EQ(average.loss, c.loss) << c.name;
    }
}

TEST(RSICalculatorTest, ThreeCyclesFromTheirFirstFullWindow)
{
    BarSeries series{10, 11, 12, 11, 13, 14, 13, 15, 16, 15};
    RSICalculator rsi;
    rsi.setCycles(6, 2, 9);
    rsi.computeAll(series.bars);
    ASSERT_EQ(rsi.getBarCount(), 10);
    // Average gain 1 over average loss 1/3: r = 3.
    EXPECT_FLOAT_EQ(rsi.getValue(0, 9), 75);
    // Bar 9 with cycle 2: +1 -1, r = 1.
    EXPECT_FLOAT_EQ(rsi.getValue(1, 9), 50);
    // A line is 0 until its cycle has a bar before it.
    EXPECT_EQ(rsi.getValue(0, 5), 0);
    EXPECT_GT(rsi.getValue(0, 6), 0);
    EXPECT_EQ(rsi.getValue(2, 8), 0);
    EXPECT_GT(rsi.getValue(2, 9), 0);
}

TEST(RSICalculatorTest, NothingFallingReadsTheGainOverOnePlusTheGain)
{
    // Rising by 1 each bar with cycle 4: gain 1 and loss 1, so 50, not 100.
    BarSeries rising{10, 11, 12, 13, 14};
    RSICalculator rsi;
    rsi.setCycles(4, 4, 4);
    rsi.computeAll(rising.bars);
    EXPECT_FLOAT_EQ(rsi.getValue(0, 4), 50);
    // A flat market: no gain, 0.
    BarSeries flat{10, 10, 10, 10, 10};
    rsi.computeAll(flat.bars);
    EXPECT_EQ(rsi.getValue(0, 4), 0);
}

TEST(RSCalculatorTest, GainOverLossOfTwoCycles)
{
    BarSeries series{10, 12, 11, 14, 15};
    RSCalculator rs;
    rs.setCycles(3, 2);
    rs.computeAll(series.bars);
    // Bars 1 to 3 move +2 -1 +3: 5/3 over 1/3.
    EXPECT_FLOAT_EQ(rs.getValue(0, 3), 5);
    // Without a falling close the relative strength is the average gain:
    // bars 3 and 4 move +3 +1.
    EXPECT_FLOAT_EQ(rs.getValue(1, 4), 2);
    EXPECT_EQ(rs.getValue(0, 2), 0);
    EXPECT_EQ(rs.getValue(1, 1), 0);
}

TEST(RSICalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(liveUpdatesMatchRecomputation([] {
        auto rsi = std::make_unique<RSICalculator>();
        rsi->setCycles(6, 14, 24);
        return rsi;
    }));
    EXPECT_TRUE(liveUpdatesMatchRecomputation([] {
        auto rs = std::make_unique<RSCalculator>();
        rs->setCycles(5, 14);
        return rs;
    }));
}

}  // namespace

// The parabolic stop-and-reverse: its start, the factor, the reversals and
// live updates of the newest bar.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/SARCalculator.h"

namespace {

using indicator_test::BarSeries;

struct HighLowClose {
    float high;
    float low;
    float close;
};

BarSeries barsOf(std::initializer_list<HighLowClose> bars)
{
    BarSeries series(0);
    for (const HighLowClose& bar : bars)
        series.add(bar.close, bar.high, bar.low, bar.close, 1);
    return series;
}

SARCalculator sarOf(int cycle)
{
    SARCalculator sar;
    sar.setCycle(cycle);
    return sar;
}

TEST(SARCalculatorTest, FewerThanNBarsStepFromTheInitialState)
{
    BarSeries series = barsOf({{10, 8, 9}, {11, 9, 10}, {11.5f, 9.5f, 11}});
    SARCalculator sar = sarOf(10);
    sar.computeAll(series.bars);
    EXPECT_EQ(sar.getState(0), SARState{});
    EXPECT_EQ(sar.getState(0).sar, 0);
    EXPECT_TRUE(sar.getState(0).up);
    EXPECT_EQ(sar.getState(0).factor, 0.02f);
    // HighLowClose 0 reads nothing; bar 1 rises from 0 at 0.04 (a higher high).
    EXPECT_EQ(sar.getValue(SARCalculator::VALUE, 0), 0);
    EXPECT_EQ(sar.getValue(SARCalculator::TREND, 0), 0);
    EXPECT_FLOAT_EQ(sar.getValue(SARCalculator::VALUE, 1), 10 * 0.04f);
    EXPECT_EQ(sar.getValue(SARCalculator::TREND, 1), 1);
}

TEST(SARCalculatorTest, TheStartTakesTheExtremesOfTheFirstNBars)
{
    const struct {
        std::initializer_list<HighLowClose> bars;
        bool up;
        float sar;
    } cases[] = {
        // HighLowClose 0 closes below bar N - 1: up from the lowest low.
        {{{10, 8, 9}, {12, 7, 10}, {11, 9, 11}, {13, 10, 12}}, true, 7},
        // Above it: down from the highest high.
        {{{10, 8, 12}, {14, 7, 10}, {11, 9, 11}, {13, 10, 12}}, false, 14},
    };
    for (const auto& c : cases) {
        BarSeries series = barsOf(c.bars);
        SARCalculator sar = sarOf(3);
        const SARState start = sar.startOf(series.bars);
        EXPECT_EQ(start.up, c.up);
        EXPECT_EQ(start.sar, c.sar);
        EXPECT_EQ(start.factor, 0.02f);
    }
}

TEST(SARCalculatorTest, TheFactorGrowsOnNewExtremesUpToATenth)
{
    BarSeries series(0);
    for (int i = 0; i < 8; ++i)
        series.add(9.5f + float(i), 10.0f + float(i), 8.0f + float(i), 9.5f + float(i), 1);
    SARCalculator sar = sarOf(3);
    sar.computeAll(series.bars);
    const float expected[] = {0.02f, 0.04f, 0.06f, 0.08f, 0.1f, 0.1f, 0.1f, 0.1f};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(sar.getState(i).factor, expected[i], 1e-6f) << i;
        EXPECT_LE(sar.getState(i).factor, SARCalculator::kFactorCap) << i;
        EXPECT_TRUE(sar.getState(i).up) << i;
    }
    EXPECT_EQ(sar.getState(7).factor, 0.1f);
}

TEST(SARCalculatorTest, AReversalBarKeepsItsTrendAndValueAndTheNextShowsTheExtreme)
{
    BarSeries series =
        barsOf({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {12.5f, 6, 7}, {9, 5, 6}, {8, 4, 5}});
    SARCalculator sar = sarOf(3);
    sar.computeAll(series.bars);
    const struct {
        float value;
        float trend;
    } expected[] = {
        {0, 0},
        {(10 - 8) * 0.04f + 8, 1},
        {8.2552f, 1},
        // The close falls below: the bar keeps its up flag and the value
        // before the reversal...
        {8.554784f, 1},
        // ...and the next bar shows the highest high of bars 1 to 3.
        {12.5f, 0},
        {(5 - 12.5f) * 0.04f + 12.5f, 0},
    };
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(sar.getValue(SARCalculator::VALUE, i), expected[i].value, 1e-4f) << i;
        EXPECT_EQ(sar.getValue(SARCalculator::TREND, i), expected[i].trend) << i;
    }
    EXPECT_FALSE(sar.getState(3).up);
    EXPECT_TRUE(sar.getState(3).reversedToDown);
    EXPECT_FALSE(sar.getState(4).reversedToDown);
}

TEST(SARCalculatorTest, AReversalBeforeAWholeWindowFallsToZero)
{
    BarSeries series = barsOf({{100, 90, 95}, {100, 0.5f, 1}, {3, 1, 2}});
    SARCalculator sar = sarOf(10);
    sar.computeAll(series.bars);
    // HighLowClose 1: 100 x 0.02 = 2 above the close of 1 reverses with no window.
    EXPECT_FLOAT_EQ(sar.getValue(SARCalculator::VALUE, 1), 2);
    EXPECT_FALSE(sar.getState(1).up);
    EXPECT_EQ(sar.getState(1).sar, 0);
    EXPECT_EQ(sar.getValue(SARCalculator::VALUE, 2), 0);
}

TEST(SARCalculatorTest, LiveUpdatesOfTheNewestBarEqualAFullRecomputation)
{
    auto make = [] {
        auto sar = std::make_unique<SARCalculator>();
        sar->setCycle(4);
        return std::unique_ptr<IndicatorCalculator>(std::move(sar));
    };
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation(make, 80, 10));
    // Live bars inside the first N bars, and the chart reaching N bars.
    auto makeLong = [] {
        auto sar = std::make_unique<SARCalculator>();
        sar->setCycle(10);
        return std::unique_ptr<IndicatorCalculator>(std::move(sar));
    };
    BarSeries few(8);
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation(makeLong, few, 6));
}

}  // namespace

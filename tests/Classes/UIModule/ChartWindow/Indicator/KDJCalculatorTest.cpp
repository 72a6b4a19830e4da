// The stochastic oscillator's K, D and J.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/KDJCalculator.h"

namespace {

using indicator_test::BarSeries;

TEST(KDJCalculatorTest, BarsBelowTheWindowHoldTheStartAndTheFirstWindowOmitsBarZero)
{
    BarSeries series(0);
    // Bar 0's high would squeeze K to nearly 0 if the window reached it.
    series.add(15, 1000, 10, 15, 1);
    for (int i = 1; i < 9; ++i)
        series.add(15, 20, 10, 15, 1);
    series.add(15, 20, 10, 20, 1);
    KDJCalculator kdj;
    kdj.computeAll(series.bars);
    for (int i = 0; i < 9; ++i)
        for (int line : {KDJCalculator::K, KDJCalculator::D, KDJCalculator::J})
            EXPECT_EQ(kdj.getValue(line, i), 50) << "bar " << i << " line " << line;
    // Bar 9 closes at the top of bars 1 to 9: position 100.
    const float k = (100 + 2 * 50) / 3.0f;
    const float d = (2 * 50 + k) / 3;
    EXPECT_FLOAT_EQ(kdj.getValue(KDJCalculator::K, 9), k);
    EXPECT_FLOAT_EQ(kdj.getValue(KDJCalculator::D, 9), d);
    EXPECT_FLOAT_EQ(kdj.getValue(KDJCalculator::J, 9), 3 * k - 2 * d);
}

TEST(KDJCalculatorTest, AFlatWindowKeepsOnlyThePreviousKWeighted)
{
    // Highs and lows all equal and the close at the low: position 0.
    BarSeries flat{10, 10, 10, 10};
    KDJCalculator kdj;
    kdj.setCycles(3, 3, 3);
    kdj.computeAll(flat.bars);
    EXPECT_NEAR(kdj.getValue(KDJCalculator::K, 3), 33.33f, 0.01f);
    EXPECT_NEAR(kdj.getValue(KDJCalculator::D, 3), 44.44f, 0.01f);
    EXPECT_NEAR(kdj.getValue(KDJCalculator::J, 3), 11.11f, 0.01f);
}

TEST(KDJCalculatorTest, KAndDStayWithinZeroToAHundredAndJDoesNot)
{
    // With K's smoothing 1 the previous K counts whole: 100 + 50 is held at
    // 100, D (smoothed over 5) follows at 60, and J reads 180.
    BarSeries series(0);
    series.add(10, 12, 8, 10, 1);
    series.add(10, 12, 8, 12, 1);
    KDJCalculator kdj;
    kdj.setCycles(1, 1, 5);
    kdj.computeAll(series.bars);
    EXPECT_EQ(kdj.getValue(KDJCalculator::K, 1), 100);
    EXPECT_FLOAT_EQ(kdj.getValue(KDJCalculator::D, 1), 60);
    EXPECT_FLOAT_EQ(kdj.getValue(KDJCalculator::J, 1), 180);
}

TEST(KDJCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<KDJCalculator>(); }));
}

}  // namespace

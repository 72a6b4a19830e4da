// The rate of change and its average.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/ROCCalculator.h"

namespace {

using indicator_test::BarSeries;

TEST(ROCCalculatorTest, BarsBelowTheCycleReadZeroAndBarTwelveComparesWithBarZero)
{
    BarSeries series(0);
    for (int i = 0; i < 14; ++i)
        series.add(0, 0, 0, 100 + float(i), 1);
    // Replaces the 112 the loop gave this bar, before computeAll reads it, so the rise from bar
    // 0's 100 is exactly 10 percent.
    series.bars[12]->close = 110;
    ROCCalculator roc;
    roc.setCycles(12, 6);
    roc.computeAll(series.bars);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(roc.getValue(ROCCalculator::ROC, i), 0) << i;
    EXPECT_FLOAT_EQ(roc.getValue(ROCCalculator::ROC, 12), 10);
    // The reference moves along with the bar: bar 13 compares with bar 1's 101, and the altered
    // bar 12 plays no part.
    EXPECT_FLOAT_EQ(roc.getValue(ROCCalculator::ROC, 13), (113.0f - 101) / 101 * 100);
}

TEST(ROCCalculatorTest, AReferenceCloseOfZeroCountsAsOne)
{
    BarSeries series{0, 5, 2};
    ROCCalculator roc;
    roc.setCycles(2, 1);
    roc.computeAll(series.bars);
    // Only the divisor becomes 1: (2 - 0) / 1 * 100. Subtracting 1 as well would give 100.
    EXPECT_FLOAT_EQ(roc.getValue(ROCCalculator::ROC, 2), 200);
}

TEST(ROCCalculatorTest, TheAverageTakesTheZerosBeforeTheCycle)
{
    BarSeries series{10, 10, 20, 10, 30};
    ROCCalculator roc;
    roc.setCycles(2, 3);
    roc.computeAll(series.bars);
    // ROC: 0, 0, 100, 0, 50.
    EXPECT_EQ(roc.getValue(ROCCalculator::AVERAGE, 1), 0);
    EXPECT_FLOAT_EQ(roc.getValue(ROCCalculator::AVERAGE, 2), 100.0f / 3);
    // The window now holds bars 2 to 4: (100 + 0 + 50) / 3.
    EXPECT_FLOAT_EQ(roc.getValue(ROCCalculator::AVERAGE, 4), 50);
}

TEST(ROCCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<ROCCalculator>(); }));
}

}  // namespace

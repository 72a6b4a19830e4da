// The indicators built from plain averages of prices: BBI, DKX and DMA.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/BBICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DKXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/DMACalculator.h"

namespace {

using indicator_test::BarSeries;

// Bars whose open, high, low and close all equal 1 + their index.
BarSeries risingByOne(int count)
{
    BarSeries series(0);
    for (int i = 0; i < count; ++i) {
        const float price = float(i + 1);
        series.add(price, price, price, price, 1);
    }
    return series;
}

TEST(PriceAverageCalculatorsTest, BBIWaitsForItsLongestAverageAndKeepsTheClose)
{
    BarSeries series = risingByOne(10);
    BBICalculator bbi;
    bbi.setCycles({3, 2, 1, 4});
    bbi.computeAll(series.bars);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bbi.getValue(BBICalculator::BBI, i), 0) << i;
    // Bar 3 (closes 1 to 4): averages 3, 3.5, 4 and 2.5.
    EXPECT_FLOAT_EQ(bbi.getValue(BBICalculator::BBI, 3), 3.25f);
    EXPECT_FLOAT_EQ(bbi.getValue(BBICalculator::BBI, 9), 9.25f);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(bbi.getValue(BBICalculator::CLOSE, i), float(i + 1));
}

TEST(PriceAverageCalculatorsTest, DKXWeighsTheTwentyBarsBeforeTheBar)
{
    BarSeries series = risingByOne(31);
    DKXCalculator dkx;
    dkx.setCycle(10);
    dkx.computeAll(series.bars);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(dkx.getValue(DKXCalculator::DKX, i), 0) << i;
    // Bars i - 20 to i - 1 at prices i - 19 to i, weighted 1 to 20:
    // i - 20 + 2870 / 210.
    for (int i = 20; i < 31; ++i)
        EXPECT_NEAR(dkx.getValue(DKXCalculator::DKX, i), float(i - 20) + 2870.0f / 210, 0.0001f) << i;
    // Bar 20's average over 10 bars holds only its own DKX.
    EXPECT_NEAR(dkx.getValue(DKXCalculator::DKXMA, 20), dkx.getValue(DKXCalculator::DKX, 20) / 10, 0.0001f);
    EXPECT_EQ(dkx.getValue(DKXCalculator::DKXMA, 19), 0);

    // The bar itself is not part of its own value.
    const float before = dkx.getValue(DKXCalculator::DKX, 30);
    series.tick(500, 0);
    dkx.computeBar(series.bars, 30);
    EXPECT_EQ(dkx.getValue(DKXCalculator::DKX, 30), before);
}

TEST(PriceAverageCalculatorsTest, DMATakesTheShorterMinusTheLongerAndAMACountsTheZerosBefore)
{
    BarSeries series = risingByOne(12);
    DMACalculator dma;
    dma.setCycles(2, 4, 3);
    dma.computeAll(series.bars);
    // Rising by one: the 2-bar average stands one above the 4-bar one.
    const float expected[] = {0, 0, 0, 1, 1, 1};
    const float ama[] = {0, 0, 0, 1.0f / 3, 2.0f / 3, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(dma.getValue(DMACalculator::DMA, i), expected[i]) << i;
        EXPECT_FLOAT_EQ(dma.getValue(DMACalculator::AMA, i), ama[i]) << i;
    }
    // Swapped periods give the same values.
    BarSeries wandering(50);
    DMACalculator first, swapped;
    first.setCycles(5, 13, 4);
    swapped.setCycles(13, 5, 4);
    first.computeAll(wandering.bars);
    swapped.computeAll(wandering.bars);
    EXPECT_TRUE(indicator_test::sameValues(first, swapped));
    // Equal periods: no difference.
    DMACalculator equal;
    equal.setCycles(6, 6, 2);
    equal.computeAll(wandering.bars);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(equal.getValue(DMACalculator::DMA, i), 0) << i;
}

TEST(PriceAverageCalculatorsTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<BBICalculator>(); }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<DKXCalculator>(); }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<DMACalculator>(); }));
}

} // namespace

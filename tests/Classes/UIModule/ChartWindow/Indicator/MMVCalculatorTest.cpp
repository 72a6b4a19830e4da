// The smoothed least-squares trend of the MMV overlay.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/MMVCalculator.h"

namespace {

using indicator_test::BarSeries;

// Checks the two stages of the trend: a least-squares line fitted over a window of closes, then
// smoothing with weights 2 / (cycle + 1) for the new value and the rest for the previous one. The
// window never includes bar 0, so trendValue fails at bar 21 with a window of 22. The first
// smoothed bar steps from bar 0's close of 100, not from the 121 shown just before it, giving
// about 100.375.
TEST(MMVCalculatorTest, BarsBeforeTheWindowShowTheirCloseAndTheNextIsSmoothedFromTheFirstClose)
{
    BarSeries series(0);
    for (int i = 0; i < 25; ++i) {
        const float close = float(100 + i);
        series.add(close, close, close, close, 1);
    }
    MMVCalculator mmv;
    mmv.setCycles(55, 22);
    mmv.computeAll(series.bars);
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(mmv.getValue(0, i), float(100 + i)) << i;
    // Bar 22's window holds closes 101 to 122 at positions 1 to 22: mean
    // 111.5, mean position 253 / 22 = 11 whole, Sxx 891 and Sxy 885.5; the
    // line at position 10 reads 111.5 - slope.
    const float trend = 111.5f - 885.5f / 891;
    float value = 0;
    ASSERT_TRUE(mmv.trendValue(series.bars, 22, value));
    EXPECT_NEAR(value, trend, 0.0001f);
    EXPECT_NEAR(mmv.getValue(0, 22), (54 * 100 + 2 * trend) / 56, 0.0001f);
    EXPECT_FALSE(mmv.trendValue(series.bars, 21, value));
}

TEST(MMVCalculatorTest, AFlatWindowAndAWindowOfOneGiveTheClose)
{
    BarSeries flat{7, 7, 7, 7, 7, 7};
    MMVCalculator mmv;
    mmv.setCycles(5, 3);
    float value = 0;
    ASSERT_TRUE(mmv.trendValue(flat.bars, 4, value));
    EXPECT_EQ(value, 7);
    BarSeries wandering(10);
    // A window of one has no spread of positions to divide by, so the result has to be the close
    // itself.
    mmv.setCycles(5, 1);
    for (int i = 1; i < 10; ++i) {
        ASSERT_TRUE(mmv.trendValue(wandering.bars, i, value));
        EXPECT_EQ(value, wandering.bars[size_t(i)]->close) << i;
    }
}

TEST(MMVCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<MMVCalculator>(); }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto mmv = std::make_unique<MMVCalculator>();
        mmv->setCycles(3, 4);
        return mmv;
    }));
}

} // namespace

// The bull-and-bear lines BUY and SELL.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/DKBYCalculator.h"

namespace {

using indicator_test::BarSeries;

TEST(DKBYCalculatorTest, TheSmoothingStartsAtTheFirstCloseWithRawValuesOfOneBeforeTheWindow)
{
    BarSeries series(0);
    series.add(50, 51, 49, 50, 1);
    series.add(50, 51, 49, 50, 1);
    DKBYCalculator dkby;
    dkby.setCycles(3, 4, 1);
    dkby.computeAll(series.bars);
    // Bar 0: inner (1 + 2 x 50) / 3, outer (2 x 50 + inner) / 3, SELL
    // (1 + 3 x 50) / 4.
    const float inner = 101.0f / 3;
    const float outer = (100 + inner) / 3;
    EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::BUY, 0), outer);
    EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::SELL, 0), 37.75f);
    // Bar 1 goes on from there, still below the window.
    const float inner1 = (1 + 2 * inner) / 3;
    EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::BUY, 1), (2 * outer + inner1) / 3);
    EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::SELL, 1), (1 + 3 * 37.75f) / 4);
}

TEST(DKBYCalculatorTest, RawValuesOfTheWindowAndWeightsBeyondThePeriod)
{
    const struct {
        const char* what;
        int smoothing, window, weight;
        float high, low, close;
        float buy, sell;
    } cases[] = {
        // Weight 1 over 1 bar: the raw values as they are.
        {"plain", 1, 1, 1, 12, 8, 11, 75, 15},
        // A window without range divides by 1.
        {"flat", 1, 1, 1, 10, 10, 10.5f, 50, -60},
        // Weight 5 over 2 bars from the first close 10: the factors 2 - 5
        // and 1 - 5 are used as they are. Raw 50 and 40: inner (250 - 30) / 2
        // = 110, BUY (-30 + 550) / 2 = 260, SELL 200 - 40 = 160.
        {"heavy weight", 2, 1, 5, 12, 8, 10, 260, 160},
    };
    for (const auto& c : cases) {
        BarSeries series(0);
        series.add(c.close, c.high, c.low, c.close, 1);
        DKBYCalculator dkby;
        dkby.setCycles(c.smoothing, c.window, c.weight);
        dkby.computeAll(series.bars);
        EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::BUY, 0), c.buy) << c.what;
        EXPECT_FLOAT_EQ(dkby.getValue(DKBYCalculator::SELL, 0), c.sell) << c.what;
    }
}

TEST(DKBYCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<DKBYCalculator>(); }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto dkby = std::make_unique<DKBYCalculator>();
        dkby->setCycles(4, 6, 9);
        return dkby;
    }));
}

} // namespace

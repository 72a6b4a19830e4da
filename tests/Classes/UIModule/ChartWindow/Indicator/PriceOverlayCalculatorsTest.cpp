// The calculators of the price overlays: Bollinger bands, the waterfall
// lines, the rail, the smoothed and the weighted averages.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/BOLLCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/PBXCalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/SMMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/WMACalculator.h"

#include <cmath>

namespace {

using indicator_test::BarSeries;
using indicator_test::liveUpdatesMatchRecomputation;

// Bars closing at 1 + their index, their high one above and their low one
// below.
BarSeries risingWithARange(int count)
{
    BarSeries series(0);
    for (int i = 0; i < count; ++i) {
        const float price = float(i + 1);
        series.add(price, price + 1, price - 1, price, 1);
    }
    return series;
}

TEST(PriceOverlayCalculatorsTest, BollingerBandsStartAfterBarNWithTwicePopulationDeviation)
{
    BarSeries series = risingWithARange(30);
    BOLLCalculator bands;
    bands.setCycle(20);
    bands.computeAll(series.bars);
    for (int i = 0; i <= 20; ++i)
        for (int line : {BOLLCalculator::UPPER, BOLLCalculator::MIDDLE, BOLLCalculator::LOWER})
            EXPECT_EQ(bands.getValue(line, i), 0) << "bar " << i;
    // Twenty consecutive closes: mean i - 8.5, population variance
    // (20² - 1) / 12.
    const float deviation = std::sqrt(399.0f / 12);
    for (int i = 21; i < 30; ++i) {
        const float mean = float(i) - 8.5f;
        EXPECT_FLOAT_EQ(bands.getValue(BOLLCalculator::MIDDLE, i), mean) << i;
        EXPECT_NEAR(bands.getValue(BOLLCalculator::UPPER, i), mean + 2 * deviation, 1e-4f) << i;
        EXPECT_NEAR(bands.getValue(BOLLCalculator::LOWER, i), mean - 2 * deviation, 1e-4f) << i;
    }
    // The period is at least 2.
    bands.setCycle(1);
    EXPECT_EQ(bands.getCycle(), 2);
    // Equal closes make a band of no width.
    BarSeries flat{5, 5, 5, 5, 5};
    bands.computeAll(flat.bars);
    EXPECT_EQ(bands.getValue(BOLLCalculator::UPPER, 4), 5);
    EXPECT_EQ(bands.getValue(BOLLCalculator::LOWER, 4), 5);
}

TEST(PriceOverlayCalculatorsTest, WaterfallLineAveragesItsThreeMeansFromBar4nMinus1)
{
    BarSeries series = risingWithARange(20);
    PBXCalculator lines;
    lines.setCycles({4, 1, 2, 3, 5, 6});
    lines.computeAll(series.bars);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(lines.getValue(0, i), 0) << i;
    // Bar 15: closes 1 to 16; the 4-, 8- and 16-bar means 14.5, 12.5, 8.5.
    EXPECT_FLOAT_EQ(lines.getValue(0, 15), (14.5f + 12.5f + 8.5f) / 3);
    // A cycle of 1 starts at bar 3; a cycle of 6 not within 20 bars.
    EXPECT_EQ(lines.getValue(1, 2), 0);
    EXPECT_FLOAT_EQ(lines.getValue(1, 3), (4 + 3.5f + 2.5f) / 3);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lines.getValue(5, i), 0) << i;
}

TEST(PriceOverlayCalculatorsTest, RailAveragesCloseHighAndLowFromBarNMinus1)
{
    BarSeries series(40);
    MACalculator rail(3);
    rail.setPrices({&KLineNode::close, &KLineNode::high, &KLineNode::low});
    rail.setCycles({28, 28, 28});
    rail.computeAll(series.bars);
    for (int i = 0; i < 27; ++i)
        for (int line = 0; line < 3; ++line)
            EXPECT_EQ(rail.getValue(line, i), 0) << "line " << line << " bar " << i;
    for (int i = 27; i < 40; ++i) {
        double closes = 0;
        for (int k = i - 27; k <= i; ++k)
            closes += double(series.bars[size_t(k)]->close);
        EXPECT_FLOAT_EQ(rail.getValue(0, i), float(closes / 28)) << i;
        EXPECT_LT(rail.getValue(0, i), rail.getValue(1, i)) << i;
        EXPECT_GT(rail.getValue(0, i), rail.getValue(2, i)) << i;
    }
}

TEST(PriceOverlayCalculatorsTest, SmoothedAveragesTakeTheShiftedCloseAndBarZeroBeforeTheFirst)
{
    BarSeries series = risingWithARange(12);
    SMMACalculator averages;
    averages.setCycles({4, 2, 3, 10});
    averages.computeAll(series.bars);
    // JAW (cycle 4, shift 2) at bar 5: S = 3 + 4 + 5 + 6, shifted close 4.
    EXPECT_FLOAT_EQ(averages.getValue(SMMACalculator::JAW, 5), (18 - 18 / 4.0f + 4) / 4);
    EXPECT_EQ(averages.getValue(SMMACalculator::JAW, 2), 0);
    // TEETH (cycle 2, shift 3) at bar 1 reaches back before bar 0.
    EXPECT_FLOAT_EQ(averages.getValue(SMMACalculator::TEETH, 1), (3 - 1.5f + 1) / 2);
    // LIPS (cycle 3, shift 10) at bar 4: the shift lands before bar 0, so
    // bar 0's close stands in.
    EXPECT_FLOAT_EQ(averages.getValue(SMMACalculator::LIPS, 4), (12 - 4 + 1) / 3.0f);
    // Bar 0 reads 0 on every line, whatever the cycles.
    averages.setCycles({1, 1, 1, 1});
    averages.computeAll(series.bars);
    for (int line : {SMMACalculator::JAW, SMMACalculator::TEETH, SMMACalculator::LIPS}) {
        EXPECT_EQ(averages.getValue(line, 0), 0);
        // A shift of 1: the close before, 3.
        EXPECT_FLOAT_EQ(averages.getValue(line, 3), 3) << line;
    }
}

TEST(PriceOverlayCalculatorsTest, WeightedAveragesWeighTheirClosesFourWays)
{
    BarSeries series{2, 3, 7, 4, 6};
    WMACalculator averages;
    averages.setCycle(3);
    averages.computeAll(series.bars);
    for (int line = 0; line < WMACalculator::kLines; ++line) {
        EXPECT_EQ(averages.getValue(line, 0), 0);
        EXPECT_EQ(averages.getValue(line, 1), 0);
    }
    // Bar 4: closes 7, 4, 6, the newest last.
    const struct {
        int line;
        float value;
    } cases[] = {
        {0, (2 * 6 + 7 + 4) / 4.0f},
        {1, (1 * 7 + 2 * 4 + 3 * 6) / 6.0f},
        {2, (1 * (7 + 4) + 2 * (4 + 6)) / 6.0f},
        {3, (1 * 7 + 4 * 4 + 9 * 6) / 14.0f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(averages.getValue(c.line, 4), c.value) << "average " << c.line + 1;

    // A cycle of 1: every average is the close (the third has no pair and
    // keeps it).
    averages.setCycle(1);
    averages.computeAll(series.bars);
    for (int i = 1; i < 5; ++i)
        for (int line = 0; line < WMACalculator::kLines; ++line)
            EXPECT_EQ(averages.getValue(line, i), series.bars[size_t(i)]->close)
                << "average " << line + 1 << " bar " << i;
}

TEST(PriceOverlayCalculatorsTest, LiveUpdatesMatchAFullRecomputation)
{
    const indicator_test::CalculatorMaker makers[] = {
        [] {
            auto bands = std::make_unique<BOLLCalculator>();
            bands->setCycle(5);
            return std::unique_ptr<IndicatorCalculator>(std::move(bands));
        },
        [] {
            auto lines = std::make_unique<PBXCalculator>();
            lines->setCycles({1, 2, 3, 4, 5, 6});
            return std::unique_ptr<IndicatorCalculator>(std::move(lines));
        },
        [] {
            auto averages = std::make_unique<SMMACalculator>();
            averages->setCycles({5, 3, 2, 8});
            return std::unique_ptr<IndicatorCalculator>(std::move(averages));
        },
        [] {
            auto averages = std::make_unique<WMACalculator>();
            averages->setCycle(6);
            return std::unique_ptr<IndicatorCalculator>(std::move(averages));
        },
    };
    for (const auto& make : makers)
        EXPECT_TRUE(liveUpdatesMatchRecomputation(make));
}

}  // namespace

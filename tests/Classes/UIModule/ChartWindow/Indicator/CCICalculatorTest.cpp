// The commodity channel index.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/CCICalculator.h"

namespace {

using indicator_test::BarSeries;

TEST(CCICalculatorTest, BarsBeforeThePeriodDivideTheTypicalPriceByTheFactorAlone)
{
    // Average 0 and distance 1: CCI = TP / 0.015, held within 1000.
    const struct {
        float high, low, close;
        float cci;
    } cases[] = {
        {3, 3, 3, 200}, {12, 0, 3, 333.3333f}, {16, 14, 15.3f, 1000}, {40, 20, 30, 1000}, {-20, -40, -30, -1000},
    };
    for (const auto& c : cases) {
        BarSeries series(0);
        series.add(c.close, c.high, c.low, c.close, 1);
        CCICalculator cci;
        cci.computeAll(series.bars);
        EXPECT_NEAR(cci.getValue(CCICalculator::CCI, 0), c.cci, 0.001f) << c.high << " " << c.low << " " << c.close;
        EXPECT_EQ(cci.getValue(CCICalculator::AVERAGE, 0), 0);
    }
}

TEST(CCICalculatorTest, TheAverageIsOfTheBarsBeforeAndTheDistanceUsesTheirOwnAverages)
{
    BarSeries series{10, 12, 14, 13};
    CCICalculator cci;
    cci.setPeriod(3);
    cci.computeAll(series.bars);
    // Bar 3: the closes of bars 0 to 2 average 12; their own averages are 0,
    // so their distances are their closes, 12 on average.
    EXPECT_FLOAT_EQ(cci.getValue(CCICalculator::AVERAGE, 3), 12);
    EXPECT_FLOAT_EQ(cci.getValue(CCICalculator::CCI, 3), (13 - 12) / (12 * 0.015f));
}

TEST(CCICalculatorTest, AFlatWindowDividesByTheFactorAlone)
{
    // Closes of 10 throughout: from bar 4 on, every bar of the window closes
    // at its own average, so the distance is 0.
    BarSeries series{10, 10, 10, 10, 10};
    series.add(10, 13, 10, 10, 1);
    CCICalculator cci;
    cci.setPeriod(2);
    cci.computeAll(series.bars);
    // Typical price 11 against the average 10.
    EXPECT_NEAR(cci.getValue(CCICalculator::CCI, 5), 1 / 0.015f, 0.001f);
}

TEST(CCICalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<CCICalculator>(); }));
}

}  // namespace

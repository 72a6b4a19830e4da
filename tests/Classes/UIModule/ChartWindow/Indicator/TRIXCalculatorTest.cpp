// The rate of change of the triple exponential average and its signal.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/TRIXCalculator.h"

namespace {

using indicator_test::BarSeries;

TEST(TRIXCalculatorTest, TheFirstTripleAverageIsComparedWithOneAndTheAveragesWarmUpOnTheirInput)
{
    BarSeries series{10, 12, 11, 13, 14};
    TRIXCalculator trix;
    trix.setCycles(3, 2);
    trix.computeAll(series.bars);
    // Bars 0 and 1 (below N - 1) read 0; the signal is 1 below M - 1.
    EXPECT_EQ(trix.getValue(TRIXCalculator::TRIX, 0), 0);
    EXPECT_EQ(trix.getValue(TRIXCalculator::TRIX, 1), 0);
    EXPECT_EQ(trix.getValue(TRIXCalculator::SIGNAL, 0), 1);
    EXPECT_EQ(trix.getValue(TRIXCalculator::SIGNAL, 1), 0);
    // Bar 2: the first average (2 x 10 + 2 x 11) / 4 = 10.5 passes through
    // the other two (one bar fed, fewer than N - 1) and is compared with 1.
    EXPECT_FLOAT_EQ(trix.getValue(TRIXCalculator::TRIX, 2), 950);
    EXPECT_FLOAT_EQ(trix.getValue(TRIXCalculator::SIGNAL, 2), 475);
    // Bar 3: 11.75, then 11.125, then 10.8125 against 10.5.
    const float change = (10.8125f - 10.5f) * 100 / 10.5f;
    EXPECT_FLOAT_EQ(trix.getValue(TRIXCalculator::TRIX, 3), change);
    EXPECT_FLOAT_EQ(trix.getValue(TRIXCalculator::SIGNAL, 3), (950 + change) / 2);
}

TEST(TRIXCalculatorTest, NewCyclesStartFromEmptyAverages)
{
    BarSeries series(80);
    TRIXCalculator changed;
    changed.setCycles(3, 2);
    changed.computeAll(series.bars);
    changed.setCycles(12, 20);
    changed.computeAll(series.bars);
    changed.computeAll(series.bars);
    TRIXCalculator fresh;
    fresh.setCycles(12, 20);
    fresh.computeAll(series.bars);
    EXPECT_TRUE(indicator_test::sameValues(changed, fresh));
}

TEST(TRIXCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto trix = std::make_unique<TRIXCalculator>();
        trix->setCycles(4, 3);
        return trix;
    }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<TRIXCalculator>(); }));
}

} // namespace

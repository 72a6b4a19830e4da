// The MACD lines and the OSMA histogram value.

#include "ClosingBars.h"
#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/OSMACalculator.h"

namespace {

using indicator_test::ClosingBars;

// Feeds short runs of closes through the MACD and OSMA calculators and compares each line with the
// recurrence worked by hand. The averages carry state from bar to bar: each EMA takes 2 / (cycle +
// 1) of the new value and the rest of the previous one, and OSMA subtracts a mean of the MACD line
// from it. Cycles are set before computeAll, and live updates must end at the same values as a
// full computation.
TEST(MACDCalculatorTest, TheSecondBarStepsFromTheFirstClose)
{
    ClosingBars series({10, 11});
    MACDCalculator macd;
    macd.setCycles(12, 26, 9);
    macd.computeAll(series.bars);
    for (int line = 0; line < MACDCalculator::kLineCount; ++line)
        EXPECT_EQ(macd.getValue(line, 0), 0.0f) << line;
    // Bar 0 shows 0 on every line, but the EMA steps from its close: 10 x 11 / 13 + 11 x 2 / 13 =
    // 10.1538. Starting from the shown 0 would give 1.69.
    EXPECT_FLOAT_EQ(macd.getValue(MACDCalculator::kShortEMA, 1), 2 * 11.0f / 13 + 10 * 11.0f / 13);
    const float diff = 2.0f / 13 - 2.0f / 27;
    EXPECT_NEAR(macd.getValue(MACDCalculator::kDiff, 1), 0.079772f, 1e-6f);
    // The difference of two floats near 10, whose spacing is about 1e-6, hence an absolute
    // tolerance.
    EXPECT_NEAR(macd.getValue(MACDCalculator::kDiff, 1), diff, 1e-6f);
    EXPECT_NEAR(macd.getValue(MACDCalculator::kDea, 1), 0.015954f, 1e-6f);
    // The signal line does start from 0: 0 x 8 / 10 + 2 x diff / 10.
    EXPECT_FLOAT_EQ(macd.getValue(MACDCalculator::kDea, 1), macd.getValue(MACDCalculator::kDiff, 1) / 5);
    EXPECT_NEAR(macd.getValue(MACDCalculator::kMacd, 1), 0.127635f, 2e-6f);
}

TEST(MACDCalculatorTest, LaterBarsStepFromTheBarBeforeAndLiveUpdatesAgree)
{
    ClosingBars series({10, 11, 13, 12});
    MACDCalculator macd;
    macd.setCycles(3, 5, 2);
    macd.computeAll(series.bars);
    // Short EMA of bar 2: previous x 2 / 4 + 2 x 13 / 4.
    const float short1 = macd.getValue(MACDCalculator::kShortEMA, 1);
    EXPECT_FLOAT_EQ(macd.getValue(MACDCalculator::kShortEMA, 2), short1 * 2 / 4 + 2 * 13.0f / 4);
    const float diff2 = macd.getValue(MACDCalculator::kDiff, 2);
    // A signal cycle of 2 weighs the previous value 1/3 and the new difference 2/3.
    const float dea2 = macd.getValue(MACDCalculator::kDea, 1) * 1 / 3 + 2 * diff2 / 3;
    EXPECT_FLOAT_EQ(macd.getValue(MACDCalculator::kDea, 2), dea2);
    EXPECT_FLOAT_EQ(macd.getValue(MACDCalculator::kMacd, 2), 2 * (diff2 - dea2));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto calculator = std::make_unique<MACDCalculator>();
        calculator->setCycles(12, 26, 9);
        return calculator;
    }));
}

TEST(MACDCalculatorTest, FewerThanTwoBarsGiveZeros)
{
    ClosingBars series({42});
    MACDCalculator macd;
    macd.computeAll(series.bars);
    // A single bar still gets an entry on each line, so reading index 0 is valid.
    ASSERT_EQ(macd.getBarCount(), 1);
    for (int line = 0; line < MACDCalculator::kLineCount; ++line)
        EXPECT_EQ(macd.getValue(line, 0), 0.0f) << line;
}

TEST(OSMACalculatorTest, TheMeanOfTheSignalCycleComesOffOnceItIsWhole)
{
    ClosingBars series({10, 11, 13, 12, 14, 15, 13, 16, 17, 15, 18});
    OSMACalculator osma;
    osma.setCycles(12, 26, 9);
    osma.computeAll(series.bars);
    EXPECT_EQ(osma.getValue(OSMACalculator::kOsma, 0), 0.0f);
    // Bars 1 to 7: OSMA = MACD.
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(osma.getValue(OSMACalculator::kOsma, i), osma.getValue(MACDCalculator::kMacd, i)) << i;
    // From bar 8 the mean of the last nine MACD values, bar 0's zero
    // included while it is among them.
    for (int i = 8; i <= 10; ++i) {
        float sum = 0;
        // A cycle of 9 is first whole at bar 8, covering bars 0 to 8; at bar 9 the window is bars
        // 1 to 9 and the zero has left it.
        for (int k = i - 8; k <= i; ++k)
            sum += osma.getValue(MACDCalculator::kMacd, k);
        EXPECT_FLOAT_EQ(osma.getValue(OSMACalculator::kOsma, i), osma.getValue(MACDCalculator::kMacd, i) - sum / 9)
            << i;
    }
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto calculator = std::make_unique<OSMACalculator>();
        calculator->setCycles(5, 10, 4);
        return calculator;
    }));
}

TEST(OSMACalculatorTest, ASignalCycleOfTwoStillLeavesTheSecondBarAtMACD)
{
    ClosingBars series({10, 11, 13});
    OSMACalculator osma;
    osma.setCycles(12, 26, 2);
    osma.computeAll(series.bars);
    // Bars 0 and 1 already fill a window of two, yet bar 1 is left at MACD; the mean first comes
    // off at bar 2.
    EXPECT_EQ(osma.getValue(OSMACalculator::kOsma, 1), osma.getValue(MACDCalculator::kMacd, 1));
    const float m1 = osma.getValue(MACDCalculator::kMacd, 1);
    const float m2 = osma.getValue(MACDCalculator::kMacd, 2);
    EXPECT_FLOAT_EQ(osma.getValue(OSMACalculator::kOsma, 2), m2 - (m1 + m2) / 2);
}

}  // namespace

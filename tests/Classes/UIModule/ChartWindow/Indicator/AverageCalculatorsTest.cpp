// The simple and exponential moving averages of the close.

#include "ClosingBars.h"
#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/EXPMACalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/MACalculator.h"

namespace {

using indicator_test::ClosingBars;

const std::vector<float> kCloses = {10, 11, 12, 11, 13, 14, 13, 15, 16, 15};

TEST(MACalculatorTest, AveragesStartOnceAWholeCycleIsThere)
{
    ClosingBars series(kCloses);
    MACalculator averages(3);
    averages.setCycles({5, 1, 3});
    averages.computeAll(series.bars);
    const struct {
        int line;
        int bar;
        float value;
    } cases[] = {
        {0, 3, 0},                  // four bars: no average of five yet
        {0, 4, 11.4f},              // (10 + 11 + 12 + 11 + 13) / 5
        {0, 9, 14.6f},              // (14 + 13 + 15 + 16 + 15) / 5
        {1, 0, 0},                  // the first bar stays 0 even for a cycle of 1
        {1, 1, 11},                 // a cycle of 1 is the close itself
        {1, 9, 15},
        {2, 1, 0},
        {2, 2, 11},                 // (10 + 11 + 12) / 3
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(averages.getValue(c.line, c.bar), c.value) << "line " << c.line << " bar " << c.bar;
}

TEST(MACalculatorTest, ACycleLongerThanTheBarsGivesZeros)
{
    ClosingBars series(kCloses);
    MACalculator averages(1);
    averages.setCycles({11});
    averages.computeAll(series.bars);
    for (int i = 0; i < averages.getBarCount(); ++i)
        EXPECT_EQ(averages.getValue(0, i), 0.0f) << i;
    // A cycle below 1 counts as 1.
    averages.setCycles({0});
    averages.computeAll(series.bars);
    EXPECT_FLOAT_EQ(averages.getValue(0, 5), 14);
}

TEST(EXPMACalculatorTest, ClosesUntilTheCycleThenExponentialSteps)
{
    ClosingBars series(kCloses);
    EXPMACalculator averages(4);
    averages.setCycles({5, 10, 0, 1});
    averages.computeAll(series.bars);
    const float cycle5[] = {10, 11, 12, 11, 11.666667f, 12.444446f, 12.629631f, 13.419754f, 14.279836f, 14.519890f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(averages.getValue(0, i), cycle5[i], 1e-5f) << "bar " << i;
        // A cycle of 0: no line.
        EXPECT_EQ(averages.getValue(2, i), 0.0f) << "bar " << i;
        // A cycle of 1: (0 x previous + 2 x close) / 2.
        EXPECT_EQ(averages.getValue(3, i), kCloses[size_t(i)]) << "bar " << i;
    }
    // Cycle 10: bars 0 to 8 are their closes, bar 9 (9 x close 8 + 2 x close 9) / 11.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(averages.getValue(1, i), kCloses[size_t(i)]) << "bar " << i;
    EXPECT_FLOAT_EQ(averages.getValue(1, 9), (9 * 16.0f + 2 * 15.0f) / 11);
}

TEST(EXPMACalculatorTest, LiveUpdatesOfTheNewestBarStepFromTheBarBefore)
{
    ClosingBars series(kCloses);
    EXPMACalculator averages(1);
    averages.setCycles({5});
    averages.computeAll(series.bars);
    // The newest bar moves twice; each time it is computed again from bar 8.
    for (float close : {20.0f, 15.0f}) {
        series.bars.back()->close = close;
        averages.computeBar(series.bars, 9);
        EXPECT_FLOAT_EQ(averages.getValue(0, 9), (4 * averages.getValue(0, 8) + 2 * close) / 6) << close;
    }
    EXPECT_NEAR(averages.getValue(0, 9), 14.519890f, 1e-5f);
}

TEST(AverageCalculatorsTest, LiveUpdatesEqualAFullRecomputation)
{
    const struct {
        const char* name;
        indicator_test::CalculatorMaker make;
    } cases[] = {
        {"MA", [] {
             auto calculator = std::make_unique<MACalculator>(3);
             calculator->setCycles({5, 10, 20});
             return std::unique_ptr<IndicatorCalculator>(std::move(calculator));
         }},
        {"EXPMA", [] {
             auto calculator = std::make_unique<EXPMACalculator>(4);
             calculator->setCycles({5, 10, 0, 60});
             return std::unique_ptr<IndicatorCalculator>(std::move(calculator));
         }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation(c.make)) << c.name;
}

}  // namespace

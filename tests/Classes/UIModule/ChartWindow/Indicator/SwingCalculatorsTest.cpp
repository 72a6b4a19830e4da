// The swing index of the SI pane and the accumulated swing of the ASI pane,
// which weigh the ranges of a bar apart.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/ASICalculator.h"
#include "Classes/UIModule/ChartWindow/Indicator/SICalculator.h"

namespace {

using indicator_test::BarSeries;

struct OpenHighLowClose {
    float open, high, low, close;
};

BarSeries pairOf(const OpenHighLowClose& previous, const OpenHighLowClose& bar)
{
    BarSeries series(0);
    series.add(previous.open, previous.high, previous.low, previous.close, 1);
    series.add(bar.open, bar.high, bar.low, bar.close, 1);
    return series;
}

TEST(SwingCalculatorsTest, EachRangeRuleGivesItsValue)
{
    // a = |high - close(p)|, b = |low - close(p)|, c = |high - low(p)|,
    // d = |close(p) - open(p)|.
    const struct {
        const char* what;
        OpenHighLowClose previous, bar;
        float si, asi;
    } cases[] = {
        // a 2, b 0.5, c 4, d 1: r = c + d / 4 = 4.25 for both; x = 3.25.
        {"c largest", {10, 12, 9, 11}, {11, 13, 10.5f, 12.5f}, 3.25f * 16 * 2 / 4.25f, 3.25f * 16 * 2 / 4.25f},
        // a 1.5, b 4, c 0.5, d 1: r = a / 2 + b + d / 4 = 5; x = -1.25.
        {"b largest", {10, 12, 9, 11}, {8, 9.5f, 7, 8.5f}, -16, -16},
        // A close below its low: a 4, b 3, c 3, d 0, x 4.25. The SI pane
        // takes r = b / 2 + a + d / 4 = 5.5, ASI keeps r = d / 4 + c = 3.
        {"a largest", {10, 12, 11, 10}, {12, 14, 13, 13.5f}, 4.25f * 16 * 4 / 5.5f, 4.25f * 16 * 4 / 3},
        // Nothing moved: r becomes 1 and x is 0.
        {"unchanged", {10, 10, 10, 10}, {10, 10, 10, 10}, 0, 0},
    };
    for (const auto& c : cases) {
        BarSeries series = pairOf(c.previous, c.bar);
        SICalculator si;
        si.computeAll(series.bars);
        EXPECT_EQ(si.getValue(0, 0), 0) << c.what;
        EXPECT_NEAR(si.getValue(0, 1), c.si, 0.0001f) << c.what;
        EXPECT_NEAR(ASICalculator::swingValue(series.bars, 1), c.asi, 0.0001f) << c.what;
    }
}

TEST(SwingCalculatorsTest, ASISumsAWindowThatIncludesTheFirstBarsOne)
{
    // Flat bars swing 0, the first counts 1.0.
    BarSeries series(0);
    for (int i = 0; i < 30; ++i)
        series.add(10, 10, 10, 10, 1);
    ASICalculator asi;
    asi.setCycles(26, 3);
    asi.computeAll(series.bars);
    EXPECT_EQ(ASICalculator::swingValue(series.bars, 0), 1.0f);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(asi.getValue(ASICalculator::ASI, i), i == 25 ? 1.0f : 0.0f) << i;
    // ASIMA averages three sums, the zeros before bar 25 included.
    const float third = 1.0f / 3;
    const float asima[] = {0, third, third, third, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(asi.getValue(ASICalculator::ASIMA, 24 + i), asima[i]) << 24 + i;
}

TEST(SwingCalculatorsTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] {
        auto asi = std::make_unique<ASICalculator>();
        asi->setCycles(5, 4);
        return asi;
    }));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<SICalculator>(); }));
}

} // namespace

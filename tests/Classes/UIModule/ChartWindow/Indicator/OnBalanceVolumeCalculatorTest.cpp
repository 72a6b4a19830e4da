// On-balance volume and its two averages, whole numbers in units of
// 100,000.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/OnBalanceVolumeCalculator.h"

namespace {

using indicator_test::BarSeries;
using Line = OnBalanceVolumeCalculator::Line;

// Bars of (close, volume).
BarSeries closesAndVolumes(std::initializer_list<std::pair<float, uint64_t>> bars)
{
    BarSeries series(0);
    for (const auto& [close, volume] : bars)
        series.add(close, close, close, close, volume);
    return series;
}

TEST(OnBalanceVolumeCalculatorTest, RisesAndEqualClosesAddFallsSubtractAndBarZeroShowsNothing)
{
    BarSeries series = closesAndVolumes({{10, 200000}, {11, 100000}, {10.5f, 50000}, {10.5f, 30000}});
    OnBalanceVolumeCalculator obv;
    obv.computeAll(series.bars);
    const int64_t expected[] = {0, 3, 2, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(obv.getOBV(i), expected[i]) << i;
        EXPECT_EQ(obv.getValue(Line::OBV, i), float(expected[i])) << i;
    }
    // The averages start at bar 1's value, so bar 1 is exact; bar 0 has
    // nothing to average.
    EXPECT_EQ(obv.getAverage(Line::FIRST, 0), 0);
    EXPECT_EQ(obv.getAverage(Line::FIRST, 1), 3);
    EXPECT_EQ(obv.getAverage(Line::SECOND, 1), 3);
    // Bar 2: (2 x 2 + 11 x 3) / 13 and (2 x 2 + 25 x 3) / 27, truncated.
    EXPECT_EQ(obv.getAverage(Line::FIRST, 2), 2);
    EXPECT_EQ(obv.getAverage(Line::SECOND, 2), 2);
}

TEST(OnBalanceVolumeCalculatorTest, TheTotalIsTruncatedTowardZero)
{
    // Bar 0 gives the total's start; bar 1 adds nothing (equal close) or
    // falls by its volume.
    const struct {
        uint64_t start;
        float close;
        uint64_t volume;
        int64_t shown;
    } cases[] = {
        {99999, 10, 0, 0},  {100000, 10, 0, 1}, {149999, 10, 0, 1},     {0, 9, 150000, -1},
        {0, 9, 149999, -1}, {0, 9, 99999, 0},   {50000, 9, 250000, -2}, {5000000100000, 10, 0, 50000001},
    };
    for (const auto& c : cases) {
        BarSeries series = closesAndVolumes({{10, c.start}, {c.close, c.volume}});
        OnBalanceVolumeCalculator obv;
        obv.computeAll(series.bars);
        EXPECT_EQ(obv.getOBV(1), c.shown) << c.start << " " << c.volume;
        EXPECT_EQ(obv.getAverage(Line::FIRST, 1), c.shown);
    }
}

TEST(OnBalanceVolumeCalculatorTest, TheSpanCountsBarsFromOneAndTheFirstVisibleBarWhenItCounts)
{
    // OBV 0, 5, 2, 8, -3.
    BarSeries series = closesAndVolumes({{10, 200000}, {11, 300000}, {10, 300000}, {11, 600000}, {10, 1100000}});
    OnBalanceVolumeCalculator obv;
    obv.computeAll(series.bars);
    const auto& bars = series.bars;
    const struct {
        std::vector<KLineNode*> visible;
        bool highFromZero;
        int64_t high, low;
    } cases[] = {
        {{bars[1], bars[2], bars[3]}, false, 8, 2},
        {{bars[2], bars[3], bars[4]}, false, 8, -3},
        // Bar 0 on screen does not count: both start from 0.
        {{bars[0], bars[1], bars[2]}, false, 5, 0},
        // Only negative values: the top stays at 0 when asked.
        {{bars[4]}, true, 0, -3},
        {{bars[4]}, false, -3, -3},
        {{}, false, 0, 0},
    };
    for (const auto& c : cases) {
        const OnBalanceSpan span = obv.findSpan(c.visible, c.highFromZero);
        EXPECT_EQ(span.high, c.high) << c.visible.size() << c.highFromZero;
        EXPECT_EQ(span.low, c.low) << c.visible.size() << c.highFromZero;
    }
}

TEST(OnBalanceVolumeCalculatorTest, LiveUpdatesEqualARecomputation)
{
    BarSeries series(0);
    for (int i = 0; i < 40; ++i)
        series.add(100, 102, 98, 100.0f + float((i * 7) % 5), uint64_t(100000 + 61237 * (i % 9)));
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation(
        [] {
            auto obv = std::make_unique<OnBalanceVolumeCalculator>();
            obv->setPeriods(3, 7);
            return obv;
        },
        series, 6, 70001));
}

} // namespace

// Volumes from a gateway's list or a history file can be anything: past
// the signed range, or summing past it. The total stops at the largest
// magnitude in the bars' direction instead of wrapping to the other sign,
// and the averages stay between the values they follow.
TEST(OnBalanceVolumeCalculatorTest, HugeVolumesStopAtTheLargestTotalInsteadOfWrapping)
{
    constexpr uint64_t kHuge = 0xFFFFFFFFFFFFFFF0ull;
    constexpr int64_t kTop = 92233720368547;  // the largest total in units
    const struct {
        const char* name;
        std::initializer_list<std::pair<float, uint64_t>> bars;
        int64_t last;
    } cases[] = {
        {"rises past the top", {{10, 0}, {11, kHuge}, {12, kHuge}, {13, 1}}, kTop},
        {"falls past the bottom", {{10, 0}, {9, kHuge}, {8, kHuge}}, -kTop},
        {"a top then a fall", {{10, 0}, {11, kHuge}, {12, kHuge}, {11, 9223372036854775807ull}}, 0},
        {"a huge first bar", {{10, kHuge}, {11, kHuge}}, kTop},
    };
    for (const auto& c : cases) {
        BarSeries series = closesAndVolumes(c.bars);
        OnBalanceVolumeCalculator obv;
        obv.setPeriods(300, 300);
        obv.computeAll(series.bars);
        const int last = obv.getBarCount() - 1;
        EXPECT_EQ(obv.getOBV(last), c.last) << c.name;
        for (int i = 1; i <= last; ++i)
            for (Line line : {Line::FIRST, Line::SECOND}) {
                EXPECT_LE(obv.getAverage(line, i), kTop) << c.name << " bar " << i;
                EXPECT_GE(obv.getAverage(line, i), -kTop) << c.name << " bar " << i;
            }
    }
}

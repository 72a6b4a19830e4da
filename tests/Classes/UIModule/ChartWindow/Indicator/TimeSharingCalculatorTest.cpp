// The running volume-weighted average price of the time-sharing line.

#include "ClosingBars.h"
#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/TimeSharingCalculator.h"

namespace {

using indicator_test::ClosingBars;

TEST(TimeSharingCalculatorTest, TheAverageRunsFromTheFirstBar)
{
    const struct {
        const char* name;
        std::vector<float> closes;
        std::vector<uint64_t> volumes;
        std::vector<float> averages;
    } cases[] = {
        {"weighted", {10, 11, 12}, {100, 300, 0}, {10, 10.75f, 10.75f}},
        {"a day without volume", {10, 11, 12}, {0, 0, 0}, {0, 0, 0}},
        {"volume after a quiet start", {10, 20}, {0, 5}, {0, 20}},
        // Volumes beyond 32 bits add up exactly.
        {"large volumes", {2, 4}, {5000000000ull, 5000000000ull}, {2, 3}},
    };
    for (const auto& c : cases) {
        ClosingBars series(c.closes, c.volumes);
        TimeSharingCalculator average;
        average.computeAll(series.bars);
        ASSERT_EQ(average.getBarCount(), int(c.averages.size())) << c.name;
        for (size_t i = 0; i < c.averages.size(); ++i)
            EXPECT_FLOAT_EQ(average.getValue(0, int(i)), c.averages[i]) << c.name << " bar " << i;
    }
}

TEST(TimeSharingCalculatorTest, LiveUpdatesEqualAFullRecomputation)
{
    EXPECT_TRUE(
        indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<TimeSharingCalculator>(); }));
}

}  // namespace

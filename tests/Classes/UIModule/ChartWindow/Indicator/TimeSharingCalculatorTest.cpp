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
        // Traced for the first case: bar 1 gives (10 x 100 + 11 x 300) / 400 = 10.75, and bar 2,
        // having no volume, keeps it. A day without volume reads 0, not the close.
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
        // Asserted rather than expected, so a short result ends the test before the loop reads
        // bars that were not computed.
        ASSERT_EQ(average.getBarCount(), int(c.averages.size())) << c.name;
        for (size_t i = 0; i < c.averages.size(); ++i)
            EXPECT_FLOAT_EQ(average.getValue(0, int(i)), c.averages[i]) << c.name << " bar " << i;
    }
}

// The running sums give what summing every bar again for each bar gives:
// closes and volumes that vary over a long day, with quiet bars between.
TEST(TimeSharingCalculatorTest, RunningSumsEqualSummingEachBarAfresh)
{
    const struct {
        const char* name;
        float firstClose;
        float step;
        uint64_t volumeEvery;
    } cases[] = {
        {"gold minutes", 2350.25f, 0.37f, 1},
        {"cents with quiet bars", 0.1234f, 0.0007f, 3},
        {"huge prices", 98765.5f, 13.75f, 2},
    };
    for (const auto& c : cases) {
        std::vector<float> closes;
        std::vector<uint64_t> volumes;
        for (int i = 0; i < 1440; ++i) {
            // The remainder runs from 0 to 210, so the closes swing between 100 steps below
            // firstClose and 110 above it; both products stay well within int for 1440 bars.
            closes.push_back(c.firstClose + c.step * float((i * 7919) % 211) - c.step * 100);
            // Bar 0 gets volume 1 in every case, so the average is defined from the start; with
            // volumeEvery 3, two bars of three are quiet.
            volumes.push_back(i % int(c.volumeEvery) == 0 ? uint64_t(1 + (i * 104729) % 90001) : 0);
        }
        ClosingBars series(closes, volumes);
        TimeSharingCalculator average;
        average.computeAll(series.bars);
        for (size_t i = 0; i < closes.size(); ++i) {
            uint64_t volume = 0;
            double priceVolume = 0;
            for (size_t k = 0; k <= i; ++k) {
                volume += volumes[k];
                // The product is rounded to float and only then widened and added in double.
                // Multiplying in double here would shift the last digits of the reference.
                priceVolume += double(float(double(volumes[k])) * closes[k]);
            }
            const float expected = float(priceVolume / (volume == 0 ? 1.0 : double(volume)));
            ASSERT_FLOAT_EQ(average.getValue(0, int(i)), expected) << c.name << " bar " << i;
        }
    }
}

TEST(TimeSharingCalculatorTest, LiveUpdatesEqualAFullRecomputation)
{
    // The helper is given a factory instead of a calculator, so it builds its own instances.
    EXPECT_TRUE(
        indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<TimeSharingCalculator>(); }));
}

}  // namespace

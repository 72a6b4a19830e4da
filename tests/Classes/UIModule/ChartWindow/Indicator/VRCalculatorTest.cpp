// The volume ratio.

#include "RunningStateCheck.h"

#include "Classes/UIModule/ChartWindow/Indicator/VRCalculator.h"

namespace {

using indicator_test::BarSeries;

struct Move {
    float close;
    uint64_t volume;
};

TEST(VRCalculatorTest, RisingVolumeOverTheRestInPercent)
{
    const struct {
        const char* name;
        std::vector<Move> bars;
        // Bar 3 with period 3 covers bars 1 to 3, each judged against the close before it. The
        // mixed case has 30 rising against 10 falling plus 30 unchanged: 30 / 40 = 75 percent.
        // Only rising gives 60 / 1 = 6000 percent; the volume of bar 0 is left out.
        float vr;
    } cases[] = {
        {"only rising: the rest counts as 1", {{10, 5}, {11, 10}, {12, 20}, {13, 30}}, 6000},
        {"only falling or unchanged", {{13, 5}, {12, 10}, {12, 20}, {11, 30}}, 0},
        {"mixed", {{10, 5}, {11, 30}, {10, 10}, {10, 30}}, 75},
    };
    for (const auto& c : cases) {
        BarSeries series(0);
        for (const Move& move : c.bars)
            series.add(move.close, move.close, move.close, move.close, move.volume);
        VRCalculator vr;
        vr.setPeriod(3);
        vr.computeAll(series.bars);
        EXPECT_FLOAT_EQ(vr.getValue(0, 3), c.vr) << c.name;
        // Windows that reach back to bar 0 read 0.
        EXPECT_EQ(vr.getValue(0, 2), 0) << c.name;
        // Bar 0 has no earlier close to be compared with, so it must read 0 as well.
        EXPECT_EQ(vr.getValue(0, 0), 0) << c.name;
    }
}

TEST(VRCalculatorTest, LiveUpdatesEqualARecomputation)
{
    EXPECT_TRUE(indicator_test::liveUpdatesMatchRecomputation([] { return std::make_unique<VRCalculator>(); }));
}

}  // namespace

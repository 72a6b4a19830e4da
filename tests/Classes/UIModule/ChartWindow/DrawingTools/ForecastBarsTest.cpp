// The forecast's bars along a sketched segment.

#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastBars.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace ForecastBars;

namespace {

constexpr int kBarSeconds = 900;
constexpr uint32_t kNewest = 1700000000;

// Three real bars and a repeatable chooser let each generated bar be checked by number. The
// pointers in real lead into owned, so owned must keep its bars while segments are made.
class ForecastBarsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three real bars of different shapes; the newest has its low at 990.
        const float shapes[][4] = {{1000, 1004, 996, 1001}, {1001, 1010, 990, 1005}, {995, 1000, 990, 998}};
        int index = 0;
        for (const auto& shape : shapes) {
            owned.push_back(std::make_unique<KLineNode>(kNewest - uint32_t(900 * (2 - index)), shape[0], shape[1],
                                                        shape[2], shape[3], 7, shape[0], false));
            owned.back()->index = index++;
            real.push_back(owned.back().get());
        }
    }

    // Picks the real bars in turn.
    Chooser inTurn()
    {
        // The counter belongs to the fixture, so a second segment goes on from where the first
        // stopped: with three bars the picks run 0, 1, 2, 0 and so on.
        return [this](int count) { return picks++ % count; };
    }

    std::vector<std::unique_ptr<KLineNode>> owned;
    std::vector<KLineNode*> real;
    std::vector<std::unique_ptr<KLineNode>> generated;
    int picks = 0;
};

float middle(const KLineNode& bar)
{
    return (bar.high + bar.low) / 2;
}

}  // namespace

TEST_F(ForecastBarsTest, TheMiddlesRiseEvenlyFromTheNewestBarsLow)
{
    // A rise of 10 over ten periods is 1 a bar. The middles start at the newest low, 990, not at
    // the segment's 1000: bar 0 copies a height of 8 and spans 986 to 994.
    generateSegment({kNewest, 1000}, {kNewest + 10 * kBarSeconds, 1010}, kBarSeconds, real, generated, inTurn());
    ASSERT_EQ(generated.size(), 10u);
    for (size_t i = 0; i < generated.size(); ++i) {
        const KLineNode& bar = *generated[i];
        const KLineNode& copied = *real[i % 3];
        EXPECT_NEAR(middle(bar), 990 + float(i), 1e-3f) << i;
        EXPECT_EQ(bar.time, kNewest + uint32_t(i) * kBarSeconds) << i;
        EXPECT_EQ(bar.index, 3 + int(i)) << "numbered after the real bars";
        EXPECT_EQ(bar.volume, 0u);
        // The copied bar's shape, moved.
        EXPECT_NEAR(bar.high - bar.low, copied.high - copied.low, 1e-3f) << i;
        EXPECT_NEAR(bar.close - bar.open, copied.close - copied.open, 1e-3f) << i;
    }
}

TEST_F(ForecastBarsTest, ALaterSegmentStartsFromTheLastBarMade)
{
    generateSegment({kNewest, 1000}, {kNewest + 2 * kBarSeconds, 1010}, kBarSeconds, real, generated, inTurn());
    ASSERT_EQ(generated.size(), 2u);
    // Read before the next call adds bars. The second bar has its middle at 995 and a height of
    // 20, so its low is 985, and the next middles are 985, 975 and 965.
    const float lastLow = generated.back()->low;
    generateSegment({kNewest + 2 * kBarSeconds, 1010}, {kNewest + 5 * kBarSeconds, 980}, kBarSeconds, real, generated,
                    inTurn());
    ASSERT_EQ(generated.size(), 5u);
    for (size_t i = 2; i < 5; ++i) {
        EXPECT_NEAR(middle(*generated[i]), lastLow - 10 * float(i - 2), 1e-3f) << i;
        EXPECT_EQ(generated[i]->index, int(i) + 3);
    }
}

TEST_F(ForecastBarsTest, ASegmentShorterThanOnePeriodOrWithoutRealBarsAddsNothing)
{
    struct Case {
        uint32_t to;
        bool withBars;
    };
    // One second short of a period, no length at all, and an end to the left, where an unsigned
    // difference would wrap to a huge one. The last is long enough but has no bar to copy.
    const Case cases[] = {{kNewest + kBarSeconds - 1, true}, {kNewest, true}, {kNewest - kBarSeconds, true},
                          {kNewest + 5 * kBarSeconds, false}};
    for (const Case& c : cases) {
        generateSegment({kNewest, 1000}, {c.to, 1010}, kBarSeconds, c.withBars ? real : std::vector<KLineNode*>{},
                        generated, inTurn());
        EXPECT_TRUE(generated.empty()) << c.to;
    }
}

TEST_F(ForecastBarsTest, AChoiceOutsideTheBarsIsKeptInside)
{
    // With three bars the chooser answers 7, which must come back to 2: the newest bar is 10 high,
    // the others 8 and 20.
    generateSegment({kNewest, 1000}, {kNewest + 2 * kBarSeconds, 1000}, kBarSeconds, real, generated,
                    [](int count) { return count + 4; });
    ASSERT_EQ(generated.size(), 2u);
    EXPECT_NEAR(generated[0]->high - generated[0]->low, 10, 1e-3f) << "the newest bar's shape";
}

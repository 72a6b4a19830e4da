// The bars of the volume pane: one bar's rectangle, the range of the
// visible volumes and the reuse of the bar list.

#include "ClosingBars.h"

#include "Classes/UIModule/ChartWindow/Indicator/VolumeBars.h"

#include <gtest/gtest.h>

namespace {

using indicator_test::ClosingBars;

TEST(VolumeBarsTest, ABarIsAsTallAsItsVolumeAndAtLeastTwoPixels)
{
    const struct {
        const char* name;
        uint64_t volume;
        int colour;
        float bottom;
        float top;
        uint8_t colourIndex;
    } cases[] = {
        {"plain", 100, 0, 18, 18 + 50, 0},
        {"falling", 100, 1, 18, 68, 1},
        {"third colour", 100, 2, 18, 68, 2},
        {"colour beyond the three", 100, 7, 18, 68, 1},
        {"tiny", 1, 0, 18, 20, 0},             // 0.5 pixels: raised to 2
        {"just two pixels", 4, 0, 18, 20, 0},
        {"empty", 0, 0, 0, 0, 0},              // nothing at the pane's foot
    };
    for (const auto& c : cases) {
        // A half width of 3 about x = 100 gives 97 to 103. From the foot at 18 with 0.5 pixels a
        // unit, a volume of 100 reaches 18 + 50 = 68, and a volume of 4 just makes the two pixels.
        // No volume puts both ends at 0 instead of at the foot, and a colour index past 2 becomes
        // 1.
        const CandleRect bar = VolumeBars::makeBar(3, 100, 18, 0.5f, c.volume, c.colour);
        EXPECT_FLOAT_EQ(bar.left, 97) << c.name;
        EXPECT_FLOAT_EQ(bar.right, 103) << c.name;
        EXPECT_FLOAT_EQ(bar.bottom, c.bottom) << c.name;
        EXPECT_FLOAT_EQ(bar.top, c.top) << c.name;
        EXPECT_EQ(bar.colour, c.colourIndex) << c.name;
    }
}

TEST(VolumeBarsTest, TheRangeTakesTheFirstOfEqualLargestAndTheLastOfEqualSmallest)
{
    ClosingBars series({1, 2, 3, 4}, {5, 9, 9, 2});
    uint64_t largest = 0, smallest = 0;
    VolumeBars::volumeRange(series.bars, largest, smallest);
    EXPECT_EQ(largest, 9u);
    EXPECT_EQ(smallest, 2u);
    ClosingBars quiet({1, 2}, {0, 0});
    // The variables still hold 9 and 2 from the call before, so zeros here prove that both are
    // written even when no bar has volume.
    VolumeBars::volumeRange(quiet.bars, largest, smallest);
    EXPECT_EQ(largest, 0u);
    EXPECT_EQ(smallest, 0u);
}

TEST(VolumeBarsTest, RecordsBeyondTheVisibleBarsAreKeptHidden)
{
    ClosingBars series({1, 2, 3}, {10, 20, 30});
    // A rising bar takes colour 0 and the others colour 1.
    series.bars[1]->rising = true;
    for (size_t i = 0; i < series.bars.size(); ++i)
        series.bars[i]->points[KLineNode::WickTop].x = 10.0f * float(i + 1);
    VolumeBars bars;
    // Half width 2, foot 0 and one pixel a unit: the third bar, centred on x = 30 with volume 30,
    // starts at 28 and is 30 tall.
    bars.layout(series.bars, 2, 0, 1);
    ASSERT_EQ(bars.getBars().size(), 3u);
    EXPECT_EQ(bars.getBars()[0].colour, 1);
    EXPECT_EQ(bars.getBars()[1].colour, 0);
    EXPECT_FLOAT_EQ(bars.getBars()[2].left, 28);
    EXPECT_FLOAT_EQ(bars.getBars()[2].top, 30);
    // Fewer bars in view: the list keeps its size, the rest hidden.
    bars.layout({series.bars[2]}, 2, 0, 1);
    // Whoever draws the list has to skip the hidden records, because its size is not the number of
    // bars in view.
    ASSERT_EQ(bars.getBars().size(), 3u);
    EXPECT_FLOAT_EQ(bars.getBars()[0].left, 28);
    EXPECT_EQ(bars.getBars()[1].colour, CandleRect::kHidden);
    EXPECT_EQ(bars.getBars()[2].colour, CandleRect::kHidden);
    // Unlike a layout with fewer bars, clear does drop the records.
    bars.clear();
    EXPECT_TRUE(bars.getBars().empty());
}

}  // namespace

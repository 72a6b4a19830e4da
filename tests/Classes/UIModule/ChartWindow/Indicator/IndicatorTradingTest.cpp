// The volume pane beside a K-line view of made-up bars: its scale and axis
// texts, the bars of the visible volumes, its value label and value box.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTrading.h"

#include <algorithm>

using namespace engine;

namespace {

// Gives the visible bars chosen volumes, adds a volume pane over them and checks its scale, bars,
// labels and value box. Volumes are written before the pane is added, because the tests read its
// scale and bars straight away. Later changes to volumes, zoom or the visible list show only after
// computeScale and then computePoints, in that order, since bar heights depend on the scale.
class IndicatorTradingTest : public IndicatorPaneTest {
protected:
    // A volume pane of 400 x 150 (drawing height 130 above a margin of 18)
    // over bars of the volumes in view, the first of them given, the rest 3.
    IndicatorTrading* volumePane(const std::vector<uint64_t>& volumes)
    {
        const std::vector<KLineNode*>& visible = view->getVisibleNodes();
        // Volumes beyond the number of visible bars are ignored, and an empty list makes every
        // visible bar 3.
        for (size_t i = 0; i < visible.size(); ++i)
            visible[i]->volume = i < volumes.size() ? volumes[i] : 3;
        return addIndicator<IndicatorTrading>(INDICATOR_TRADING, {}, 400, 150);
    }
};

TEST_F(IndicatorTradingTest, TheLargestVisibleVolumeFillsTheDrawingHeight)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorTrading* pane = volumePane({7});
    ASSERT_NE(pane, nullptr);
    ASSERT_FLOAT_EQ(pane->getDrawHeight(), 130);
    // The middle text is half the largest volume cut to a whole number: 7 / 2 = 3.5 reads 3.
    EXPECT_EQ(axisTexts(*pane), (std::vector<std::string>{"0", "3", "7"}));
    // The division is done in float and then widened. Dividing in double would differ by more than
    // EXPECT_DOUBLE_EQ allows.
    EXPECT_DOUBLE_EQ(pane->getPixelsPerUnit(), double(130.0f / 7.0f));
    EXPECT_DOUBLE_EQ(pane->getMaxValue(), 7);
    // The minimum is the smallest visible volume, yet the axis and the bars still start from 0: a
    // volume of 3 stands 3 x 130 / 7, about 55.7, above the margin.
    EXPECT_DOUBLE_EQ(pane->getMinValue(), 3);
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    ASSERT_EQ(pane->getBars().size(), visible.size());
    const CandleRect& tallest = pane->getBars()[0];
    EXPECT_FLOAT_EQ(tallest.bottom, 18);
    EXPECT_NEAR(tallest.top, 18 + 130, 1e-3f);
    EXPECT_FLOAT_EQ((tallest.left + tallest.right) / 2, visible[0]->points[KLineNode::WickTop].x);
    EXPECT_NEAR(pane->getBars()[1].top, 18 + 3 * 130.0f / 7, 1e-3f);
}

TEST_F(IndicatorTradingTest, TinyVolumesStayVisibleAndZeroVolumesDrawNothing)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorTrading* pane = volumePane({1000000, 1});
    ASSERT_NE(pane, nullptr);
    // To scale, a volume of 1 against 1000000 would be 0.00013 high; any volume above 0 gets at
    // least 2.
    EXPECT_FLOAT_EQ(pane->getBars()[1].top - pane->getBars()[1].bottom, 2);

    // Every volume 0: the scale divides by 1 and every bar is empty.
    for (KLineNode* node : nodes)
        node->volume = 0;
    pane->computeScale(6, 3);
    pane->computePoints(0, 1);
    EXPECT_EQ(axisTexts(*pane), (std::vector<std::string>{"0", "0", "0"}));
    EXPECT_DOUBLE_EQ(pane->getPixelsPerUnit(), 130);
    for (const CandleRect& bar : pane->getBars()) {
        // An empty bar has both ends at 0, not at the margin of 18 where other bars stand.
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.bottom, 0);
    }

    // No bars in view: nothing changes.
    std::vector<KLineNode*> none;
    pane->setVisibleNodes(&none);
    // A volume that would change the axis texts if the scale were still taken from the earlier
    // bars.
    nodes[0]->volume = 50;
    pane->computeScale(6, 3);
    pane->computePoints(0, 1);
    EXPECT_EQ(axisTexts(*pane), (std::vector<std::string>{"0", "0", "0"}));
    // The bars of the last computation are kept, not cleared.
    EXPECT_FALSE(pane->getBars().empty());
}

TEST_F(IndicatorTradingTest, BarsAreNarrowerThanTheCandlesButAtLeastOnePixelWide)
{
    ASSERT_NO_FATAL_FAILURE(show(200));
    IndicatorTrading* pane = volumePane({});
    ASSERT_NE(pane, nullptr);
    for (float zoom : {6.0f, 0.5f}) {
        zoomAt(zoom);
        ASSERT_NO_FATAL_FAILURE(settle());
        // The zoom changes the candle width, so the scale is taken again with the settled half
        // width before the bars are laid out.
        pane->computeScale(zoom, view->getCandleHalfWidth());
        pane->computePoints(0, 1);
        // Each side is 1.5 narrower than the candle's but never under 0.5: a half width of 3 gives
        // a bar 3 wide, a half width of 1 gives a bar 1 wide.
        const float half = std::max(view->getCandleHalfWidth() - 1.5f, 0.5f);
        const CandleRect& bar = pane->getBars().front();
        EXPECT_FLOAT_EQ(bar.right - bar.left, 2 * half) << "zoom " << zoom;
        // Rising bars in colour 0, falling ones in colour 1.
        EXPECT_EQ(bar.colour, view->getVisibleNodes().front()->rising ? 0 : 1);
    }
    // The narrowest candles.
    ASSERT_LT(view->getCandleHalfWidth(), 2);
    EXPECT_FLOAT_EQ(pane->getBars().front().right - pane->getBars().front().left, 1);
}

TEST_F(IndicatorTradingTest, TheValueLabelShowsTheVolumeOfTheBarUnderTheCursor)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorTrading* pane = volumePane({2000000, 9999});
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->getTitleLabel()->getString(), "Volume");
    EXPECT_EQ(pane->getValueLabel(0)->getColor(), skinColour(5));
    KLineNode* first = view->getVisibleNodes()[0];
    pane->updateValueLabels(first);
    EXPECT_TRUE(pane->getValueLabel(0)->isVisible());
    EXPECT_FALSE(pane->getTitleLabel()->isVisible());
    EXPECT_EQ(pane->getValueLabel(0)->getString(), "2.00M") << "in English; 200.00W in Chinese";
    EXPECT_EQ(pane->getValueLabel(1)->getString(), "");
    // The same bar again rewrites nothing.
    pane->getValueLabel(0)->setString("kept");
    // The marker text survives only if the pane recognises the bar it last wrote and returns
    // early.
    pane->updateValueLabels(first);
    EXPECT_EQ(pane->getValueLabel(0)->getString(), "kept");
    pane->updateValueLabels(view->getVisibleNodes()[1]);
    // Volumes this small are written whole, without a unit letter.
    EXPECT_EQ(pane->getValueLabel(0)->getString(), "9999");
    // Leaving the chart brings the title back.
    pane->updateValueLabels(nullptr);
    EXPECT_FALSE(pane->getValueLabel(0)->isVisible());
    EXPECT_TRUE(pane->getTitleLabel()->isVisible());
    EXPECT_EQ(pane->getTitleLabel()->getString(), "Volume");
}

TEST_F(IndicatorTradingTest, TheValueBoxShowsTheVolumeAtTheCursorHeight)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorTrading* pane = volumePane({7});
    ASSERT_NE(pane, nullptr);
    const struct {
        float y;
        const char* text;
    } cases[] = {
        {18 + 130, "7"},
        {18 + 65, "3"},   // 3.5, truncated
        {18 + 1, "0"},
    };
    for (const auto& c : cases) {
        // The text inverts the bar scale, (y - 18) x 7 / 130, cut to a whole number: 65 above the
        // margin is 3.5 and reads 3, and 1 above it is 0.05 and reads 0.
        EXPECT_TRUE(pane->onMouseMoveAt(200, c.y)) << c.y;
        EXPECT_FLOAT_EQ(pane->getValueBox()->getPositionY(), c.y);
        EXPECT_EQ(pane->getValueBoxLabel()->getString(), c.text) << c.y;
    }
}

}  // namespace

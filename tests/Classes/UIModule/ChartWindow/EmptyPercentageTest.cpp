// The long/short gauge: its two bars in the pushed proportion, its height
// against the pane's and the percentages on hover.

#include "ChartFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/MainScene.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// The fixture puts a gauge of its own straight into the scene, so the first four cases drive it by
// hand, without a pane in between. The last case leaves it aside and looks at the one a pane owns.
class EmptyPercentageTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        gauge = EmptyPercentage::create();
        ASSERT_NE(gauge, nullptr);
        // Anchored at the middle of its left edge, the gauge has its vertical middle at the height
        // that layout gives it.
        gauge->setAnchorPoint(Vec2(0, 0.5f));
        scene->addChild(gauge);
    }

    EmptyPercentage* gauge = nullptr;
};

TEST_F(EmptyPercentageTest, TheBarsSplitTheGaugeByThePushedNumbers)
{
    struct Case {
        int32_t first;
        int32_t second;
        int red;
        int green;
    };
    // 1 and 2 are shares of 33.3 and 66.7, expected as 33 and 67, so the two whole percentages
    // still sum to 100.
    const Case cases[] = {
        {30, 70, 30, 70}, {29, 71, 29, 71}, {1, 2, 33, 67}, {100, 0, 100, 0}, {0, 5, 0, 100},
        // Nothing on either side: an even split, not a share of nothing.
        {0, 0, 50, 50},
    };
    // A pane 1000 high gives 0.35 x 1000 = 350, which is less than (1000 - 210) x 0.9 = 711.
    gauge->layout(800, 1000);
    const float height = gauge->getContentSize().height;
    ASSERT_FLOAT_EQ(height, 350);
    for (const Case& c : cases) {
        gauge->setRatio(c.first, c.second);
        EXPECT_EQ(gauge->getFirstPercent(), c.red) << c.first << "/" << c.second;
        EXPECT_EQ(gauge->getSecondPercent(), c.green) << c.first << "/" << c.second;
        // At 30/70 the bars are 105 and 245 high, together the full 350, so they meet without a
        // gap.
        EXPECT_FLOAT_EQ(gauge->getRedBar()->getContentSize().height, float(c.red) * height / 100);
        EXPECT_FLOAT_EQ(gauge->getGreenBar()->getContentSize().height, float(c.green) * height / 100);
        EXPECT_FLOAT_EQ(gauge->getRedBar()->getContentSize().width, 21);
    }
    // The red part hangs from the top, the green stands on the bottom.
    EXPECT_EQ(gauge->getRedBar()->getPosition(), Vec2(10.5f, height));
    // With the anchor on its top edge the bar grows downwards from a fixed point. The x of 10.5 is
    // half the bar's width of 21.
    EXPECT_EQ(gauge->getRedBar()->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_EQ(gauge->getGreenBar()->getPosition(), Vec2(10.5f, 0));
    EXPECT_EQ(gauge->getGreenBar()->getAnchorPoint(), Vec2(0.5f, 0));
}

TEST_F(EmptyPercentageTest, ItsHeightFollowsThePaneAndShortPanesHideIt)
{
    struct Case {
        float paneHeight;
        float height;
        bool tallEnough;
    };
    // The height is the smaller of 0.35 of the pane and (pane - 210) x 0.9, cut to a whole number.
    // At 251 that is 36.9 cut to 36, the same as at 250, yet only the first counts as tall enough,
    // so the cut height alone cannot decide it.
    const Case cases[] = {
        {1000, 350, true},            // capped at 0.35 of the pane
        {400, 140, true},             // min(171, 140)
        {300, 81, true},              // (300 - 210) x 0.9
        {251, float(int(41 * 0.9f)), true},
        {250, 36, false},
    };
    for (const Case& c : cases) {
        // The round before ended with the gauge disabled, and layout settles the visibility from
        // this flag, so it has to be set first.
        gauge->setEnabled(true);
        gauge->layout(600, c.paneHeight);
        EXPECT_FLOAT_EQ(gauge->getContentSize().height, c.height) << c.paneHeight;
        EXPECT_EQ(gauge->getPosition(), Vec2(12, c.paneHeight * 0.5f + 10)) << c.paneHeight;
        EXPECT_EQ(gauge->isTallEnough(), c.tallEnough) << c.paneHeight;
        EXPECT_EQ(gauge->isVisible(), c.tallEnough) << c.paneHeight;
        EXPECT_EQ(gauge->isMouseListening(), c.tallEnough) << c.paneHeight;
        gauge->setEnabled(false);
        gauge->refreshVisibility();
        EXPECT_FALSE(gauge->isVisible()) << c.paneHeight;
    }
    // The enabled flag waits for the next refresh.
    gauge->layout(600, 1000);
    // The loop left the gauge disabled, so the layout in a tall pane kept it hidden. Setting the
    // flag alone must not show it.
    gauge->setEnabled(true);
    EXPECT_FALSE(gauge->isVisible());
    gauge->refreshVisibility();
    EXPECT_TRUE(gauge->isVisible());
}

TEST_F(EmptyPercentageTest, SwappedColoursPaintTheBarsTheOtherWay)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    gauge->setColorsSwapped(false);
    EXPECT_EQ(gauge->getRedBar()->getColor(), skin[1]);
    EXPECT_EQ(gauge->getGreenBar()->getColor(), skin[2]);
    gauge->setColorsSwapped(true);
    EXPECT_TRUE(gauge->areColorsSwapped());
    // The getters keep naming the same bars after a swap: the upper one is still the red bar,
    // though it now wears the other colour.
    EXPECT_EQ(gauge->getRedBar()->getColor(), skin[2]);
    EXPECT_EQ(gauge->getGreenBar()->getColor(), skin[1]);
}

TEST_F(EmptyPercentageTest, HoveringShowsBothPercentages)
{
    // The text is a format: each %d takes a percentage, the first bar's first, and %% prints a
    // single percent sign.
    ASSERT_TRUE(loadTexts({{"emptyPercentage", "Long %d%%\nShort %d%%"}}));
    ShowTipsNode* tips = WidgetNeighbours::mainTips();
    ASSERT_NE(tips, nullptr);
    ASSERT_NE(tips->getTips(), nullptr);
    gauge->setPosition(0, 0);
    gauge->layout(600, 1000);
    gauge->setRatio(30, 70);
    // Converted only after layout, which moves the gauge; a world point taken earlier would miss
    // it.
    const Vec2 inside = gauge->convertToWorldSpace(Vec2(10, 100));
    EXPECT_TRUE(gauge->onMouseMoveAt(inside.x, inside.y));
    EXPECT_TRUE(tips->getTips()->isVisible());
    EXPECT_EQ(tips->getTips()->getLabel()->getString(), "Long 30%\nShort 70%");
    const Vec2 outside = gauge->convertToWorldSpace(Vec2(100, 100));
    EXPECT_FALSE(gauge->onMouseMoveAt(outside.x, outside.y));
    EXPECT_FALSE(tips->getTips()->isVisible());

    // A hidden gauge takes no pointer.
    gauge->layout(600, 200);
    EXPECT_FALSE(gauge->onMouseMoveAt(inside.x, inside.y));
}

// The pane: a 30020 push reaches its gauge; its trade state decides the
// gauge's enabled flag.
TEST_F(EmptyPercentageTest, ThePaneHandsItsGaugeThePushAndItsTradeState)
{
    ChartWindow* pane = newPane(800, 1000);
    pane->setStock(symbol("XAUUSD.GOODS"), false);
    pane->layoutChildren(800, 1000);
    EmptyPercentage* own = pane->getGauge();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getParent(), pane);
    EXPECT_EQ(own->getLocalZOrder(), 20);
    EXPECT_TRUE(own->isEnabled());
    EXPECT_TRUE(own->isVisible());
    pane->setLongShortRatio(3, 1);
    EXPECT_EQ(own->getFirstPercent(), 75);
    // Unlike setEnabled on the gauge itself, the pane's setter shows its effect at once, with no
    // refresh by the caller.
    pane->setGaugeEnabled(false);
    EXPECT_FALSE(own->isEnabled());
    EXPECT_FALSE(own->isVisible());
    pane->setGaugeEnabled(true);
    pane->layoutChildren(800, 250);
    EXPECT_FALSE(own->isVisible()) << "a pane 250 high hides it, enabled or not";
    // The enabled flag outlives the short layout, so height alone brings the gauge back.
    pane->layoutChildren(800, 1000);
    EXPECT_TRUE(own->isVisible());
    pane->setColourSwapped(true);
    EXPECT_TRUE(own->areColorsSwapped());
}

}  // namespace

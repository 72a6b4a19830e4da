// The candle colour popup: binding to a view, rows, sliders and picker, reset
// and the all-panes box, and its opening from the main scene.

#include "ChartFixture.h"

#include "Classes/DataBase/CandleColour.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/SetKLineColorPanel.h"
#include "Classes/UIModule/ChartWindow/TickBox.h"
#include "engine/extension/ControlColourPicker.h"
#include "engine/scene/Label.h"
#include "engine/ui/Slider.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using engine::Color3B;
using engine::Vec2;
using engine::extension::Control;
using Colours = std::array<Color3B, 3>;

// Tests the candle colour popup on two shown panes, gold and euro, and on the manager's pooled
// ones. Each group is painted in colours of its own, so a colour found in a view tells where it
// came from. The popup has a row for each of a view's three candle colours, and its sliders and
// picker change the selected row. A change goes to the bound view, or to all panes while the box
// is ticked. coloursOf() reads the views and swatches() the popup, which lets a test see where the
// two part.
const Colours kBuiltIn = {Color3B(232, 83, 74), Color3B(42, 171, 62), Color3B(102, 102, 102)};

// Panes of the manager's pool in the world scene, two of them shown.
class SetKLineColorPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        // A fatal failure inside a helper leaves only the helper; the wrapper makes it end SetUp
        // too.
        ASSERT_NO_FATAL_FAILURE(loadSheet("colorPicker"));
        FavoritesData::getInstance()->clearLists();
        WorldNeighbours::setCharts(manager);
        world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scheduler()->update(0);
        gold = manager->addStock(symbol("XAUUSD.GOODS"), Vec2(50, 560), true, nullptr, false);
        euro = manager->addStock(symbol("EURUSD.FXCM"), Vec2(50, 560), true, nullptr, false);
        ASSERT_NE(gold, nullptr);
        ASSERT_NE(euro, nullptr);
        paint(gold, {Color3B(1, 2, 3), Color3B(4, 5, 6), Color3B(7, 8, 9)});
        paint(euro, {Color3B(11, 12, 13), Color3B(14, 15, 16), Color3B(17, 18, 19)});
        // The pooled panes are painted as well, so that a colour sent to all panes can be seen to
        // reach those that are not shown.
        for (ChartWindow* pane : manager->getPooledWindows())
            paint(pane, {Color3B(21, 22, 23), Color3B(24, 25, 26), Color3B(27, 28, 29)});
    }

    void TearDown() override
    {
        // This pointer is static and outlives the fixture, so it is cleared to keep one test's
        // setting from the next.
        WorldNeighbours::candleColours = nullptr;
        // The manager is a singleton, and the panes added in SetUp would otherwise stay with it.
        manager->resetAllWindows();
        FavoritesData::getInstance()->clearLists();
        ChartTest::TearDown();
    }

    static void paint(ChartWindow* pane, const Colours& colours)
    {
        // The index is the same for a view's colour, the popup's row and its swatch, which is why
        // the arrays can be compared whole.
        for (int i = 0; i < 3; ++i)
            pane->getKLineView()->setCandleColor(colours[i], i);
    }

    static Colours coloursOf(ChartWindow* pane)
    {
        Colours colours;
        // The view's colours have float components; turned back into bytes, they compare exactly.
        for (int i = 0; i < 3; ++i)
            colours[i] = candleColourBytes(pane->getKLineView()->getCandleColor(i));
        return colours;
    }

    static Colours swatches(SetKLineColorPanel* panel)
    {
        return {panel->getSwatchColour(0), panel->getSwatchColour(1), panel->getSwatchColour(2)};
    }

    // The sliders' percents and their value labels.
    static void expectSliders(SetKLineColorPanel* panel, const Color3B& colour)
    {
        // A slider's percent is the component itself, from 0 to 255, and not a hundredth part:
        // green 200 stands at 200 and its label reads "200".
        const int parts[3] = {colour.r, colour.g, colour.b};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(panel->getSlider(i)->getPercent(), parts[i]) << "slider " << i;
            EXPECT_EQ(panel->getSliderValue(i)->getString(), std::to_string(parts[i])) << "slider " << i;
        }
    }

    // A popup in the world scene bound to the gold pane.
    SetKLineColorPanel* openOnGold()
    {
        SetKLineColorPanel* panel = SetKLineColorPanel::create();
        EXPECT_NE(panel, nullptr);
        if (panel == nullptr)
            return nullptr;
        world->addChild(panel, 8880);
        // Binding loads the three colours and selects row 0, so a test that opens the popup this
        // way starts on the first row.
        panel->setKLineView(gold->getKLineView());
        return panel;
    }

    ChartWindowManager* manager = ChartWindowManager::getInstance();
    ChartWindow* gold = nullptr;
    ChartWindow* euro = nullptr;
};

TEST_F(SetKLineColorPanelTest, BindingLoadsTheViewsColoursAndSelectsTheFirstRow)
{
    SetKLineColorPanel* panel = openOnGold();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(swatches(panel), coloursOf(gold));
    EXPECT_EQ(panel->getSelectedRow(), 0);
    // The hover lock marks the selected row, and must move along with the selection.
    EXPECT_TRUE(panel->getRowButton(0)->isHoverLocked());
    EXPECT_FALSE(panel->getRowButton(1)->isHoverLocked());
    expectSliders(panel, Color3B(1, 2, 3));
    EXPECT_EQ(panel->getPicker()->getColor(), Color3B(1, 2, 3));
    // Written back as 8 bits, every colour opaque.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(gold->getKLineView()->getCandleColor(i).a, 1.0f);
    EXPECT_EQ(coloursOf(euro), (Colours{Color3B(11, 12, 13), Color3B(14, 15, 16), Color3B(17, 18, 19)}));

    // Another row loads its colour; tags outside the rows change nothing.
    panel->getRowButton(2)->performClick();
    EXPECT_EQ(panel->getSelectedRow(), 2);
    EXPECT_FALSE(panel->getRowButton(0)->isHoverLocked());
    EXPECT_TRUE(panel->getRowButton(2)->isHoverLocked());
    expectSliders(panel, Color3B(7, 8, 9));
    EXPECT_EQ(panel->getPicker()->getColor(), Color3B(7, 8, 9));
    // 3 and -1 lie just outside the rows 0 to 2; both must leave row 2 selected.
    panel->selectRow(3);
    panel->selectRow(-1);
    EXPECT_EQ(panel->getSelectedRow(), 2);
}

TEST_F(SetKLineColorPanelTest, ASliderChangesOnlyItsComponentOfTheSelectedRow)
{
    SetKLineColorPanel* panel = openOnGold();
    ASSERT_NE(panel, nullptr);
    panel->selectRow(1);
    engine::ui::Slider* green = panel->getSlider(1);
    green->setPercent(200);
    // The handler is called as a drag would call it. It replaces green alone and takes red and
    // blue from the row's colour, so (4, 5, 6) becomes (4, 200, 6).
    panel->onSliderChanged(green);
    EXPECT_EQ(coloursOf(gold), (Colours{Color3B(1, 2, 3), Color3B(4, 200, 6), Color3B(7, 8, 9)}));
    EXPECT_EQ(panel->getSwatchColour(1), Color3B(4, 200, 6));
    EXPECT_EQ(panel->getSliderValue(1)->getString(), "200");
    EXPECT_EQ(panel->getPicker()->getColor(), Color3B(4, 200, 6));
    EXPECT_EQ(coloursOf(euro)[1], Color3B(14, 15, 16)) << "only the bound view";
}

TEST_F(SetKLineColorPanelTest, ThePickersColourGoesToTheSelectedRowAndTheSliders)
{
    SetKLineColorPanel* panel = openOnGold();
    ASSERT_NE(panel, nullptr);
    panel->getPicker()->setColor(Color3B(0, 0, 255));
    // The event is sent by hand, so the new colour takes the same way as a user's choice. No row
    // was picked, so it goes to row 0.
    panel->getPicker()->sendActionsForControlEvents(Control::EVENT_VALUE_CHANGED);
    EXPECT_EQ(coloursOf(gold)[0], Color3B(0, 0, 255));
    EXPECT_EQ(panel->getSwatchColour(0), Color3B(0, 0, 255));
    expectSliders(panel, Color3B(0, 0, 255));
}

TEST_F(SetKLineColorPanelTest, ResetGivesTheViewTheBuiltInColours)
{
    SetKLineColorPanel* panel = openOnGold();
    ASSERT_NE(panel, nullptr);
    panel->reset();
    EXPECT_EQ(coloursOf(gold), kBuiltIn);
    EXPECT_EQ(swatches(panel), kBuiltIn);
    // Row 0 is still selected, so the sliders move to the first built-in colour: 232, 83 and 74.
    expectSliders(panel, kBuiltIn[0]);
    EXPECT_EQ(coloursOf(euro)[0], Color3B(11, 12, 13));
}

TEST_F(SetKLineColorPanelTest, TheAllPanesBoxSendsTheSwatchesEverywhereAndResetLeavesThePopupAlone)
{
    SetKLineColorPanel* panel = openOnGold();
    ASSERT_NE(panel, nullptr);
    // A copy by value, needed later because the reset overwrites the gold view's own colours.
    const Colours goldColours = coloursOf(gold);
    panel->getAllPanesButton()->performClick();
    EXPECT_TRUE(panel->isAllPanes());
    EXPECT_TRUE(TickBox::isTicked(panel->getAllPanesButton()));
    // The tick itself sends the swatches; no colour has to change first.
    EXPECT_EQ(coloursOf(euro), goldColours);
    for (ChartWindow* pane : manager->getPooledWindows())
        EXPECT_EQ(coloursOf(pane), goldColours);

    // With the box ticked, reset paints the panes but does not load the result into the popup.
    // From here on the swatches hold the old gold colours while the views hold the built-in ones.
    panel->reset();
    EXPECT_EQ(coloursOf(gold), kBuiltIn);
    EXPECT_EQ(coloursOf(euro), kBuiltIn);
    for (ChartWindow* pane : manager->getPooledWindows())
        EXPECT_EQ(coloursOf(pane), kBuiltIn);
    EXPECT_EQ(swatches(panel), goldColours) << "the swatches stay";
    expectSliders(panel, goldColours[0]);

    // Turning it off sends nothing; changes go to the bound view again.
    paint(euro, {Color3B(11, 12, 13), Color3B(14, 15, 16), Color3B(17, 18, 19)});
    // The swatches now differ from both views, so any sending on this toggle would show: gold
    // would lose the built-in colours and euro the ones just painted.
    panel->toggleAllPanes();
    EXPECT_FALSE(TickBox::isTicked(panel->getAllPanesButton()));
    EXPECT_EQ(coloursOf(gold), kBuiltIn);
    // kAll takes all three components from the given colour. Row 1 is named in the call although
    // row 0 is the selected one.
    panel->applyColor(Color3B(90, 91, 92), 1, SetKLineColorPanel::kAll);
    EXPECT_EQ(coloursOf(gold)[1], Color3B(90, 91, 92));
    EXPECT_EQ(coloursOf(euro)[1], Color3B(14, 15, 16));
}

// A change made with no view bound is kept in the swatch. Ticking the box then sends it to the
// panes, since that way needs no bound view.
TEST_F(SetKLineColorPanelTest, WithoutAViewChangesReachNothingUnlessForEveryPane)
{
    SetKLineColorPanel* panel = SetKLineColorPanel::create();
    ASSERT_NE(panel, nullptr);
    world->addChild(panel, 8880);
    panel->applyColor(Color3B(50, 60, 70), 0, SetKLineColorPanel::kAll);
    EXPECT_EQ(panel->getSwatchColour(0), Color3B(50, 60, 70));
    EXPECT_EQ(coloursOf(gold)[0], Color3B(1, 2, 3));
    panel->toggleAllPanes();
    EXPECT_EQ(coloursOf(gold)[0], Color3B(50, 60, 70));
    EXPECT_EQ(coloursOf(euro)[0], Color3B(50, 60, 70));
}

TEST_F(SetKLineColorPanelTest, TheMainSceneOpensOneForThePaneAndItGoesOnceClosed)
{
    SetKLineColorPanel::install();
    // The scene hands back no pointer to the popup, so the test looks for it among the scene's
    // children by type.
    world->showKLineColorPanel(euro);
    SetKLineColorPanel* panel = nullptr;
    for (engine::Node* child : world->getChildren())
        if (auto* found = dynamic_cast<SetKLineColorPanel*>(child))
            panel = found;
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getLocalZOrder(), 8880);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->getKLineView(), euro->getKLineView());
    EXPECT_EQ(swatches(panel), coloursOf(euro));

    // Closing hides the popup at once, but it leaves the scene only as time advances. The last
    // loop searches the children again instead of using panel, which may be freed by then.
    panel->onButton(panel->getCloseButton());
    EXPECT_FALSE(panel->isVisible());
    advance(0.05f);
    for (engine::Node* child : world->getChildren())
        EXPECT_EQ(dynamic_cast<SetKLineColorPanel*>(child), nullptr);
}

}  // namespace

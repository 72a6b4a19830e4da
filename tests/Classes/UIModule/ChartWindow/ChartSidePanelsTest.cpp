/*
 * Checks the panels around a pane's chart: the row of period buttons below, the tool column on the
 * left and the quick order and tick column on the right. Tests change the pane through its
 * setters, a panel's layout or a button's callback, and then read what is visible, marked,
 * captioned or placed where. The pane is new for each test, but the settings, the login type and
 * the WorldScene are reached as shared instances, so a test sets the ones it depends on before it
 * looks at the panels.
 */
#include "ChartFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/UIModule/ChartWindow/ChartBottomPanel.h"
#include "Classes/UIModule/ChartWindow/ChartLeftPanel.h"
#include "Classes/UIModule/ChartWindow/ChartRightPanel.h"
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"
#include "Classes/UIModule/ChartWindow/StockTickPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/ScaleAndLanguage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using engine::Rect;
using engine::Size;
using engine::Vec2;

namespace {

// The bottom, left and right panels of a pane in use, 800 x 500.
class ChartSidePanelsTest : public ChartTest {
protected:
    // The pane is made after the base has set up and is put in use here, so the tests start from a
    // laid out, active pane.
    void SetUp() override
    {
        ChartTest::SetUp();
        pane = newPane(800, 500);
        pane->setInUse(true);
    }

    // Reads the language key behind a caption instead of its text, so the checks hold in any
    // language. A caption without an entry gives an empty string.
    static std::string keyOf(const PanelButton* button)
    {
        const LangData* entry = ChartBottomPanel::captionOf(button)->getLangEntry();
        return entry != nullptr ? entry->getKey() : "";
    }
    ChartWindow* pane = nullptr;
};

// ---- the period row

TEST_F(ChartSidePanelsTest, APeriodWithoutAButtonIsNamedOnMoreUntilAButtonIsClicked)
{
    // The last of the eight buttons is "more"; it stands in for the periods that have no button of
    // their own.
    const std::vector<PanelButton*>& buttons = pane->getBottomPanel()->getButtons();
    ASSERT_EQ(buttons.size(), 8u);
    PanelButton* more = buttons.back();
    // Period 11 has no button, so "more" is marked and takes over its name.
    pane->setChartPeriod(11);
    EXPECT_TRUE(more->isSelected());
    EXPECT_EQ(keyOf(more), "timeType11");
    // The bound i + 1 < size leaves out the last button, which is the marked one.
    for (size_t i = 0; i + 1 < buttons.size(); ++i)
        EXPECT_FALSE(buttons[i]->isSelected()) << i;

    PanelButton* fifteen = buttons[3];
    ASSERT_EQ(fifteen->getTag(), 14);
    // The callback takes the button it was raised for, so passing the button itself acts as a
    // click on it.
    fifteen->clickCallback(fifteen);
    EXPECT_EQ(pane->getChartPeriod(), 14);
    EXPECT_TRUE(fifteen->isSelected());
    EXPECT_FALSE(more->isSelected());
    EXPECT_EQ(keyOf(more), "more");

    // However the period leaves a picked one, "more" stops naming it.
    pane->setChartPeriod(20);
    EXPECT_EQ(keyOf(more), "timeType20");
    // Period 22 is the first button's. Here the period changes through the setter and not by a
    // click, and "more" must drop the borrowed name all the same.
    pane->setChartPeriod(22);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_EQ(keyOf(more), "more");
}

// The button of the shown period is drawn marked (framed, on the highlight
// colour, its caption bright) however the period came, and keeps the mark
// when the pointer passes over it; the others are drawn plain.
TEST_F(ChartSidePanelsTest, TheShownPeriodsButtonIsDrawnMarked)
{
    const std::vector<PanelButton*>& buttons = pane->getBottomPanel()->getButtons();
    ASSERT_EQ(buttons.size(), 8u);
    // Looks at all the buttons and not just the expected one, so a mark left behind on the
    // previous button fails too.
    const auto drawnMarked = [&](size_t index) {
        for (size_t i = 0; i < buttons.size(); ++i) {
            const bool on = i == index;
            PanelButton* button = buttons[i];
            EXPECT_EQ(button->isCaptionShown(), on) << i;
            EXPECT_EQ(button->getNormalImage()->getColor(), SkinDataBase::getCurColor(on ? 8 : 17)) << i;
            EXPECT_EQ(ChartBottomPanel::captionOf(button)->getColor(), SkinDataBase::getCurColor(on ? 5 : 10)) << i;
        }
    };
    struct Case {
        int period;
        size_t button;
    };
    // 1 hour, a period of "more", intraday, daily.
    for (const Case& c : {Case{4, 4}, Case{11, 7}, Case{22, 0}, Case{5, 6}}) {
        // The lambda's messages carry only the button's index; the trace adds the period being
        // shown.
        SCOPED_TRACE(c.period);
        pane->setChartPeriod(c.period);
        drawnMarked(c.button);
    }
    // A click marks the clicked one; the pointer passing keeps the mark.
    PanelButton* fifteen = buttons[3];
    fifteen->clickCallback(fifteen);
    drawnMarked(3);
    // Leaving button 3 must bring back its marked look, while leaving button 1 must bring back the
    // plain one, so the end of a hover cannot restore one fixed look for both.
    fifteen->onMouseEnter();
    fifteen->onMouseLeave();
    buttons[1]->onMouseEnter();
    buttons[1]->onMouseLeave();
    drawnMarked(3);
}

TEST_F(ChartSidePanelsTest, ThePeriodButtonsShareTheRowLeftOfTheRightColumn)
{
    ChartBottomPanel* bottom = pane->getBottomPanel();
    // With the right column shown, 800 - 150 - 46 - 5 leaves 599 points, or 74.875 for each of the
    // 8 buttons; without it 746 points leave 93.25. The 46 is the width of the tool column, where
    // the row begins.
    const struct {
        bool rightShown;
        float buttonWidth;
    } cases[] = {
        {true, (800 - 150 - 46 - 5) / 8.0f},
        {false, (800 - 3 - 46 - 5) / 8.0f},
    };
    for (const auto& c : cases) {
        // The setting and the pane's own switch are changed together, and the assertion after them
        // makes sure the column really follows before the widths are measured.
        SettingData::getInstance()->showTickPanel.set(c.rightShown);
        pane->setShowTickPanel(c.rightShown);
        ASSERT_EQ(pane->getRightPanel()->isVisible(), c.rightShown);
        EXPECT_EQ(bottom->getPosition(), Vec2(46, 0));
        for (size_t i = 0; i < bottom->getButtons().size(); ++i) {
            const PanelButton* button = bottom->getButtons()[i];
            // Buttons stand on whole points.
            EXPECT_EQ(button->getPositionX(), std::floor(float(i) * c.buttonWidth)) << i;
            EXPECT_EQ(button->getPositionY(), 5);
            // The width keeps its fraction while the position is floored: button 2 begins at 149,
            // from 149.75, yet is still 74.875 wide.
            EXPECT_FLOAT_EQ(button->getContentSize().width, c.buttonWidth);
            EXPECT_EQ(button->getContentSize().height, 28);
        }
    }
}

// However narrow the pane (nine in a window), every caption, and the arrow
// of "more" naming a long period, stays inside its button; a wide pane's
// captions keep their size.
TEST_F(ChartSidePanelsTest, PeriodCaptionsStayInsideTheirButtons)
{
    ChartBottomPanel* bottom = pane->getBottomPanel();
    const struct {
        // The narrow panes also get the key of a period as the text of "more", as a longer caption
        // leaves less room for the arrow.
        float paneWidth;
        const char* moreKey;
    } cases[] = {{800, "more"}, {520, "more"}, {420, "timeType3"}, {300, "timeType3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paneWidth);
        pane->layoutChildren(c.paneWidth, 500);
        // The text is set after the layout, so a caption that changes in a row already laid out
        // has to be fitted again.
        bottom->setLastButtonText(c.moreKey);
        for (const PanelButton* button : bottom->getButtons()) {
            const LangLabelTTF* caption = ChartBottomPanel::captionOf(button);
            const Rect box = caption->getBoundingBox();
            SCOPED_TRACE(caption->getString());
            EXPECT_GE(box.origin.x, 0);
            EXPECT_LE(box.getMaxX(), button->getContentSize().width);
            // Only the widest pane promises an unscaled caption; in the others shrinking is
            // allowed.
            if (c.paneWidth == 800) {
                EXPECT_EQ(caption->getScale(), 1.0f);
            }
        }
        const PanelButton* more = bottom->getButtons().back();
        const engine::Node* arrow = more->getChildByName("arrow");
        ASSERT_NE(arrow, nullptr);
        const Rect caption = ChartBottomPanel::captionOf(more)->getBoundingBox();
        EXPECT_LE(arrow->getBoundingBox().getMaxX(), more->getContentSize().width);
        EXPECT_GE(arrow->getBoundingBox().origin.x, caption.getMaxX());
        // The caption and its arrow sit in the middle together.
        EXPECT_NEAR(caption.origin.x, more->getContentSize().width - arrow->getBoundingBox().getMaxX(), 1.0f);
    }
}

// ---- the tool column

TEST_F(ChartSidePanelsTest, CloseAndMaximiseShowOnlyWhileAllowedAndHovered)
{
    ChartLeftPanel* left = pane->getLeftPanel();
    const struct {
        bool allowed;
        bool hovered;
        bool shown;
    } cases[] = {
        {false, true, false},
        {false, false, false},
        {true, true, true},
        {true, false, false},
    };
    for (const auto& c : cases) {
        left->setTopButtonsAllowed(c.allowed);
        // Allowing the buttons shows the close button at once, whatever the last hover was: in the
        // third case the hover is still false from the second. The hover call after it then
        // decides.
        EXPECT_EQ(left->getCloseButton()->isVisible(), c.allowed);
        left->setTopButtonsHovered(c.hovered);
        EXPECT_EQ(left->getCloseButton()->isVisible(), c.shown) << c.allowed << c.hovered;
        EXPECT_EQ(left->getMaximizeButton()->isVisible(), c.shown) << c.allowed << c.hovered;
    }
    // The buttons are centred in the 46 wide column, at 23. The upper two are placed from the
    // pane's top, so they move with its height, while the tools below are placed from the bottom.
    EXPECT_EQ(left->getCloseButton()->getPosition(), Vec2(23, 500 - 25));
    EXPECT_EQ(left->getMaximizeButton()->getPosition(), Vec2(23, 500 - 68));
    const float toolY[] = {93, 58, 23};
    for (size_t i = 0; i < left->getToolButtons().size(); ++i)
        EXPECT_EQ(left->getToolButtons()[i]->getPosition(), Vec2(23, toolY[i])) << i;
}

// A short pane (nine panes, or four rows, at 150 %) has the column's
// buttons closer together, never one over another; where even that leaves
// no room the maximise button stays away.
TEST_F(ChartSidePanelsTest, TheColumnsButtonsKeepApartInShortPanes)
{
    ScaleAndLanguageRestore restore;
    ChartLeftPanel* left = pane->getLeftPanel();
    // At a scale of 1.5 a height of 204 is worth only 136 unscaled points, too few for the
    // maximise button, while 274 is worth about 183 and keeps it.
    const struct {
        float scale;
        float height;
        bool maximize;
    } cases[] = {{1, 500, true}, {1, 221, true}, {1.5f, 274, true}, {1.5f, 204, false}};
    for (const auto& c : cases) {
        Quorvan::UIScale = c.scale;
        // The width passed in is already scaled, whereas the height is the pane's real one; layout
        // has to fit scaled buttons into it.
        left->layout(ChartLeftPanel::kWidth * c.scale, c.height);
        left->setTopButtonsAllowed(true);
        left->setTopButtonsHovered(true);
        EXPECT_EQ(left->getMaximizeButton()->isVisible(), c.maximize) << c.scale << " " << c.height;
        std::vector<PanelButton*> shown = left->getToolButtons();
        shown.push_back(left->getCloseButton());
        // A hidden maximise button takes no room, so its box is left out of the overlap check.
        if (left->getMaximizeButton()->isVisible())
            shown.push_back(left->getMaximizeButton());
        for (size_t i = 0; i < shown.size(); ++i) {
            const Rect box = shown[i]->getBoundingBox();
            EXPECT_GE(box.origin.y, 0) << c.scale << " " << c.height;
            EXPECT_LE(box.getMaxY(), c.height) << c.scale << " " << c.height;
            // Starting at i + 1 compares each pair once and never a button with itself.
            for (size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(box.intersectsRect(shown[j]->getBoundingBox())) << c.scale << " " << c.height << " " << i
                                                                              << " " << j;
        }
    }
}

TEST_F(ChartSidePanelsTest, TheColumnShowsTheChartTypeAndTheMaximisedState)
{
    ChartLeftPanel* left = pane->getLeftPanel();
    PanelButton* type = left->getToolButtons().front();
    pane->setChartType(2);
    EXPECT_TRUE(shows(type, "chartType_sel_2.png"));
    // Type 4 has no icon, so the call must leave the icon of type 2 in place.
    left->setChartTypeIcon(4);
    EXPECT_TRUE(shows(type, "chartType_sel_2.png")) << "no such type";
    pane->setMaximized(true);
    // Icon and tip name what the next click will do, not the present state: a maximised pane
    // offers to shrink.
    EXPECT_TRUE(shows(left->getMaximizeButton(), "btn_min.png"));
    EXPECT_EQ(left->getMaximizeButton()->getTipsEntry()->getKey(), "minWindow");
    pane->setMaximized(false);
    EXPECT_TRUE(shows(left->getMaximizeButton(), "btn_max.png"));
    EXPECT_EQ(left->getMaximizeButton()->getTipsEntry()->getKey(), "maxWindow");
}

TEST_F(ChartSidePanelsTest, MaximiseSwitchesFullScreenUnlessASinglePaneFillsTheAreaAlready)
{
    WorldScene* world = WorldScene::getInstance();
    // The world takes part in the scene here because the maximise button acts on its full screen
    // state.
    scene->addChild(world);
    ChartLeftPanel* left = pane->getLeftPanel();
    PanelButton* maximize = left->getMaximizeButton();

    // Layout 0 is the single pane. With full screen on and the pane maximised the click has
    // nothing to switch, so neither flag may change.
    world->setLayoutId(0);
    world->setFullScreen(true);
    pane->setMaximized(true);
    maximize->clickCallback(maximize);
    EXPECT_TRUE(world->isFullScreen());
    EXPECT_FALSE(world->isFullScreenSwitching());

    // Only the layout id differs from the click before, so it alone decides that this click leaves
    // full screen.
    world->setLayoutId(3);
    maximize->clickCallback(maximize);
    EXPECT_FALSE(world->isFullScreen());
    EXPECT_TRUE(world->isFullScreenSwitching());
}

TEST_F(ChartSidePanelsTest, ALinkToAnotherPeriodShowsThePaneFullScreenAtThatPeriod)
{
    WorldScene* world = WorldScene::getInstance();
    scene->addChild(world);
    pane->setStock(symbol(kGold), false);
    // Layout 3 has more than one pane, so going full screen is a visible change here.
    world->setLayoutId(3);
    // The period shown already changes nothing.
    pane->showPeriod(0, pane->getChartPeriod());
    EXPECT_FALSE(world->isFullScreen());

    // A different period does three things at once: it switches the pane, turns full screen on and
    // maximises the pane.
    pane->showPeriod(0, 5);
    EXPECT_EQ(pane->getChartPeriod(), 5);
    EXPECT_TRUE(world->isFullScreen());
    EXPECT_TRUE(pane->isMaximized());
}

TEST_F(ChartSidePanelsTest, TheDrawingToolsOpenOnlyOnceTheDrawingInHandIsFinished)
{
    FakeDrawingTools& tools = parts->toolsOf(pane);
    PanelButton* drawing = pane->getLeftPanel()->getToolButtons()[1];
    // The button is fetched by its index, so its tag is checked before it is clicked.
    ASSERT_EQ(drawing->getTag(), ChartLeftPanel::kDrawingTool);
    // The fake refuses to start a new drawing, as if one were unfinished. The click must then
    // leave the button unmarked.
    tools.canStart = false;
    drawing->clickCallback(drawing);
    EXPECT_FALSE(drawing->isSelected());
    tools.canStart = true;
    drawing->clickCallback(drawing);
    EXPECT_TRUE(drawing->isSelected());
}

// ---- the right column

TEST_F(ChartSidePanelsTest, TheColumnShowsTheQuickOrderAndTickPanelsByItsHeight)
{
    // A visitor cannot open the quick order panel, so the login type must be set before the toggle
    // below.
    UserData::getInstance()->setLoginType(0);
    pane->setStock(symbol(kGold), false);
    ChartRightPanel* right = pane->getRightPanel();
    ASSERT_TRUE(pane->isTradeable());
    ASSERT_TRUE(right->toggleTradePanel());
    // The quick order panel needs more than 270 of height, and the tick panel beside it needs 520.
    // If both are wanted at 519, the tick panel gives way; with the quick order panel closed it
    // shows at 271 already. The column itself is visible only while one of the two is.
    const struct {
        float height;
        bool open;
        bool ticks;
        bool trade;
        bool tick;
    } cases[] = {
        {270, true, true, false, false}, {271, true, true, true, false}, {519, true, true, true, false},
        {520, true, true, true, true},   {520, true, false, true, false}, {520, false, false, false, false},
        {271, false, true, false, true}, {600, false, true, false, true},
    };
    for (const auto& c : cases) {
        // The call flips the state, so it is made only when the state differs from what the case
        // wants. The last case leaves the panel closed, and the flip after the loop opens it
        // again.
        if (right->isTradePanelOpen() != c.open)
            right->toggleTradePanel();
        SettingData::getInstance()->showTickPanel.set(c.ticks);
        right->layout(150, c.height);
        const std::string where = std::to_string(int(c.height)) + (c.open ? " open" : "") + (c.ticks ? " ticks" : "");
        EXPECT_EQ(right->getTradePanel()->isVisible(), c.trade) << where;
        EXPECT_EQ(right->getTickPanel()->isVisible(), c.tick) << where;
        EXPECT_EQ(right->isVisible(), c.trade || c.tick) << where;
    }
    // Both: the quick order panel hangs from the top, the tick panel takes
    // what it leaves.
    right->toggleTradePanel();
    SettingData::getInstance()->showTickPanel.set(true);
    right->layout(150, 600);
    // The top is 5 below the column's 600, at 595, and the width is 150 less 10. The quick order
    // panel takes 360 of the height, which leaves 235 for the tick panel.
    EXPECT_EQ(right->getTradePanel()->getPosition(), Vec2(0, 595));
    EXPECT_EQ(right->getTradePanel()->getContentSize(), Size(140, 360));
    EXPECT_EQ(right->getTickPanel()->getContentSize(), Size(140, 595 - 360));
}

TEST_F(ChartSidePanelsTest, AVisitorCannotOpenTheQuickOrderPanel)
{
    UserData::getInstance()->setLoginType(1);
    pane->setStock(symbol(kGold), false);
    SettingData::getInstance()->showTickPanel.set(true);
    ChartRightPanel* right = pane->getRightPanel();
    // A height of 600 has room for both panels, so only the login type can keep the quick order
    // panel shut.
    right->layout(150, 600);
    EXPECT_FALSE(right->toggleTradePanel());
    EXPECT_EQ(notices(), std::vector<std::string>{"noAllowTrade"});
    EXPECT_FALSE(right->isTradePanelOpen());
    EXPECT_FALSE(right->getTradePanel()->isVisible());
    // The refusal must not cost the visitor the tick panel, which needs no login.
    EXPECT_TRUE(right->getTickPanel()->isVisible());
}

TEST_F(ChartSidePanelsTest, AColumnTheOwnerHidesStaysHiddenWhateverItCouldShow)
{
    // The tick setting is on, so the column would have something to show; the owner's switch has
    // to win over it.
    SettingData::getInstance()->showTickPanel.set(true);
    pane->setRightPanelHidden(true);
    EXPECT_FALSE(pane->getRightPanel()->isVisible());
    // The chart takes over the hidden column's 150 points and gives them back, down to 650, once
    // the column returns.
    EXPECT_EQ(pane->getKLineView()->getContentSize().width, 800);
    pane->setRightPanelHidden(false);
    EXPECT_TRUE(pane->getRightPanel()->isVisible());
    EXPECT_EQ(pane->getKLineView()->getContentSize().width, 800 - 150);
    // The pane asks for tick data only while the distribution tab shows.
    EXPECT_FALSE(pane->wantsTickData());
}

}  // namespace

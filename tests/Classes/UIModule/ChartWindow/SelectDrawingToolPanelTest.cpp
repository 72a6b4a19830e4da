// The drawing-tool picker: its rows of tools, the commands on all drawings
// and what each press does to the pane and to the picker.

#include "ChartFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/SelectDrawingToolPanel.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;
using engine::Vec2;

// Presses the buttons of one drawing-tool picker and reads the outcome from the picker's
// visibility and target, from the images and tips of its buttons, and from the pane's fake drawing
// tools, which note calls as text such as "start 29". SetUp makes the picker and the pane but does
// not bind them; showFor() binds and shows, hidePanel() lets go. Choosing a tool closes the
// picker, while the lock, show and delete commands leave it open.
constexpr float kWidth = 380;
constexpr float kHeight = 330;

class SelectDrawingToolPanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        layer = PopupLayer::getInstance();
        scene->addChild(layer);
        picker = SelectDrawingToolPanel::create(engine::Color3B(30, 30, 30), Size(kWidth, kHeight));
        // A fatal failure in SetUp keeps the test body from running, so the tests use picker
        // without checking it.
        ASSERT_NE(picker, nullptr);
        layer->addChild(picker, PopupLayer::kPopupZOrder);
        pane = goldPane();
    }

    static std::string tipKey(const PanelButton* button)
    {
        // A button without a tip gives an empty key instead of a null access.
        return button->getTipsEntry() != nullptr ? button->getTipsEntry()->getKey() : "";
    }

    // This is the live list and not a copy, so a test that compares sizes must store the size
    // before it presses.
    std::vector<std::string>& calls() { return parts->toolsOf(pane).calls; }

    PopupLayer* layer = nullptr;
    SelectDrawingToolPanel* picker = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(SelectDrawingToolPanelTest, TwentyNineToolsFillRowsOfFiveWithoutTheAlertLine)
{
    // The tools in their order; the commands, whose tags overlap the
    // tools', are no choices.
    std::vector<int> tools;
    for (const PanelButton* button : picker->getChoiceButtons())
        tools.push_back(button->getTag());
    std::vector<int> expected;
    for (int tool = 1; tool <= 30; ++tool)
        if (tool != 28)
            expected.push_back(tool);
    EXPECT_EQ(tools, expected);
    for (const PanelButton* command : {picker->getLockButton(), picker->getShowHideButton(), picker->getDeleteButton()})
        EXPECT_NE(picker->getChoiceButton(command->getTag()), command);

    // tool, row, column: the alert line's place goes to the forecast.
    const struct {
        int tool, row, column;
    } places[] = {{1, 0, 0}, {5, 0, 4}, {6, 1, 0}, {15, 2, 4}, {25, 4, 4}, {26, 5, 0}, {27, 5, 1}, {29, 5, 2}, {30, 5, 3}};
    // Positions are the buttons' centres, with y counted up from the bottom. Tool 15 in row 2,
    // column 4 stands at x = 4.5 * 50 + 90 = 315 and y = 330 - 2.5 * 50 - 30 = 175. Tool 29 takes
    // column 2 of the last row, at 215 and 25.
    for (const auto& place : places) {
        PanelButton* button = picker->getChoiceButton(place.tool);
        ASSERT_NE(button, nullptr) << place.tool;
        EXPECT_EQ(button->getPosition(),
                  Vec2((place.column + 0.5f) * 50 + 90, kHeight - (place.row + 0.5f) * 50 - 30))
            << place.tool;
        EXPECT_EQ(button->getContentSize(), Size(50, 50)) << place.tool;
        EXPECT_EQ(tipKey(button), "graphical" + std::to_string(place.tool));
        EXPECT_TRUE(shows(button, ("graphical_" + std::to_string(place.tool) + ".png").c_str()));
    }
}

TEST_F(SelectDrawingToolPanelTest, EveryButtonStandsOverTheRowsAndTakesInputOnlyWhileShown)
{
    const std::vector<EventBaseNode*> buttons = picker->getChildButtons();
    ASSERT_EQ(buttons.size(), 32u) << "29 tools and 3 commands";
    // One list of buttons is checked in three states, so showing and hiding must switch the
    // commands as well as the tools.
    auto listening = [&](bool expected, const char* when) {
        for (const EventBaseNode* button : buttons) {
            EXPECT_EQ(button->getLocalZOrder(), 5) << button->getTag();
            EXPECT_EQ(button->isTouchListening(), expected) << when << ' ' << button->getTag();
        }
    };
    listening(false, "made");
    picker->showFor(pane);
    listening(true, "shown");
    picker->hidePanel();
    listening(false, "hidden");
}

TEST_F(SelectDrawingToolPanelTest, TheTitleTakesTheLabelsSkinColour)
{
    ASSERT_NE(picker->getTitleLabel(), nullptr);
    EXPECT_EQ(picker->getTitleLabel()->getColor(), SkinDataBase::getCurColor(5));
    for (const engine::Node* label : picker->getLabels())
        EXPECT_EQ(label->getColor(), SkinDataBase::getCurColor(5));
    EXPECT_EQ(picker->getLabels().size(), 7u) << "the title and the six groups";
}

TEST_F(SelectDrawingToolPanelTest, TheCommandsShowThePanesStateAndKeepThePickerOpen)
{
    FakeDrawingTools& tools = parts->toolsOf(pane);
    // The flags are set before showFor(), which brings the two command buttons into line with the
    // pane.
    tools.allLocked = false;
    tools.allShown = true;
    picker->showFor(pane);
    PanelButton* lock = picker->getLockButton();
    PanelButton* seen = picker->getShowHideButton();
    // The image shows the present state and the tip names what a press will do: an open lock goes
    // with "lockAll".
    EXPECT_TRUE(shows(lock, "unlocked_sel.png"));
    EXPECT_EQ(tipKey(lock), "lockAll");
    EXPECT_TRUE(shows(seen, "icon_see_sel.png"));
    EXPECT_EQ(tipKey(seen), "hideAll");

    lock->performClick();
    EXPECT_TRUE(tools.allLocked);
    EXPECT_TRUE(shows(lock, "locked_sel.png"));
    EXPECT_EQ(tipKey(lock), "unlockAll");
    seen->performClick();
    EXPECT_FALSE(tools.allShown);
    EXPECT_TRUE(shows(seen, "icon_no_see_sel.png"));
    EXPECT_EQ(tipKey(seen), "showAll");
    picker->getDeleteButton()->performClick();
    EXPECT_EQ(tools.calls.back(), "remove all");
    EXPECT_TRUE(picker->isVisible()) << "the commands keep the picker open";
    EXPECT_EQ(picker->getTarget(), pane);
}

TEST_F(SelectDrawingToolPanelTest, AToolStartsDrawingAndClosesThePicker)
{
    fill(pane, 30);
    picker->showFor(pane);
    // Tool 29 is the 28th button, as 28 is left out. "start 29" thus shows that the button's tag
    // reaches the pane and not its place in the row.
    picker->getChoiceButton(29)->performClick();
    EXPECT_EQ(calls().back(), "start 29");
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(picker->getTarget(), nullptr);
}

TEST_F(SelectDrawingToolPanelTest, ThePaneIsHeldOnlyWhileShown)
{
    // The count is compared with this starting value, since the pane already has other owners.
    const unsigned before = pane->getReferenceCount();
    picker->showFor(pane);
    EXPECT_EQ(pane->getReferenceCount(), before + 1);
    picker->hidePanel();
    EXPECT_EQ(pane->getReferenceCount(), before);
    // Shown again for another pane, the first one is let go.
    ChartWindow* other = newPane();
    picker->showFor(pane);
    // There is no hidePanel() in between: showFor() itself must release the old pane when it takes
    // the new one.
    picker->showFor(other);
    EXPECT_EQ(pane->getReferenceCount(), before);
    EXPECT_EQ(picker->getTarget(), other);
    // Gives back the reference on the second pane before the fixture is taken down.
    picker->hidePanel();
}

TEST_F(SelectDrawingToolPanelTest, WithoutAPaneThePressesDoNothing)
{
    fill(pane, 30);
    // A null pane still shows the picker, so its buttons can be pressed with no target behind
    // them.
    picker->showFor(nullptr);
    const size_t callsBefore = calls().size();
    picker->getChoiceButton(1)->performClick();
    picker->getLockButton()->performClick();
    picker->getDeleteButton()->performClick();
    EXPECT_EQ(calls().size(), callsBefore);
    // Even a tool press leaves the picker open here, unlike one with a pane bound.
    EXPECT_TRUE(picker->isVisible());
}

}  // namespace

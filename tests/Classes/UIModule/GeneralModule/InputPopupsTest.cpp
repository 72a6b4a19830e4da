/*
 * Drives two popups that take text, one confirming through a callback and one writing into a chart
 * drawing. Tests add a panel to the scene, show it, type through the input dispatcher and click
 * its buttons in world coordinates. The results are read from three places: the fixture's
 * confirmations, the fake drawing's log, and the log of the neighbours that a popup switches off
 * and on. The input panel leaves its parent shortly after it closes, while the drawing panel is
 * merely hidden and stays in the scene.
 */
#include "WidgetFixture.h"

#include "PopupFakes.h"

#include "Classes/DataBase/CExtendFile.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/InputDrawingTextPanel.h"
#include "Classes/UIModule/GeneralModule/InputPanel.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "engine/core/FileUtils.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/scene/FontFreeType.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A chart text drawing that writes what it is told.
class FakeDrawing : public WidgetTextDrawing {
public:
    std::string getText() const override { return text; }
    // Leaves no log entry, so the log cannot tell when the text was written relative to the other
    // calls.
    void setText(const std::string& value) override { text = value; }
    void setStoredValues(int32_t first, int32_t second) override
    {
        log.push_back("values " + std::to_string(first) + " " + std::to_string(second));
    }
    void onTextEditCancelled() override { log.push_back("cancelled"); }
    void setToolsChanged() override { log.push_back("tools changed"); }

    std::string text;
    std::vector<std::string> log;
};

class InputPopupsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // A failed ASSERT in SetUp skips the test's body, but TearDown still runs.
        ASSERT_NE(PopupLayer::getInstance(), nullptr);
        // The fields' TrueType font, as start-up registers it.
        ASSERT_TRUE(registerMainFont());
    }
    void TearDown() override
    {
        // The order matters: editing ends while the fields exist, then the panels leave the scene,
        // clearFrame drops references still pending, and the popup layer goes once no panel of the
        // test is left in the scene.
        CCCursorTextField::closeAllIME();
        scene->removeAllChildren();
        clearFrame();
        PopupLayer::destroyInstance();
        WidgetTest::TearDown();
    }

    // Sends the text as one insertion with its length in bytes, so a call stands for one input
    // event, however many characters it holds.
    static void type(const std::string& text)
    {
        IMEDispatcher::sharedDispatcher()->dispatchInsertText(text.data(), text.size());
    }

    InputPanel* addInputPanel(int maxLength = 20)
    {
        // The text is copied during the callback, because the panel leaves its parent soon
        // afterwards and may then be gone.
        InputPanel* panel = InputPanel::create(Size(300, 200), "ok", maxLength, [this](InputPanel* confirmed) {
            confirmations.push_back(confirmed);
            confirmedText = confirmed->getText();
        });
        EXPECT_NE(panel, nullptr);
        panel->setPosition(400, 300);
        scene->addChild(panel, 10);
        return panel;
    }

    InputDrawingTextPanel* addDrawingPanel()
    {
        InputDrawingTextPanel* panel = InputDrawingTextPanel::create(Size(400, 360));
        EXPECT_NE(panel, nullptr);
        panel->setPosition(400, 300);
        scene->addChild(panel, 10);
        return panel;
    }

    // A click in the middle of the button.
    void clickButton(PanelButton* button)
    {
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_NE(button, nullptr);
        const Vec2 at =
            button->convertToWorldSpace(Vec2(button->getContentSize().width / 2, button->getContentSize().height / 2));
        click(at.x, at.y);
    }

    // Gives null both for an unknown tag and for a child that is not a PanelButton; clickButton
    // reports either as a failure.
    static PanelButton* button(Node* panel, int tag) { return dynamic_cast<PanelButton*>(panel->getChildByTag(tag)); }

    // As a member it is built before SetUp and destroyed after TearDown, so it also covers panels
    // closed during the clean-up.
    PopupNeighboursScope neighbours;
    std::vector<InputPanel*> confirmations;
    std::string confirmedText;
};

TEST_F(InputPopupsTest, TheCounterShowsTypedAndAllowedCharacters)
{
    InputPanel* panel = addInputPanel(20);
    panel->showPanel();
    // Editing starts with the panel.
    EXPECT_EQ(CCCursorTextField::getFocusedField(), panel->getTextField());
    EXPECT_EQ(panel->getCounter()->getString(), "0/20");
    for (const char* piece : {"a", "b", "c", "d", "e"})
        type(piece);
    EXPECT_EQ(panel->getText(), "abcde");
    EXPECT_EQ(panel->getCounter()->getString(), "5/20");
    // A wide character is one character.
    type("中");
    // The character is several bytes long in UTF-8, yet the counter moves by one, from 5 to 6.
    EXPECT_EQ(panel->getCounter()->getString(), "6/20");
    panel->getTextField()->deleteBackward();
    EXPECT_EQ(panel->getCounter()->getString(), "5/20");
}

TEST_F(InputPopupsTest, TheFieldStopsAtTheMaximumLengthAndRefusesLineFeeds)
{
    InputPanel* panel = addInputPanel(3);
    panel->showPanel();
    // The line feed is refused without using up a place, so a, b and c fill the three places and d
    // is refused.
    for (const char* piece : {"a", "\n", "b", "c", "d"})
        type(piece);
    EXPECT_EQ(panel->getText(), "abc");
    EXPECT_EQ(panel->getCounter()->getString(), "3/3");
}

TEST_F(InputPopupsTest, OkConfirmsEvenWithoutTextThenThePanelGoes)
{
    InputPanel* panel = addInputPanel();
    panel->showPanel();
    // Keeps the panel alive after it leaves its parent, so that getParent can still be asked
    // below.
    panel->retain();
    clickButton(button(panel, InputPanel::kOkTag));
    ASSERT_EQ(confirmations, std::vector<InputPanel*>{panel});
    EXPECT_EQ(confirmedText, "");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(CCCursorTextField::getFocusedField(), nullptr);
    EXPECT_EQ(neighbours.log.back(), "scene on");
    // Hiding is immediate, but the removal from the parent is checked after some time has passed.
    advance(0.1f);
    EXPECT_EQ(panel->getParent(), nullptr);
    panel->release();
}

TEST_F(InputPopupsTest, OkHandsOverTheTypedTextAndCancelNothing)
{
    InputPanel* named = addInputPanel();
    named->setUserText("group 3");
    named->showPanel();
    type("Metals");
    clickButton(button(named, InputPanel::kOkTag));
    EXPECT_EQ(confirmedText, "Metals");
    // Read before time advances, since this panel is not retained and goes once it has been
    // confirmed.
    EXPECT_EQ(confirmations.back()->getUserText(), "group 3");

    InputPanel* cancelled = addInputPanel();
    cancelled->showPanel();
    type("x");
    cancelled->retain();
    clickButton(button(cancelled, InputPanel::kCancelTag));
    // Still the one confirmation of the first panel: Cancel closes without running the callback.
    EXPECT_EQ(confirmations.size(), 1u);
    EXPECT_FALSE(cancelled->isVisible());
    advance(0.1f);
    EXPECT_EQ(cancelled->getParent(), nullptr);
    cancelled->release();
}

TEST_F(InputPopupsTest, TheInputPanelIsDraggableModalAndDimmed)
{
    InputPanel* panel = addInputPanel();
    EXPECT_FALSE(panel->isAutoClose());
    EXPECT_EQ(panel->getSwallowMode(), PopuPanelBase::kSwallowAll);
    EXPECT_TRUE(panel->isDraggable());
    panel->showPanel();
    EXPECT_EQ(neighbours.log, (PopupLog{"keys off", "scene off"}));
    // The one entry is 9, just under the 10 with which the panel was added.
    EXPECT_EQ(neighbours.dimmerStack(), std::vector<int>{9});
    // A press outside neither closes it nor reaches what lies below.
    click(50, 50);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(InputPopupsTest, OkPutsTheFieldsTextIntoTheDrawing)
{
    FakeDrawing drawing;
    drawing.text = "support";
    InputDrawingTextPanel* panel = addDrawingPanel();
    panel->setDrawingText(&drawing);
    EXPECT_EQ(panel->getTextField()->getString(), "support");
    // The fraction makes the conversion visible: the drawing gets whole numbers, so 12.7 arrives
    // as 12.
    panel->getTextField()->setPasteTipPosition(Vec2(12.7f, 30));
    panel->showPanel();
    EXPECT_EQ(CCCursorTextField::getFocusedField(), panel->getTextField());
    type(" line");
    clickButton(panel->getOkButton());
    EXPECT_EQ(drawing.text, "support line");
    EXPECT_EQ(drawing.log, (std::vector<std::string>{"values 12 30", "tools changed"}));
    EXPECT_FALSE(panel->isVisible());
    // OK also makes the panel forget the drawing, which here lives on the test's stack and ends
    // before the panel does.
    EXPECT_EQ(panel->getDrawing(), nullptr);
}

TEST_F(InputPopupsTest, CancelLeavesTheDrawingsTextAsItWas)
{
    FakeDrawing drawing;
    drawing.text = "resistance";
    InputDrawingTextPanel* panel = addDrawingPanel();
    panel->setDrawingText(&drawing);
    panel->showPanel();
    type(" changed");
    clickButton(panel->getCancelButton());
    EXPECT_EQ(drawing.text, "resistance");
    EXPECT_EQ(drawing.log, std::vector<std::string>{"cancelled"});
    EXPECT_FALSE(panel->isVisible());
    // Made once: hiding leaves it with its owner.
    advance(0.1f);
    EXPECT_EQ(panel->getParent(), scene);
}

TEST_F(InputPopupsTest, TheDrawingTextPanelTakesTheScenesInputWhileShownWithoutADimmer)
{
    InputDrawingTextPanel* panel = addDrawingPanel();
    panel->showPanel();
    EXPECT_TRUE(panel->getOkButton()->isTouchListening());
    EXPECT_TRUE(panel->getTextField()->isTouchEnabled());
    EXPECT_EQ(neighbours.log, (PopupLog{"keys off", "scene off"}));
    // No mask: no dimmer.
    EXPECT_TRUE(neighbours.dimmerStack().empty());
    // Emptied so that the last check sees just what hiding sends, not the calls made by showing.
    neighbours.log.clear();
    // Without a drawing OK only hides.
    clickButton(panel->getOkButton());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->getCancelButton()->isTouchListening());
    EXPECT_FALSE(panel->getTextField()->isTouchEnabled());
    EXPECT_EQ(neighbours.log, (PopupLog{"keys on", "scene on"}));
}

TEST_F(InputPopupsTest, TheDrawingTextPanelTakesTenLines)
{
    InputDrawingTextPanel* panel = addDrawingPanel();
    panel->showPanel();
    // Far more than ten lines of the frame's width: typing stops at the
    // tenth.
    for (int i = 0; i < 700; ++i)
        type("m");
    CCCursorTextField* field = panel->getTextField();
    const size_t typed = field->getString().size();
    // Loose bounds, because the number of letters on a line depends on the font. They show that
    // several lines were filled and that typing stopped before the loop did.
    EXPECT_GT(typed, 100u);
    EXPECT_LT(typed, 700u);
    // The empty string measures the text as it stands. One more letter would open line eleven,
    // which is why it was refused.
    EXPECT_EQ(field->computeNextStringLines(""), 10);
    EXPECT_EQ(field->computeNextStringLines("m"), 11);
}

TEST_F(InputPopupsTest, TheDrawingTextPanelFollowsTheSkin)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    InputDrawingTextPanel* panel = addDrawingPanel();
    // Colours are compared after the skin has been applied to its nodes, so the panel must already
    // exist at this point.
    SkinNode::applySkinToAll();
    EXPECT_EQ(panel->getBackground()->getColor(), skin[7]);
    EXPECT_EQ(panel->getShadowFrame()->getColor(), skin[7]);
    EXPECT_EQ(panel->getTitle()->getColor(), skin[5]);
    EXPECT_EQ(panel->getFrame()->getColor(), skin[8]);
    EXPECT_EQ(panel->getCancelButton()->getNormalImage()->getColor(), skin[14]);
    EXPECT_EQ(panel->getOkButton()->getNormalImage()->getColor(), skin[0]);
}

}  // namespace

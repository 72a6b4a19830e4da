/*
 * Follows a two-state switch through clicks, hover and direct calls, reading its state from the
 * knob's position and the track's colour. The tests start from a fresh, unchecked switch at (200,
 * 200) whose callback notes the checked state in a list. A click changes the state at once, while
 * the knob slides as the clock is advanced, so position checks depend on how far a test has moved
 * it.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/CheckPanelButton.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class CheckPanelButtonTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        button = CheckPanelButton::create(0, [this](PanelButton* clicked) {
            // The state is read inside the callback, so the list holds what an owner would see at
            // that moment: true for the first click, because the switch has already turned.
            clicks.push_back(static_cast<CheckPanelButton*>(clicked)->isChecked());
        });
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use the
        // button without a null check.
        ASSERT_NE(button, nullptr);
        button->setPosition(200, 200);
        scene->addChild(button);
    }

    Node* knob() const { return button->getSelectedImage(); }
    Node* track() const { return button->getNormalImage(); }
    static const Color3B& skin(int slot) { return SkinDataBase::getInstance()->getCurSkinColor()[slot]; }

    CheckPanelButton* button = nullptr;
    std::vector<bool> clicks;
};

TEST_F(CheckPanelButtonTest, TheKnobStandsInsideTheTrackAtBothEnds)
{
    // The 36 x 18 track and the 14 x 14 knob of the sheet.
    EXPECT_TRUE(button->getContentSize().equals(Size(36, 18)));
    // A gap of 2 and half of the 14 wide knob put its centre at x = 9 when off, and at 36 - 9 = 27
    // when on.
    EXPECT_TRUE(button->getKnobOffPosition().equals(Vec2(2 + 7, 9)));
    EXPECT_TRUE(button->getKnobOnPosition().equals(Vec2(36 - 2 - 7, 9)));
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOffPosition()));
    EXPECT_EQ(knob()->getParent(), track());
}

TEST_F(CheckPanelButtonTest, AClickSlidesTheKnobThenCallsBack)
{
    click(200, 200);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(clicks, (std::vector<bool>{true}));
    // The slide starts at the end the knob left (with the next frame) and
    // takes 0.1 s.
    advance(0.05f, 0.05f);
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOffPosition()));
    advance(0.05f, 0.05f);
    // (9 + 27) / 2 = 18, where the knob stands after 0.05 s of the 0.1 s slide.
    const float middle = (button->getKnobOffPosition().x + button->getKnobOnPosition().x) / 2;
    EXPECT_NEAR(knob()->getPositionX(), middle, 1.0f);
    advance(0.1f, 0.05f);
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOnPosition()));
}

TEST_F(CheckPanelButtonTest, TwoQuickClicksEndWhereTheyStarted)
{
    click(200, 200);
    advance(0.1f, 0.05f);
    // The knob must still be under way here, or finding it at the on end after the second click
    // would prove nothing.
    ASSERT_FALSE(knob()->getPosition().equals(button->getKnobOnPosition()));
    click(200, 200);
    // The second slide starts at the end the first one was heading for.
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOnPosition()));
    advance(0.15f, 0.05f);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOffPosition()));
    EXPECT_EQ(clicks, (std::vector<bool>{true, false}));
}

TEST_F(CheckPanelButtonTest, TheTrackTakesTheOwnColourOnlyWhileOff)
{
    EXPECT_TRUE(track()->getColor() == skin(3));
    const Color3B own(10, 20, 30);
    button->setOwnColor(own);
    EXPECT_TRUE(track()->getColor() == own);
    // True as the second argument puts the knob at its end without a slide, so no time has to pass
    // before the check.
    button->setChecked(true, true);
    EXPECT_TRUE(track()->getColor() == skin(0)) << "the selection colour";
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOnPosition()));
    EXPECT_TRUE(button->isHoverLocked());
    button->setChecked(false, false);
    EXPECT_TRUE(track()->getColor() == own);
    // Not placed: the knob stays where it was.
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOnPosition()));
    button->setEventsEnabled(true);
    EXPECT_TRUE(knob()->getPosition().equals(button->getKnobOffPosition()));
}

TEST_F(CheckPanelButtonTest, HoverAndTheRightButtonLeaveTheSwitchAsItIs)
{
    int hoverCalls = 0;
    button->hoverCallback = [&hoverCalls](PanelButton*) { ++hoverCalls; };
    moveMouse(200, 200);
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(EventBaseNode::getHoveredNode(), button);
    EXPECT_TRUE(track()->getColor() == skin(3));
    moveMouse(400, 400);
    EXPECT_FALSE(button->isHovered());
    // One call for the pointer entering and one for it leaving.
    EXPECT_EQ(hoverCalls, 2);

    click(200, 200, EventMouse::kButtonRight);
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(clicks.empty());
    // A press that ends off the switch does not switch it.
    press(200, 200);
    release(300, 300);
    EXPECT_FALSE(button->isChecked());
}

TEST_F(CheckPanelButtonTest, ItFollowsThePointerOnlyWhileItListensForTouches)
{
    // The other tests click without enabling touches first, so the switch already listens after
    // SetUp.
    button->setTouchEnabled(false);
    moveMouse(200, 200);
    EXPECT_FALSE(button->isHovered());
    click(200, 200);
    EXPECT_FALSE(button->isChecked());
}

}  // namespace

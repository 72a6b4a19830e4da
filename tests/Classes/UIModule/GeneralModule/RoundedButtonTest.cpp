/*
 * Tests a button that stretches a frame image to its own size and carries two captions, which swap
 * visibility with the hover state. The fixture class puts a 120 x 30 button into the scene, and
 * the tests then drive it through its setters or a simulated mouse. The mouse test relies on the
 * position given there: (100, 100) touches the button and (400, 400) lies well outside it.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"

using namespace engine;

namespace {

class RoundedButtonTest : public WidgetTest {
protected:
    RoundedButton* addButton()
    {
        RoundedButton* button = RoundedButton::create("checkBtnBox2.png", Size(120, 30), "openFolder", 14);
        button->setPosition(100, 100);
        scene->addChild(button);
        return button;
    }
};

TEST_F(RoundedButtonTest, StretchesItsFrameAndCentresItsCaption)
{
    RoundedButton* button = addButton();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getContentSize().equals(Size(120, 30)));
    auto* frame = static_cast<Scale9Sprite*>(button->getNormalImage());
    EXPECT_TRUE(frame->getContentSize().equals(Size(120, 30)));
    // The 36 x 18 frame: a third of its width on each side stays.
    EXPECT_TRUE(frame->getCapInsets().equals(Rect(12, 0, 12, 18)));
    // Both captions share the centre, (120 / 2, 30 / 2), and a text box 4 points narrower than the
    // button. With SHRINK, a long translation gets smaller instead of running over the frame.
    for (Label* caption : {button->getNormalCaption(), button->getHoverCaption()}) {
        EXPECT_EQ(caption->getString(), LanguageDataBase::getText("openFolder"));
        EXPECT_TRUE(caption->getPosition().equals(Vec2(60, 15)));
        EXPECT_TRUE(caption->getDimensions().equals(Size(116, 18)));
        EXPECT_EQ(caption->getOverflow(), Label::Overflow::SHRINK);
    }
    EXPECT_TRUE(button->getNormalCaption()->isVisible());
    EXPECT_FALSE(button->getHoverCaption()->isVisible());
    // A missing frame image makes the whole creation fail with null, so a caller has to test the
    // result.
    EXPECT_EQ(RoundedButton::create("noSuchFrame.png", Size(10, 10), "openFolder", 14), nullptr);
}

TEST_F(RoundedButtonTest, TheHoverCaptionShowsWithTheHoverImage)
{
    RoundedButton* button = addButton();
    // Four different colours make a mixed-up argument visible: the third belongs to the hover
    // caption and the fourth to the normal one.
    button->setColors(Color3B(1, 1, 1), Color3B(2, 2, 2), Color3B(3, 3, 3), Color3B(4, 4, 4));
    EXPECT_TRUE(button->getHoverCaption()->getColor() == Color3B(3, 3, 3));
    EXPECT_TRUE(button->getNormalCaption()->getColor() == Color3B(4, 4, 4));
    moveMouse(100, 100);
    EXPECT_TRUE(button->getHoverCaption()->isVisible());
    EXPECT_FALSE(button->getNormalCaption()->isVisible());
    moveMouse(400, 400);
    EXPECT_FALSE(button->getHoverCaption()->isVisible());
    EXPECT_TRUE(button->getNormalCaption()->isVisible());
    // Locked, both the image and the caption keep the hover look.
    button->setHoverLocked(true);
    EXPECT_TRUE(button->getHoverCaption()->isVisible());
    EXPECT_FALSE(button->getNormalCaption()->isVisible());
}

TEST_F(RoundedButtonTest, ResizingMovesTheCaptions)
{
    RoundedButton* button = addButton();
    button->setSize(200, 40);
    EXPECT_TRUE(button->getContentSize().equals(Size(200, 40)));
    EXPECT_TRUE(button->getNormalImage()->getContentSize().equals(Size(200, 40)));
    EXPECT_TRUE(button->getHoverCaption()->getPosition().equals(Vec2(100, 20)));
    // Only the width of the text box follows the button, 200 - 4 = 196; its height stays 18
    // although the button grew from 30 to 40.
    EXPECT_TRUE(button->getHoverCaption()->getDimensions().equals(Size(196, 18)));
}

}  // namespace

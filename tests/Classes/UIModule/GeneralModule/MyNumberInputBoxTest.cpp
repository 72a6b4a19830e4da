/*
 * Exercises a number input box: a text field between a subtract and an add button, on a background
 * with an optional frame. Most cases get their box from addBox, which puts it in the scene at
 * (100, 100), so a point inside the box is clicked at that point plus 100 on both axes. They then
 * call the box's setters, click or dispatch events, and read the result back from the box's parts.
 * The text field is either made by the box or handed in by the owner, and the two kinds are set up
 * differently.
 */
#include "WidgetFixture.h"

#include "Classes/Common/FontFiles.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/MyNumberInputBox.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/IMEDispatcher.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

class NumberInputBoxTest : public WidgetTest {
protected:
    // The layout numbers in the cases below hold for this scale only.
    float uiScale() const override { return 1.5f; }

    void TearDown() override
    {
        // A static call that reaches every field, so no open keyboard session passes from one case
        // to the next. It comes before the base class takes its own part down.
        CCCursorTextField::closeAllIME();
        WidgetTest::TearDown();
    }

    // A 300 x 60 box with its lower-left corner at (100, 100).
    MyNumberInputBox* addBox(CCCursorTextField* field = nullptr)
    {
        // With a null field the box makes its own; otherwise it adopts the one given.
        MyNumberInputBox* box = MyNumberInputBox::create(field);
        // ASSERT_NE needs a function returning void, so a failed create is recorded here and null
        // goes back to the caller.
        EXPECT_NE(box, nullptr);
        if (box) {
            box->setPosition(100, 100);
            box->setBoxSize(300, 60);
            scene->addChild(box, 1);
        }
        return box;
    }

};

TEST_F(NumberInputBoxTest, MakesADecimalFieldBetweenItsButtons)
{
    MyNumberInputBox* box = addBox();
    CCCursorTextField* field = box->getTextField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), box->getBackground());
    EXPECT_EQ(field->getInputMode(), Decimal);
    EXPECT_TRUE(field->isTouchEnabled());
    EXPECT_TRUE(field->isNewlineRefused());
    EXPECT_EQ(field->getOverflow(), Label::Overflow::SHRINK);
    EXPECT_EQ(field->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_EQ(field->getVerticalAlignment(), TextVAlignment::CENTER);
    EXPECT_EQ(box->getAddButton()->getTag(), 1);
    EXPECT_EQ(box->getSubtractButton()->getTag(), 2);
    EXPECT_FALSE(box->getFrame()->isVisible());

    // Laid out for 300 x 60 at scale 1.5: buttons of 42 inset by 9, the
    // text between insets of 60.
    EXPECT_TRUE(box->getContentSize().equals(Size(300, 60)));
    // Centres: 9 + 42 / 2 = 30 from the left, and 300 - 30 = 270 for the add button. The text gets
    // 300 - 2 x 60 = 180. The clicks in the other cases aim at these centres, at y 100 + 30.
    EXPECT_TRUE(box->getSubtractButton()->getPosition().equals(Vec2(21 + 9, 30)));
    EXPECT_TRUE(box->getAddButton()->getPosition().equals(Vec2(300 - 9 - 21, 30)));
    EXPECT_TRUE(field->getPosition().equals(Vec2(60, 0)));
    EXPECT_TRUE(field->getDimensions().equals(Size(180, 60)));
    EXPECT_TRUE(box->getBackground()->getPosition().equals(Vec2(0, 30)));
}

TEST_F(NumberInputBoxTest, TheButtonsReportToTheOwnerWithTheTextField)
{
    MyNumberInputBox* box = addBox();
    // Without callbacks a click does nothing.
    click(100 + 30, 130);

    Log calls;
    // The callback is handed the text field, not the button clicked; any other node would log "add
    // ?".
    box->setAddCallback([&](Node* node) { calls.push_back(node == box->getTextField() ? "add field" : "add ?"); });
    box->setSubtractCallback(
        [&](Node* node) { calls.push_back(node == box->getTextField() ? "subtract field" : "subtract ?"); });
    click(100 + 270, 130);
    click(100 + 30, 130);
    EXPECT_EQ(calls, (Log{"add field", "subtract field"}));

    // The owner's other events come with their sender.
    box->setThirdCallback([&](Node* node) { calls.push_back(node == box ? "third box" : "third ?"); });
    // Only the first of these three events adds to the log: NumberFourth has no callback set, and
    // NumberAdd comes with a null sender, although the add callback is still in place.
    box->dispatchEvent(NumberThird, box);
    box->dispatchEvent(NumberFourth, box);
    box->dispatchEvent(NumberAdd, nullptr);
    EXPECT_EQ(calls, (Log{"add field", "subtract field", "third box"}));
}

TEST_F(NumberInputBoxTest, DisabledItTakesNoClicksAndNoTyping)
{
    MyNumberInputBox* box = addBox();
    int added = 0;
    box->setAddCallback([&](Node*) { ++added; });
    box->setEnabled(false);
    EXPECT_FALSE(box->getTextField()->isTouchEnabled());
    EXPECT_FALSE(box->getAddButton()->isTouchListening());
    click(100 + 270, 130);
    EXPECT_EQ(added, 0);
    // The same click counts once the box is enabled, which proves that the point was right and
    // that the zero above came from disabling.
    box->setEnabled(true);
    click(100 + 270, 130);
    EXPECT_EQ(added, 1);
}

TEST_F(NumberInputBoxTest, AlignModesOutsideTheTwoAreOnlyStored)
{
    MyNumberInputBox* box = addBox();
    // Mode 1 goes first because it moves the text away from its initial CENTER; an unchanged LEFT
    // after mode 2 then shows that mode 2 touched nothing.
    box->setAlignMode(1);
    EXPECT_EQ(box->getTextField()->getHorizontalAlignment(), TextHAlignment::LEFT);
    box->setAlignMode(2);
    EXPECT_EQ(box->getAlignMode(), 2);
    EXPECT_EQ(box->getTextField()->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(box->getTextField()->getVerticalAlignment(), TextVAlignment::CENTER);
}

TEST_F(NumberInputBoxTest, FramedTheBackgroundTurnsTransparent)
{
    MyNumberInputBox* box = addBox();
    // A value other than 255, so that removing the frame has to bring back the box's own opacity
    // and not just full opacity.
    box->setOpacity(200);
    box->setFramed(true);
    EXPECT_TRUE(box->getFrame()->isVisible());
    EXPECT_EQ(box->getBackground()->getOpacity(), 0);
    box->setFramed(false);
    EXPECT_FALSE(box->getFrame()->isVisible());
    EXPECT_EQ(box->getBackground()->getOpacity(), 200);

    // The frame is hidden at this point and still takes the colour, ready for the next
    // setFramed(true).
    box->setBoxColor(Color3B(1, 2, 3));
    EXPECT_TRUE(box->getFrame()->getColor() == Color3B(1, 2, 3));
    EXPECT_TRUE(box->getBackground()->getColor() == Color3B(1, 2, 3));
}

TEST_F(NumberInputBoxTest, AnAdoptedFieldKeepsItsModeAndTouch)
{
    CCCursorTextField* field = CCCursorTextField::create("", Quorvan::MainFontFile, 14, Size(50, 20));
    ASSERT_NE(field, nullptr);
    // Differs from the Decimal that the box gives a field of its own, so overwriting it would
    // show.
    field->setInputMode(Integer);
    Node* holder = Node::create();
    scene->addChild(holder);
    // The field already has a parent, so the box must take it out of the holder before adding it
    // to its background.
    holder->addChild(field);
    MyNumberInputBox* box = addBox(field);
    EXPECT_EQ(box->getTextField(), field);
    EXPECT_EQ(field->getParent(), box->getBackground());
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_EQ(field->getInputMode(), Integer);
    EXPECT_FALSE(field->isTouchEnabled());
    EXPECT_TRUE(field->isNewlineRefused());
    EXPECT_TRUE(field->getAnchorPoint().equals(Vec2::ZERO));
    // Shrinking and touch are set up only on a field the box made itself; refusing newlines
    // applies to both kinds.
    EXPECT_NE(field->getOverflow(), Label::Overflow::SHRINK);
}

TEST_F(NumberInputBoxTest, TheSkinColoursTheBoxItsTextAndButtons)
{
    MyNumberInputBox* box = addBox();
    // The expected colours are read from the current skin's record, so the case does not depend on
    // which skin is set.
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    EXPECT_TRUE(box->getBackground()->getColor() == skin[8]);
    EXPECT_TRUE(box->getFrame()->getColor() == skin[8]);
    EXPECT_TRUE(box->getTextField()->getColorSpaceHolder() == Color4B::fromColor3B(skin[10], 255));
    // One button is checked for its normal image and the other for its selected one; the two
    // images use different slots.
    EXPECT_TRUE(box->getAddButton()->getNormalImage()->getColor() == skin[12]);
    EXPECT_TRUE(box->getSubtractButton()->getSelectedImage()->getColor() == skin[13]);
}

}  // namespace

/*
 * Checks a button made of a caption, with an optional indicator bar or background frame, in its
 * size, looks, tooltip and clicks. Tests place a button at a known point and move or press the
 * mouse at positions worked out from its size. Sizes start from the measured caption, and a
 * language change must repeat that layout. Hover, checked state and the explicit show calls act on
 * the same caption, bar and frame, so several tests check which of them wins. The tooltip node is
 * shared through WidgetNeighbours and must be set before a button is given its tooltip text.
 */
#include "WidgetFixture.h"

#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/LanguageChange.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/TipFrameLabel.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Four different colours, so that a check can tell the caption from the bar and the normal look
// from the hover look.
const Color3B kNormal(10, 10, 10);
const Color3B kHover(200, 200, 200);
const Color3B kBar(20, 40, 60);
const Color3B kBarHover(60, 40, 20);

class LangLabelButtonTest : public WidgetTest {
protected:
    // A label keeps its size in the TTF configuration or in the system font setting, depending on
    // its type; reading the wrong one would not give the size in use.
    static float fontSize(Label* label)
    {
        return label->getLabelType() == Label::LabelType::TTF ? label->getTTFConfig().fontSize
                                                              : label->getSystemFontSize();
    }

    void SetUp() override
    {
        WidgetTest::SetUp();
        tips.initTips(scene);
        // Buttons find the tooltip node through this pointer, so it is set before a test makes
        // one.
        WidgetNeighbours::setMainTips(&tips);
    }
    void TearDown() override
    {
        // The pointer leads to a member of this fixture and the language is global, so both are
        // put back; otherwise the next test would meet a dead node or Chinese texts.
        WidgetNeighbours::setMainTips(nullptr);
        LanguageDataBase::setCurLanguage(1);
        WidgetTest::TearDown();
    }

    // At (x, y) with its clicks counted and its colours set.
    LangLabelButton* place(LangLabelButton* button, float x, float y)
    {
        // The button extends from (x, y) to the right and upwards, which is why the tests add half
        // its size to reach the middle.
        button->setPosition(x, y);
        button->clickCallback = [this](LangLabelButton*) { ++clicks; };
        button->setTextColor(kNormal, kHover);
        button->setIndicatorColors(kBar, kBarHover);
        scene->addChild(button);
        return button;
    }

    ShowTipsNode tips;
    int clicks = 0;
};

TEST_F(LangLabelButtonTest, ACaptionButtonTakesItsCaptionsSize)
{
    LangLabelButton* button = LangLabelButton::create("openFolder", 14, true, true);
    ASSERT_NE(button, nullptr);
    Label* caption = button->getCaption();
    EXPECT_EQ(caption, button->getLangLabel());
    EXPECT_EQ(button->getPlainLabel(), nullptr);
    EXPECT_EQ(caption->getString(), "Open folder");
    EXPECT_TRUE(caption->getAnchorPoint().equals(Vec2::ZERO));
    const Size size = caption->getContentSize();
    EXPECT_TRUE(button->getContentSize().equals(size));
    Sprite* bar = button->getIndicator();
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isVisible());
    // The bar is 5 points longer than the caption at either end: a caption 80 wide gets a bar 90
    // wide, centred at 40 and lying the gap of 10 below.
    EXPECT_TRUE(bar->getContentSize().equals(Size(size.width + 10, 2)));
    EXPECT_TRUE(bar->getPosition().equals(Vec2(size.width / 2, -10)));
    EXPECT_EQ(button->getIndicatorGap(), 10);
    EXPECT_FALSE(button->isScrollEventsWanted());

    LangLabelButton* literal = LangLabelButton::createSimple("as typed", false, false);
    ASSERT_NE(literal, nullptr);
    EXPECT_EQ(literal->getLangLabel(), nullptr);
    EXPECT_EQ(literal->getPlainLabel()->getString(), "as typed");
    EXPECT_EQ(literal->getIndicator(), nullptr);
    // No size was passed, so this is the default one.
    EXPECT_FLOAT_EQ(fontSize(literal->getPlainLabel()), 14);
    literal->setCaptionTextStyle(20);
    EXPECT_FLOAT_EQ(fontSize(literal->getPlainLabel()), 20);
    EXPECT_EQ(literal->getPlainLabel()->getString(), "as typed");
}

TEST_F(LangLabelButtonTest, AFramedButtonIsSixtyPointsWiderThanItsCaption)
{
    LangLabelButton* button = LangLabelButton::createWithImages("ok", "a.png", "b.png", "c.png", true, 14);
    ASSERT_NE(button, nullptr);
    const Size caption = button->getCaption()->getContentSize();
    // A caption of 41 x 16 makes a button of 101 x 26.
    const Size size(caption.width + 60, caption.height + 10);
    EXPECT_TRUE(button->getContentSize().equals(size));
    EXPECT_TRUE(button->getFrame()->getContentSize().equals(size));
    EXPECT_FALSE(button->getFrame()->isVisible());
    // The caption is put on whole points by cutting off the fraction: a width of 101 gives 50, not
    // 50.5.
    EXPECT_TRUE(button->getCaption()->getPosition().equals(Vec2(float(int(size.width / 2)), float(int(size.height / 2)))));
}

TEST_F(LangLabelButtonTest, ALanguageChangeLaysTheButtonsOutAgain)
{
    LangLabelButton* plain = place(LangLabelButton::create("openFolder", 14, true, true), 10, 100);
    LangLabelButton* framed = place(LangLabelButton::createWithImages("openFolder", "", "", "", true, 14), 10, 200);
    LangLabelButton* fixed = place(LangLabelButton::createWithImages("openFolder", "", "", "", true, 14), 10, 300);
    // A size set by hand must outlast the language change, unlike the sizes taken from a caption.
    fixed->setButtonSize(Size(150, 30));
    LangLabelButton* typed = place(LangLabelButton::create("cancel", 14, false, true), 10, 400);
    // Replaces the shown text and resizes the button, but the key given at creation stays with it,
    // as the change below shows.
    typed->setPlainText("something typed");
    EXPECT_EQ(typed->getCaption()->getString(), "something typed");
    EXPECT_TRUE(typed->getContentSize().equals(typed->getCaption()->getContentSize()));

    changeLanguage(0);
    const Size caption = plain->getCaption()->getContentSize();
    EXPECT_EQ(plain->getCaption()->getString(), "打开文件夹");
    EXPECT_TRUE(plain->getContentSize().equals(caption));
    EXPECT_TRUE(plain->getIndicator()->getContentSize().equals(Size(caption.width + 10, 2)));
    EXPECT_TRUE(plain->getIndicator()->getPosition().equals(Vec2(caption.width / 2, -10)));
    const Size framedCaption = framed->getCaption()->getContentSize();
    // After the change the frame is 20 wider than its caption, whereas the test of a newly framed
    // button expects 60. The height adds 10 in both.
    EXPECT_TRUE(framed->getContentSize().equals(Size(framedCaption.width + 20, framedCaption.height + 10)));
    EXPECT_TRUE(framed->getFrame()->getContentSize().equals(framed->getContentSize()));
    EXPECT_TRUE(fixed->getContentSize().equals(Size(150, 30)));
    // The typed text is lost here, because the change writes the key's text again.
    EXPECT_EQ(typed->getCaption()->getString(), "取消");
    EXPECT_TRUE(typed->getContentSize().equals(typed->getCaption()->getContentSize()));
}

TEST_F(LangLabelButtonTest, ACheckedButtonKeepsItsHoverLook)
{
    LangLabelButton* button = place(LangLabelButton::create("ok", 14, true, true), 100, 100);
    const Size size = button->getContentSize();
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    EXPECT_TRUE(button->isHovered());
    EXPECT_TRUE(button->getCaption()->getColor() == kHover);
    EXPECT_TRUE(button->getIndicator()->isVisible());
    EXPECT_TRUE(button->getIndicator()->getColor() == kBarHover);
    // Far outside the button, so this ends the hover.
    moveMouse(600, 500);
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(button->getCaption()->getColor() == kNormal);
    EXPECT_FALSE(button->getIndicator()->isVisible());

    // Being checked gives the hover look although the mouse is elsewhere.
    button->setChecked(true);
    EXPECT_TRUE(button->getCaption()->getColor() == kHover);
    EXPECT_TRUE(button->getIndicator()->isVisible());
    // Entering and leaving again must not reset a checked button, since leaving is what normally
    // restores the plain look.
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    moveMouse(600, 500);
    EXPECT_TRUE(button->getCaption()->getColor() == kHover);
    EXPECT_TRUE(button->getIndicator()->isVisible());
    button->setChecked(false);
    EXPECT_TRUE(button->getCaption()->getColor() == kNormal);
    EXPECT_FALSE(button->getIndicator()->isVisible());

    // A shown indicator stays when not hovered, in its normal colour.
    button->showIndicator();
    EXPECT_TRUE(button->getIndicator()->isVisible());
    EXPECT_TRUE(button->getIndicator()->getColor() == kBar);
    // Once disabled, the bar is hidden and showIndicator can no longer bring it up.
    button->enableIndicator(false);
    button->showIndicator();
    EXPECT_FALSE(button->getIndicator()->isVisible());
}

TEST_F(LangLabelButtonTest, AShownBackgroundStaysWhenNotHovered)
{
    LangLabelButton* button = place(LangLabelButton::createWithImages("ok", "", "", "", true, 14), 100, 100);
    const Size size = button->getContentSize();
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    EXPECT_TRUE(button->getFrame()->isVisible());
    moveMouse(600, 500);
    EXPECT_FALSE(button->getFrame()->isVisible());
    // Does two things: it checks the button and also marks the background as shown.
    button->setSelectedState(true);
    EXPECT_TRUE(button->isChecked());
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    moveMouse(600, 500);
    EXPECT_TRUE(button->getFrame()->isVisible());
    // Takes back the checked state alone. The background has its own flag and stays until
    // setBackgroundShown clears it.
    button->setChecked(false);
    EXPECT_TRUE(button->getFrame()->isVisible());
    button->setBackgroundShown(false);
    EXPECT_FALSE(button->getFrame()->isVisible());

    button->setFixedSize(Size(200, 40), 12);
    EXPECT_TRUE(button->getContentSize().equals(Size(200, 40)));
    EXPECT_TRUE(button->getCaption()->getAnchorPoint().equals(Vec2(0, 0.5f)));
    // The caption starts at the given margin of 12 and is centred in height: 40 / 2 = 20.
    EXPECT_TRUE(button->getCaption()->getPosition().equals(Vec2(12, 20)));
    // Without a frame neither size applies.
    LangLabelButton* plain = LangLabelButton::create("ok", 14, false, true);
    const Size own = plain->getContentSize();
    plain->setButtonSize(Size(200, 40));
    plain->setFixedSize(Size(200, 40), 0);
    EXPECT_TRUE(plain->getContentSize().equals(own));
}

TEST_F(LangLabelButtonTest, ATooltipTextShowsOnceATipsModeIsSet)
{
    LangLabelButton* button = place(LangLabelButton::create("ok", 14, false, true), 100, 100);
    button->setTipsText("What the button does");
    // The button has picked up the shared node that SetUp registered.
    EXPECT_EQ(button->getTipsNode(), &tips);
    const Size size = button->getContentSize();
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    EXPECT_FALSE(tips.getTips()->isVisible());
    // The mouse has to leave first, because the tooltip comes up on entering and not on setting
    // the mode.
    moveMouse(600, 500);
    button->setTipsMode(4);
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    ASSERT_TRUE(tips.getTips()->isVisible());
    EXPECT_EQ(tips.getTips()->getLabel()->getString(), "What the button does");
    EXPECT_EQ(tips.getTips()->getArrowSide(), 4);
    // The tooltip points at the middle of the button's lower edge.
    EXPECT_TRUE(tips.getTips()->getPosition().equals(Vec2(100 + size.width / 2, 100)));
    moveMouse(600, 500);
    EXPECT_FALSE(tips.getTips()->isVisible());
    // A click hides it as well.
    moveMouse(100 + size.width / 2, 100 + size.height / 2);
    click(100 + size.width / 2, 100 + size.height / 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(tips.getTips()->isVisible());
}

// One press: it starts on the button, is dragged to wander and is released at end. The field
// clicks holds the number of callbacks expected.
struct PressCase {
    const char* name;
    Vec2 wander;
    Vec2 end;
    int button;
    int clicks;
};
// GoogleTest finds this by argument lookup in the same namespace and prints the name in place of
// the raw bytes.
void PrintTo(const PressCase& c, std::ostream* out) { *out << c.name; }

// Adds parameters to the existing fixture, whose base is not a parameterised test, so its SetUp
// and helpers are used unchanged.
class LangLabelButtonPressTest : public LangLabelButtonTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(LangLabelButtonPressTest, APressClicksWhenItEndsOnTheButton)
{
    const PressCase& c = GetParam();
    LangLabelButton* button = place(LangLabelButton::createWithImages("ok", "", "", "", true, 14), 100, 100);
    // Fixes the area at x 100 to 200 and y 100 to 140, so the points of the cases do not depend on
    // the caption's font.
    button->setButtonSize(Size(100, 40));
    press(110, 110, c.button);
    drag(c.wander.x, c.wander.y);
    release(c.end.x, c.end.y, c.button);
    // What counts is where the release happens: (190, 130) is on the button despite the detour,
    // (250, 120) is 50 points past its right edge.
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_FALSE(button->isPressed());
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Presses, LangLabelButtonPressTest,
    ::testing::Values(PressCase{"staysOn", Vec2(120, 120), Vec2(150, 120), EventMouse::kButtonLeft, 1},
                      PressCase{"wandersAndComesBack", Vec2(600, 500), Vec2(190, 130), EventMouse::kButtonLeft, 1},
                      PressCase{"endsOff", Vec2(150, 120), Vec2(250, 120), EventMouse::kButtonLeft, 0},
                      PressCase{"rightButton", Vec2(120, 120), Vec2(150, 120), EventMouse::kButtonRight, 0}),
    [](const ::testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(LangLabelButtonTest, TheHitAreaLimitsPressesAndHover)
{
    LangLabelButton* button = place(LangLabelButton::createWithImages("ok", "", "", "", true, 14), 100, 100);
    button->setButtonSize(Size(100, 40));
    Node* area = Node::create();
    // Covers x 100 to 150, the left half of the button. A point at x 170 is therefore on the
    // button but outside the area.
    area->setContentSize(Size(50, 40));
    area->setPosition(100, 100);
    scene->addChild(area);
    button->setHitArea(area);
    click(170, 120);
    EXPECT_EQ(clicks, 0);
    click(120, 120);
    EXPECT_EQ(clicks, 1);
    moveMouse(120, 120);
    EXPECT_TRUE(button->isHovered());
    moveMouse(170, 120);
    EXPECT_FALSE(button->isHovered());
}

}  // namespace

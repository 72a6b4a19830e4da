/*
 * Drives PanelButton with simulated mouse moves, presses, drags and clicks, and checks its images,
 * its callbacks and what it lets through to the nodes behind it. The fixture registers a fake
 * tooltip and a fake world with WidgetNeighbours, so hovering a button ends in records the tests
 * can compare. Clicks and events that get past the buttons go into one shared log, whose exact
 * contents show both what ran and what was swallowed. Two parameterised suites cover the ways of
 * creating a button and the distance at which a press turns into a drag.
 */
#include "WidgetFixture.h"

#include "Classes/DataBase/LangData.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/ShowTipsNode.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"
#include "engine/core/Color4B.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "support/QuietWidgetWorld.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Log = std::vector<std::string>;

const Color3B kRed(200, 0, 0);
const Color3B kBlue(0, 0, 200);

// The tooltip of a window as the buttons use it.
class FakeTips : public ShowTipsNode {
public:
    // The text comes from the language entry when the button has one and from its literal string
    // otherwise, so a log line shows which of the two the button held at that moment. The button
    // is remembered as the owner for the later hide.
    void showButtonTips(PanelButton* button, const std::string& prefix) override
    {
        owner = button;
        log.push_back("show " + (button->getTipsEntry() ? button->getTipsEntry()->getText() : button->getTipsString()) +
                      prefix);
    }
    // A hide counts just for the button whose tip is up. The owner is cleared with it, so a second
    // hide for the same button adds no line and the tests can compare the log exactly.
    void hideTipsFor(Node* node) override
    {
        if (node != owner)
            return;
        owner = nullptr;
        log.push_back("hide");
    }

    Node* owner = nullptr;
    Log log;
};

// Keeps the last cursor shape and the node it was set for, so a hover test can read both back
// after a mouse move.
class FakeWorld : public QuietWidgetWorld {
public:
    void setCursor(int shape, Node* node) override
    {
        cursor = shape;
        underPointer = node;
    }
    int cursor = 0;
    Node* underPointer = nullptr;
};

class PanelButtonTest : public WidgetTest {
protected:
    // The neighbours receive plain pointers to members of this fixture. They are set after the
    // base set-up and taken back in TearDown before the base tears down, because the fakes die
    // with the fixture and a pointer left behind would dangle in the next test.
    void SetUp() override
    {
        WidgetTest::SetUp();
        WidgetNeighbours::setMainTips(&tips);
        WidgetNeighbours::setWorld(&world);
    }
    void TearDown() override
    {
        WidgetNeighbours::setMainTips(nullptr);
        WidgetNeighbours::setWorld(nullptr);
        WidgetTest::TearDown();
    }

    // A 100 x 40 colour button whose lower-left corner is at (x, y), with
    // its clicks written down.
    PanelButton* addButton(const std::string& name, float x, float y, Node* parent = nullptr)
    {
        PanelButton* button = PanelButton::createColorFrame(kRed, kBlue, Size(100, 40));
        button->setAnchorPoint(Vec2::ZERO);
        button->setPosition(x, y);
        // The name is captured by value, since the callback outlives this call. It lets the log
        // tell overlapping buttons apart.
        button->clickCallback = [this, name](PanelButton*) { log.push_back(name + " click"); };
        (parent ? parent : scene)->addChild(button);
        return button;
    }

    // Both images are checked because the hover look is a swap: a button that draws both at once,
    // or neither, does not pass as hovered.
    static bool showsHoverLook(PanelButton* button)
    {
        return button->getSelectedImage()->isVisible() && !button->getNormalImage()->isVisible();
    }

    // A touch listener behind every node.
    void listenBehind()
    {
        auto* touches = EventListenerTouchOneByOne::create(mainView);
        // Returning false leaves the touch unclaimed, so this listener logs the start of a touch
        // and takes no part in the rest of it. A "behind touch" line therefore means that no
        // button swallowed the press.
        touches->onTouchBegan = [this](Touch*, Event*) {
            log.push_back("behind touch");
            return false;
        };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, touches, 10);
        auto* mouse = EventListenerMouse::create(mainView);
        mouse->onMouseDoubleClick = [this](EventMouse*) { log.push_back("behind double"); };
        mouse->onMouseMove = [this](EventMouse*) { log.push_back("behind move"); };
        director->getEventDispatcher()->addEventListenerWithFixedPriority(mainView, mouse, 10);
    }

    FakeTips tips;
    FakeWorld world;
    Log log;
};

// One way of creating a button and the look expected straight afterwards, before any hover or
// opacity call.
struct CreateCase {
    const char* name;
    // A factory rather than a finished button: the parameter list is built when the tests are
    // registered, before any fixture is set up, while creating a button needs the sprite frames to
    // be loaded.
    std::function<PanelButton*()> create;
    int type;
    Size size;
    Vec2 anchor;
    bool captionVisible;
    uint8_t normalOpacity;
    uint8_t selectedOpacity;
};
// GoogleTest finds this overload through the type's namespace and prints the case's name on a
// failure instead of the raw bytes of the struct.
void PrintTo(const CreateCase& c, std::ostream* out) { *out << c.name; }

const Size kCaption(60, 30);

class PanelButtonCreateTest : public PanelButtonTest, public testing::WithParamInterface<CreateCase> {};

TEST_P(PanelButtonCreateTest, LaysOutItsImages)
{
    const CreateCase& c = GetParam();
    PanelButton* button = c.create();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->getContentSize().equals(c.size))
        << button->getContentSize().width << " x " << button->getContentSize().height;
    EXPECT_TRUE(button->getAnchorPoint().equals(c.anchor));
    EXPECT_TRUE(button->getNormalImage()->isVisible());
    EXPECT_FALSE(button->getSelectedImage()->isVisible());
    // A button without a caption node counts as one whose caption is hidden, so the same
    // expectation serves both kinds.
    EXPECT_EQ(button->getCaptionNode() && button->getCaptionNode()->isVisible(), c.captionVisible);
    EXPECT_EQ(button->getNormalImage()->getOpacity(), c.normalOpacity);
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), c.selectedOpacity);
    // Every kind asks for touches and the pointer once it is in a window.
    scene->addChild(button);
    EXPECT_TRUE(button->isTouchListening());
    EXPECT_TRUE(button->isMouseListening());
}

// A selected opacity of 204 is four fifths of 255. The two createWithSize cases show when it
// applies: with the same white frame for both images the selected one is dimmed, and with a
// different second frame it stays at 255. These two cases also anchor at the lower-left corner
// where the others are centred, and just the two tagged kinds start with their caption visible.
INSTANTIATE_TEST_SUITE_P(
    EveryImageType, PanelButtonCreateTest,
    testing::Values(
        CreateCase{"two frames", [] { return PanelButton::create("captionMax.png", "captionMin.png"); }, 1,
                   Size(20, 20), Vec2(0.5f, 0.5f), false, 255, 255},
        CreateCase{"colour rectangles",
                   [] { return PanelButton::createColorFrame(kRed, kBlue, Size(50, 20)); }, 2, Size(50, 20),
                   Vec2(0.5f, 0.5f), false, 255, 204},
        CreateCase{"stretched white frames",
                   [] { return PanelButton::createWithSize("whiteFrame.png", "whiteFrame.png", Size(80, 24)); }, 3,
                   Size(80, 24), Vec2::ZERO, false, 255, 204},
        CreateCase{"stretched frames",
                   [] { return PanelButton::createWithSize("whiteFrame.png", "checkBtnBox2.png", Size(80, 24)); },
                   3, Size(80, 24), Vec2::ZERO, false, 255, 255},
        CreateCase{"frames with caption",
                   [] { return PanelButton::createWithFiles("captionMax.png", "captionMin.png", kRed, kCaption); },
                   4, kCaption, Vec2(0.5f, 0.5f), false, 255, 255},
        CreateCase{"single image",
                   [] { return PanelButton::createSingleImage("captionMax.png", kRed, kCaption); }, 5, kCaption,
                   Vec2(0.5f, 0.5f), false, 255, 255},
        CreateCase{"tagged",
                   [] { return PanelButton::createWithTag(kRed, "captionMax.png", "captionMin.png", kCaption); }, 6,
                   kCaption, Vec2(0.5f, 0.5f), true, 255, 255},
        CreateCase{"background",
                   [] {
                       return PanelButton::createWithBackground("captionMax.png", "captionMin.png", "whiteFrame.png",
                                                                Size(70, 28));
                   },
                   7, Size(70, 28), Vec2(0.5f, 0.5f), false, 255, 255},
        CreateCase{"tagged with icons",
                   [] {
                       return PanelButton::createWithTagAndIcons(kRed, "captionMax.png", "captionMin.png",
                                                                 "btnTop.png", "btnTop_sel.png", kCaption);
                   },
                   8, kCaption, Vec2(0.5f, 0.5f), true, 255, 255},
        CreateCase{"tinted frame",
                   [] { return PanelButton::createFrameButton("whiteFrame.png", Size(90, 22), kRed, kBlue); }, 9,
                   Size(90, 22), Vec2(0.5f, 0.5f), false, 255, 204}));

// The missing name stands in different places, among them the selected image and the background,
// because one missing frame is enough for a factory to return null. Callers have to check the
// result before using it.
TEST_F(PanelButtonTest, AMissingFrameMakesNoButton)
{
    EXPECT_EQ(PanelButton::create("captionMax.png", "noSuchFrame.png"), nullptr);
    EXPECT_EQ(PanelButton::createWithSize("noSuchFrame.png", "whiteFrame.png", Size(10, 10)), nullptr);
    EXPECT_EQ(PanelButton::createWithFiles("noSuchFrame.png", "captionMin.png", kRed, kCaption), nullptr);
    EXPECT_EQ(PanelButton::createWithTextures(nullptr, nullptr, kRed, kCaption), nullptr);
    EXPECT_EQ(PanelButton::createSingleImage("noSuchFrame.png", kRed, kCaption), nullptr);
    EXPECT_EQ(PanelButton::createWithTag(kRed, "captionMax.png", "noSuchFrame.png", kCaption), nullptr);
    EXPECT_EQ(PanelButton::createWithBackground("captionMax.png", "captionMin.png", "noSuchFrame.png", kCaption),
              nullptr);
    EXPECT_EQ(PanelButton::createWithTagAndIcons(kRed, "noSuchFrame.png", "captionMin.png", "a", "b", kCaption),
              nullptr);
    EXPECT_EQ(PanelButton::createFrameButton("noSuchFrame.png", kCaption, kRed, kBlue), nullptr);
    // Without a background name the background is a plain one.
    EXPECT_NE(PanelButton::createWithBackground("captionMax.png", "captionMin.png", "", kCaption), nullptr);
}

// The dimming is a factor applied to the opacity that is set, not a fixed value. The normal image
// gets 0.6 of it and a dimmed selected image 0.8: 255 gives 153 and 204, and 100 gives 60 and 80.
// Creation leaves the normal image at 255, so the factor shows from the first setImageOpacity call
// on.
TEST_F(PanelButtonTest, ASingleImageButtonDimsItsNormalImageFromTheNextOpacityOn)
{
    PanelButton* button = PanelButton::createSingleImage("captionMax.png", kRed, kCaption);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getNormalImage()->getOpacity(), 255);
    button->setImageOpacity(255);
    EXPECT_EQ(button->getNormalImage()->getOpacity(), 153);
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), 255);
    // Dimming takes effect at once on the opacity set before, without another setImageOpacity
    // call.
    button->setSelectedDimmed(true);
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), 204);
    button->setImageOpacity(100);
    EXPECT_EQ(button->getNormalImage()->getOpacity(), 60);
    EXPECT_EQ(button->getSelectedImage()->getOpacity(), 80);
}

// The button covers x 100 to 200 and y 100 to 140, so y 120 is on it and y 200 is off. The hover
// callback runs on entering and again on leaving, hence the count of two; a callback that needs to
// know which it was can ask isHovered. The added skin image takes the hover colour too and goes
// back to the button's own red.
TEST_F(PanelButtonTest, HoverShowsTheSelectedLookUntilThePointerLeaves)
{
    PanelButton* button = addButton("a", 100, 100);
    Sprite* icon = Sprite::create();
    button->addSkinImage(icon);
    button->setHoverColor(Color3B(0, 200, 0));
    int hoverCalls = 0;
    button->hoverCallback = [&hoverCalls](PanelButton*) { ++hoverCalls; };

    moveMouse(150, 120);
    EXPECT_TRUE(showsHoverLook(button));
    EXPECT_TRUE(button->isHovered());
    EXPECT_EQ(EventBaseNode::getHoveredNode(), button);
    EXPECT_TRUE(button->getSelectedImage()->getColor() == Color3B(0, 200, 0));
    EXPECT_TRUE(icon->getColor() == Color3B(0, 200, 0));
    EXPECT_EQ(world.cursor, PanelButton::kArrowCursor);
    EXPECT_EQ(world.underPointer, button);
    EXPECT_EQ(hoverCalls, 1);

    moveMouse(150, 200);
    EXPECT_FALSE(showsHoverLook(button));
    EXPECT_FALSE(button->isHovered());
    EXPECT_TRUE(icon->getColor() == kRed);
    EXPECT_EQ(hoverCalls, 2);
}

TEST_F(PanelButtonTest, OneHoveredButtonAtATimeAcrossOverlappingButtons)
{
    PanelButton* below = addButton("below", 100, 100);
    // The buttons span x 100 to 200 and x 150 to 250, so x 120 is over the first alone and x 175
    // over both. They have the same z order, and the one added later lies on top.
    PanelButton* above = addButton("above", 150, 100);
    listenBehind();

    moveMouse(120, 120);
    EXPECT_TRUE(showsHoverLook(below));
    EXPECT_FALSE(showsHoverLook(above));
    // Over both: the upper one takes the pointer, the lower one leaves and
    // the move goes no further.
    log.clear();
    moveMouse(175, 120);
    EXPECT_TRUE(showsHoverLook(above));
    EXPECT_FALSE(showsHoverLook(below));
    EXPECT_FALSE(below->isHovered());
    EXPECT_EQ(EventBaseNode::getHoveredNode(), above);
    EXPECT_TRUE(log.empty());
    moveMouse(120, 120);
    EXPECT_TRUE(showsHoverLook(below));
    EXPECT_FALSE(showsHoverLook(above));
    EXPECT_EQ(EventBaseNode::getHoveredNode(), below);
}

// With capture off the upper button still becomes hovered but lets the move go on. Both are then
// hovered at once, and the hovered node is the lower one, because it was the last to take the
// pointer.
TEST_F(PanelButtonTest, WithoutHoverCaptureThePointerGoesOnToTheButtonsBeneath)
{
    PanelButton* below = addButton("below", 100, 100);
    PanelButton* above = addButton("above", 150, 100);
    above->setHoverCapture(false);
    moveMouse(175, 120);
    EXPECT_TRUE(above->isHovered());
    EXPECT_TRUE(below->isHovered());
    EXPECT_EQ(EventBaseNode::getHoveredNode(), below);
}

TEST_F(PanelButtonTest, HiddenButtonsAndButtonsWithHiddenParentsTakeNoHover)
{
    Node* parent = Node::create();
    scene->addChild(parent);
    PanelButton* button = addButton("a", 100, 100, parent);
    parent->setVisible(false);
    moveMouse(150, 120);
    EXPECT_FALSE(button->isHovered());
    parent->setVisible(true);
    button->setVisible(false);
    // One point further than the last move, so that this check rests on a new pointer position and
    // not on a repeat of the old one.
    moveMouse(151, 120);
    EXPECT_FALSE(button->isHovered());
    click(150, 120);
    EXPECT_TRUE(log.empty());
}

// The lock holds the look and nothing else: when the pointer leaves, the hovered state ends, the
// callback runs and the tooltip goes. Unlocking with the pointer already away drops the look at
// once, without waiting for another move.
TEST_F(PanelButtonTest, AHoverLockKeepsTheLookButStillLeaves)
{
    PanelButton* button = addButton("a", 100, 100);
    button->setTipsInfo("openFolder", true);
    int hoverCalls = 0;
    button->hoverCallback = [&hoverCalls](PanelButton*) { ++hoverCalls; };
    moveMouse(150, 120);
    EXPECT_EQ(tips.owner, button);
    button->setHoverLocked(true);
    // The counter and the tooltip log are emptied here, so what follows measures the leaving alone
    // and not the entering before it.
    hoverCalls = 0;
    tips.log.clear();

    moveMouse(150, 300);
    EXPECT_TRUE(showsHoverLook(button));
    EXPECT_FALSE(button->isHovered());
    EXPECT_EQ(hoverCalls, 1);
    EXPECT_EQ(tips.log, (Log{"hide"}));

    button->setHoverLocked(false);
    EXPECT_FALSE(showsHoverLook(button));
}

TEST_F(PanelButtonTest, AHitAreaLimitsHoverAndPresses)
{
    Node* under = Node::create();
    under->setContentSize(Size(100, 40));
    under->setPosition(100, 100);
    scene->addChild(under, -1);
    PanelButton* button = addButton("a", 100, 100);
    // Only the left half counts.
    Node* area = Node::create();
    // The area is a child of the button, so it lies in the button's own coordinates and covers x
    // 100 to 150 of the scene. The pointer at x 180 is inside the button's size but outside the
    // area, and counts as off the button.
    area->setContentSize(Size(50, 40));
    button->addChild(area);
    button->setHitArea(area);
    listenBehind();

    moveMouse(120, 120);
    EXPECT_TRUE(button->isHovered());
    moveMouse(180, 120);
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(showsHoverLook(button));

    log.clear();
    click(180, 120);
    // A press outside the hit area is not swallowed either: it goes on to the listener behind,
    // although the button is drawn there.
    EXPECT_EQ(log, (Log{"behind touch"}));
    log.clear();
    click(120, 120);
    EXPECT_EQ(log, (Log{"a click"}));
}

TEST_F(PanelButtonTest, ClicksNeedTheReleaseOnTheButton)
{
    PanelButton* button = addButton("a", 100, 100);
    listenBehind();
    click(150, 120);
    EXPECT_EQ(log, (Log{"a click"}));

    log.clear();
    press(150, 120);
    release(300, 300);
    // An empty log says two things: the release elsewhere made no click, and the press itself was
    // swallowed, or the listener behind would have written a line.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(button->isPressed());

    // Swallowing, a press that wanders off and comes back clicks.
    press(150, 120);
    drag(400, 400);
    drag(160, 125);
    release(160, 125);
    EXPECT_EQ(log, (Log{"a click"}));
    // Pressed off the button and released on it: nothing.
    log.clear();
    press(300, 300);
    release(150, 120);
    EXPECT_EQ(log, (Log{"behind touch"}));
}

// A right click over the button leaves the log empty and the hover look as it was. After a left
// click the normal look is back even though the pointer has not moved off the button.
TEST_F(PanelButtonTest, ARightButtonNeitherClicksNorEndsTheHoverLook)
{
    PanelButton* button = addButton("a", 100, 100);
    moveMouse(150, 120);
    click(150, 120, EventMouse::kButtonRight);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(showsHoverLook(button));
    EXPECT_TRUE(button->isHovered());
    // The left button's release ends the hover look.
    click(150, 120);
    EXPECT_EQ(log, (Log{"a click"}));
    EXPECT_FALSE(showsHoverLook(button));
}

// How far a press moves before its release and whether it still clicks. The limit is 20 points
// times the interface scale, and the limit itself still clicks: at scale 1, 20 clicks and 21 does
// not; at 1.5 the limit is 30, between the tested 25 and 31; at 2 it is 40. It concerns buttons
// that pass touches on; the last case moves 150 points on a swallowing button and clicks.
struct SlopCase {
    float scale;
    float distance;
    bool swallow;
    bool clicks;
};
void PrintTo(const SlopCase& c, std::ostream* out)
{
    *out << "scale " << c.scale << ", " << c.distance << " points, " << (c.swallow ? "swallowing" : "passing on");
}

class PanelButtonSlopTest : public PanelButtonTest, public testing::WithParamInterface<SlopCase> {
protected:
    // Runs the fixture at the scale of the current case. GetParam is valid here because the suite
    // is instantiated with parameters.
    float uiScale() const override { return GetParam().scale; }
};

TEST_P(PanelButtonSlopTest, APressThatMovesFarIsADragForAButtonThatPassesTouchesOn)
{
    // Twice as wide as the buttons of addButton, so that the longest move, from x 110 to x 260,
    // still ends on the button, which reaches to x 300. A missing click then comes from the
    // distance and not from a release outside.
    PanelButton* button = PanelButton::createColorFrame(kRed, kBlue, Size(200, 40));
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(100, 100);
    button->clickCallback = [this](PanelButton*) { log.push_back("click"); };
    scene->addChild(button);
    button->setSwallowTouches(GetParam().swallow);

    press(110, 120);
    drag(110 + GetParam().distance, 120);
    release(110 + GetParam().distance, 120);
    EXPECT_EQ(!log.empty(), GetParam().clicks);
    EXPECT_FALSE(button->isPressed());
}

INSTANTIATE_TEST_SUITE_P(TwentyPointsTimesTheScale, PanelButtonSlopTest,
                         testing::Values(SlopCase{1.0f, 20, false, true}, SlopCase{1.0f, 21, false, false},
                                         SlopCase{1.5f, 25, false, true}, SlopCase{1.5f, 31, false, false},
                                         SlopCase{2.0f, 40, false, true}, SlopCase{2.0f, 41, false, false},
                                         SlopCase{1.0f, 150, true, true}));

// The position is cut to whole points at each step, so the fractions are lost one by one. The
// first drag adds 10.7 to 100 and leaves 110; the second adds 9.5 to that and leaves 119. Adding
// the whole 20.2 in one go would have given 120.
TEST_F(PanelButtonTest, ADraggedButtonFollowsItsAxisAndDoesNotClick)
{
    PanelButton* button = addButton("a", 100, 100);
    button->setDragX(true);
    press(150, 120);
    drag(160.7f, 130);
    drag(170.2f, 140);
    release(170.2f, 140);
    // Only along x, and in whole points.
    EXPECT_EQ(button->getPositionX(), 119.0f);
    EXPECT_EQ(button->getPositionY(), 100.0f);
    EXPECT_TRUE(log.empty());
    // Still pressed: a drag leaves it so.
    EXPECT_TRUE(button->isPressed());

    // The pressed state left over from the drag does not spoil the next press: the button now
    // covers x 119 to 219, and a plain click on it counts.
    click(150, 120);
    EXPECT_EQ(log, (Log{"a click"}));
}

// A click only asks for the delayed call and the button's tick makes it later. Two clicks between
// ticks therefore give two ordinary callbacks but one delayed call, and once it is made, further
// time brings no other until the next click.
TEST_F(PanelButtonTest, TheDelayedCallbackRunsOnceAfterABurstOfClicks)
{
    PanelButton* button = addButton("a", 100, 100);
    int delayed = 0;
    button->setDelayedCallback([&delayed](PanelButton*) { ++delayed; });
    // The tick starts with the next frame.
    advance(0.1f, 0.1f);

    click(150, 120);
    click(150, 120);
    EXPECT_EQ(delayed, 0);
    advance(0.1f, 0.1f);
    EXPECT_EQ(delayed, 1);
    EXPECT_EQ(log, (Log{"a click", "a click"}));

    click(150, 120);
    advance(2.0f, 0.1f);
    EXPECT_EQ(delayed, 2);
    advance(3.0f, 0.1f);
    EXPECT_EQ(delayed, 2);
}

// The delayed callback is set as well, so the button has more to do after the click when its own
// click callback takes it out of the scene. The advance at the end runs the frames in which the
// delayed call would have come.
TEST_F(PanelButtonTest, ACallbackMayRemoveItsButton)
{
    const size_t children = scene->getChildrenCount();
    PanelButton* button = addButton("a", 100, 100);
    button->setDelayedCallback([](PanelButton*) {});
    button->clickCallback = [](PanelButton* clicked) { clicked->removeFromParent(); };
    clearFrame();
    click(150, 120);
    EXPECT_EQ(scene->getChildrenCount(), children);
    advance(0.3f, 0.1f);
}

// The second argument of setTipsInfo chooses between a language key (true) and a literal text
// (false). An unknown key does not leave the button without a tip but falls back to the entry
// named "default", and a literal text drops any entry set before it.
TEST_F(PanelButtonTest, TooltipsFromKeysTextsOrNothing)
{
    PanelButton* button = addButton("a", 100, 100);
    button->setTipsInfo("openFolder", true);
    EXPECT_EQ(button->getTipsNode(), &tips);
    moveMouse(150, 120);
    moveMouse(150, 300);
    EXPECT_EQ(tips.log, (Log{"show " + LanguageDataBase::getText("openFolder"), "hide"}));

    tips.log.clear();
    button->setTipsInfo("noSuchTipsKey", true);
    ASSERT_NE(button->getTipsEntry(), nullptr);
    EXPECT_EQ(button->getTipsEntry()->getKey(), "default");
    button->setTipsInfo("a literal tip", false);
    EXPECT_EQ(button->getTipsEntry(), nullptr);
    moveMouse(150, 120);
    EXPECT_EQ(tips.log, (Log{"show a literal tip"}));

    // An empty text removes the tooltip; so does mode 0.
    tips.log.clear();
    moveMouse(150, 300);
    button->setTipsInfo("", false);
    moveMouse(150, 120);
    moveMouse(150, 300);
    button->setTipsInfo("openFolder", true);
    button->setTipsMode(0);
    moveMouse(150, 120);
    // The single hide belongs to the literal tip that was still up when the log was cleared.
    // Entering and leaving with the empty text adds nothing, and neither does entering in mode 0,
    // although a valid key is set.
    EXPECT_EQ(tips.log, (Log{"hide"}));
}

// The pointer is moved onto the button first because the fake tooltip ignores a hide from a button
// that is not its owner. performClick takes no pointer position and still hides the tip and runs
// the click callback.
TEST_F(PanelButtonTest, AClickHidesTheButtonsOwnTooltip)
{
    PanelButton* button = addButton("a", 100, 100);
    button->setTipsInfo("openFolder", true);
    moveMouse(150, 120);
    tips.log.clear();
    button->performClick();
    EXPECT_EQ(tips.log, (Log{"hide"}));
    EXPECT_EQ(log, (Log{"a click"}));
}

// The log holds neither a line from behind nor a click, so this double click counts as no ordinary
// click here. The second one, at x 350, is off the button and reaches the listener.
TEST_F(PanelButtonTest, ADoubleClickStopsAtTheButton)
{
    addButton("a", 100, 100);
    listenBehind();
    doubleClick(150, 120);
    EXPECT_TRUE(log.empty());
    doubleClick(350, 120);
    EXPECT_EQ(log, (Log{"behind double"}));
}

TEST_F(PanelButtonTest, SelectedStateSwapsToTheSecondPairOfFrames)
{
    PanelButton* button =
        PanelButton::createWithTagAndIcons(kRed, "captionMax.png", "captionMin.png", "btnTop.png", "btnTop_sel.png",
                                           kCaption);
    ASSERT_NE(button, nullptr);
    // The cast is unchecked and relies on both images of this kind of button being sprites.
    // Comparing with the cache's own frame pointers shows which name an image came from.
    const auto frameOf = [](Node* image) { return static_cast<Sprite*>(image)->getSpriteFrame(); };
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    button->setSelected(true);
    EXPECT_EQ(frameOf(button->getNormalImage()), cache->getSpriteFrameByName("btnTop.png"));
    EXPECT_EQ(frameOf(button->getSelectedImage()), cache->getSpriteFrameByName("btnTop_sel.png"));
    button->setSelected(false);
    EXPECT_EQ(frameOf(button->getNormalImage()), cache->getSpriteFrameByName("captionMax.png"));
    // An unknown name leaves the image as it is.
    button->setNormalImage("noSuchFrame.png");
    EXPECT_EQ(frameOf(button->getNormalImage()), cache->getSpriteFrameByName("captionMax.png"));
}

// A new frame is stretched to the size the image already has, instead of bringing its own.
// setImageSize changes the button along with its images and centres them again: 120 x 30 puts the
// selected image at (60, 15).
TEST_F(PanelButtonTest, StretchedImagesKeepTheirSizeWhenGivenAnotherFrame)
{
    PanelButton* button = PanelButton::createFrameButton("whiteFrame.png", Size(90, 22), kRed, kBlue);
    button->setNormalImage("checkBtnBox2.png");
    EXPECT_TRUE(button->getNormalImage()->getContentSize().equals(Size(90, 22)));
    button->setImageSize(Size(120, 30));
    EXPECT_TRUE(button->getSelectedImage()->getContentSize().equals(Size(120, 30)));
    EXPECT_TRUE(button->getSelectedImage()->getPosition().equals(Vec2(60, 15)));
    EXPECT_TRUE(button->getContentSize().equals(Size(120, 30)));
}

TEST_F(PanelButtonTest, TheCaptionFrameShowsOnHoverOrAlways)
{
    PanelButton* button = PanelButton::createWithFiles("captionMax.png", "captionMin.png", kRed, kCaption);
    button->setAnchorPoint(Vec2::ZERO);
    button->setPosition(100, 100);
    scene->addChild(button);
    moveMouse(110, 110);
    EXPECT_TRUE(button->getCaptionNode()->isVisible());
    moveMouse(300, 300);
    EXPECT_FALSE(button->getCaptionNode()->isVisible());
    // Once the caption is set to be shown, a later leave must not hide it again, which is why the
    // pointer goes in and out once more before the last check.
    button->setCaptionShown(true);
    EXPECT_TRUE(button->getCaptionNode()->isVisible());
    moveMouse(110, 110);
    moveMouse(300, 300);
    EXPECT_TRUE(button->getCaptionNode()->isVisible());
}

// The fraction is cut off toward zero and not rounded down: -3.7 becomes -3, where rounding down
// would give -4. Both forms of setPosition do this.
TEST_F(PanelButtonTest, PositionsAreWholePoints)
{
    PanelButton* button = addButton("a", 10.9f, -3.7f);
    EXPECT_EQ(button->getPositionX(), 10.0f);
    EXPECT_EQ(button->getPositionY(), -3.0f);
    button->setPosition(Vec2(5.5f, 6.5f));
    EXPECT_TRUE(button->getPosition().equals(Vec2(5, 6)));
}

// The last argument picks the part: 3 colours the caption, 2 the selected image, and 4 the normal
// and the selected image together. A 7 changes none of the three, which is why no red appears in
// the checks that follow it.
TEST_F(PanelButtonTest, ColouringButtonsByPart)
{
    PanelButton* first = PanelButton::createWithFiles("captionMax.png", "captionMin.png", kRed, kCaption);
    PanelButton* second = PanelButton::createWithFiles("captionMax.png", "captionMin.png", kRed, kCaption);
    const std::vector<PanelButton*> buttons = {first, second};
    const Color3B green(0, 150, 0);
    PanelButton::colorButtons(buttons, green, 3);
    PanelButton::colorButtons(buttons, kBlue, 2);
    PanelButton::colorButtons(buttons, kRed, 7);
    for (PanelButton* button : buttons) {
        EXPECT_TRUE(button->getCaptionNode()->getColor() == green);
        EXPECT_TRUE(button->getSelectedImage()->getColor() == kBlue);
        EXPECT_TRUE(button->getNormalImage()->getColor() == Color3B::WHITE);
    }
    PanelButton::colorButtons(buttons, green, 4);
    EXPECT_TRUE(first->getNormalImage()->getColor() == green);
    EXPECT_TRUE(first->getSelectedImage()->getColor() == green);
}

}  // namespace

/*
 * Shows, hides, drags and destroys PopuPanelBase popups and checks the state they share: the stack
 * of open popups, the dimmer claims, the main scene's keys and the default touch priority. Showing
 * a popup switches its input on and, when it closes automatically, puts it at the front of the
 * stack; Esc and presses outside work from that front. Hiding or destroying it has to undo its
 * part of the shared state. The neighbours member logs the calls that reach the main scene and the
 * mini window, and TearDown checks that the stack is empty.
 */
#include "WidgetFixture.h"

#include "PopupFakes.h"

#include "Classes/DataBase/SettingData.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "engine/core/EventKeyboard.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventMouse.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/TextFieldTTF.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Animated and dragged positions are built up in float steps, so they are compared within a
// hundredth of a point.
bool near(const Vec2& a, const Vec2& b)
{
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
}

class PopupTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The main window's popup layer, as the main scene makes it.
        ASSERT_NE(PopupLayer::getInstance(), nullptr);
    }
    // The default priority and the mini-window setting live longer than a test and are reset
    // first. The popups are then freed before the popup layer is destroyed, since a popup that is
    // still shown keeps its dimmer claim on that layer until it goes.
    void TearDown() override
    {
        PopuPanelBase::setDefaultTouchPriority(PopuPanelBase::kInitialTouchPriority);
        SettingData::getInstance()->miniWindowOpen.assign(false);
        scene->removeAllChildren();
        clearFrame();
        // Every popup went with the scene, and with it off the stack.
        EXPECT_TRUE(PopuPanelBase::getOpenPopups().empty());
        PopupLayer::destroyInstance();
        WidgetTest::TearDown();
    }

    // A 200 x 100 popup centred at (400, 300): x 300 to 500, y 250 to 350;
    // its drag band is y 320 to 350.
    PopuPanelBase* addPopup(int z = 10, const Vec2& centre = Vec2(400, 300))
    {
        PopuPanelBase* popup = PopuPanelBase::create(Color3B(1, 2, 3), Size(200, 100), false);
        EXPECT_NE(popup, nullptr);
        popup->setPosition(centre);
        scene->addChild(popup, z);
        return popup;
    }

    // Sends the press and the release as two events, like a real key stroke.
    void escape()
    {
        EventKeyboard down(EventKeyboard::KeyCode::KEY_ESCAPE, true);
        director->getEventDispatcher()->dispatchEvent(&down, mainView);
        EventKeyboard up(EventKeyboard::KeyCode::KEY_ESCAPE, false);
        director->getEventDispatcher()->dispatchEvent(&up, mainView);
    }

    static bool onStack(PopuPanelBase* popup)
    {
        const auto& open = PopuPanelBase::getOpenPopups();
        return std::find(open.begin(), open.end(), popup) != open.end();
    }

    PopupNeighboursScope neighbours;
};

// The stack lists the popup shown last at its front, and one Esc closes just that one.
TEST_F(PopupTest, EscClosesTheLastShownAutoClosePopupFirst)
{
    PopuPanelBase* first = addPopup(10);
    PopuPanelBase* second = addPopup(11);
    first->showPanel();
    second->showPanel();
    ASSERT_EQ(PopuPanelBase::getOpenPopups(), (std::vector<PopuPanelBase*>{second, first}));

    escape();
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
    escape();
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(PopuPanelBase::getOpenPopups().empty());
}

TEST_F(PopupTest, EscLeavesAPopupWhoseEscIsOff)
{
    PopuPanelBase* popup = addPopup();
    popup->setEscEnabled(false);
    popup->showPanel();
    EXPECT_FALSE(popup->isKeyboardEnabled());
    escape();
    EXPECT_TRUE(popup->isVisible());
}

// Without auto-close the popup is not put on the stack, so Esc, a press outside and a direct
// closeOpenPopups call all pass it by.
TEST_F(PopupTest, APopupThatIsNotAutoCloseStaysOpenWhateverHappensOutsideIt)
{
    PopuPanelBase* popup = addPopup();
    popup->setAutoClose(false);
    popup->showPanel();
    EXPECT_FALSE(onStack(popup));

    escape();
    click(100, 100);
    auto* touch = new Touch(mainView);
    // Touch positions count y from the top of the window, so kHeight - 100 is y 100 in the scene.
    touch->setTouchInfo(0, 100, float(kHeight - 100));
    PopuPanelBase::closeOpenPopups(touch, true);
    touch->release();
    EXPECT_TRUE(popup->isVisible());
}

TEST_F(PopupTest, CloseOnOutsideHidesThePopupAndTakesItOutOfItsParentAMomentLater)
{
    PopuPanelBase* popup = addPopup();
    popup->setAutoClose(false);
    popup->setCloseOnOutside(true);
    popup->showPanel();
    // The test holds its own reference because the popup is later taken out of its parent, which
    // could otherwise free it before the last check. The matching release is at the end.
    popup->retain();

    click(400, 300);
    EXPECT_TRUE(popup->isVisible());
    click(100, 100);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(popup->getParent(), scene);
    advance(0.1f);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->release();
}

TEST_F(PopupTest, APressOutsideTwoAutoClosePopupsClosesOnlyTheUpperOne)
{
    PopuPanelBase* lower = addPopup(10);
    PopuPanelBase* upper = addPopup(11, Vec2(420, 320));
    lower->showPanel();
    upper->showPanel();

    click(100, 100);
    EXPECT_FALSE(upper->isVisible());
    EXPECT_TRUE(lower->isVisible());
    click(100, 100);
    EXPECT_FALSE(lower->isVisible());
}

// The second argument chooses the window: true for popups of the main window, false for those of
// the mini window. Both popups lie at the same place with the mini one in front on the stack, yet
// the first two calls consider the main one alone.
TEST_F(PopupTest, ClosingOpenPopupsHidesTheFrontOneOfThatWindowThatTheTouchMisses)
{
    PopuPanelBase* main = addPopup(10);
    PopuPanelBase* mini = addPopup(11);
    mini->setInMainWindow(false);
    main->showPanel();
    mini->showPanel();

    auto* inside = new Touch(mainView);
    inside->setTouchInfo(0, 400, float(kHeight - 300));
    PopuPanelBase::closeOpenPopups(inside, true);
    EXPECT_TRUE(main->isVisible());

    auto* outside = new Touch(mainView);
    outside->setTouchInfo(0, 100, float(kHeight - 100));
    PopuPanelBase::closeOpenPopups(outside, true);
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(mini->isVisible());
    PopuPanelBase::closeOpenPopups(outside, false);
    EXPECT_FALSE(mini->isVisible());
    inside->release();
    outside->release();
}

// Showing a popup again adds a second entry instead of moving the first. Hiding must therefore
// remove every entry of that popup, or the stack would keep one for a popup that no longer shows.
TEST_F(PopupTest, ShowingTwiceStacksThePopupTwiceAndOneHideTakesBoth)
{
    PopuPanelBase* other = addPopup(10);
    PopuPanelBase* popup = addPopup(11);
    popup->showPanel();
    other->showPanel();
    popup->showPanel();
    EXPECT_EQ(PopuPanelBase::getOpenPopups(), (std::vector<PopuPanelBase*>{popup, other, popup}));
    popup->hidePanel();
    EXPECT_EQ(PopuPanelBase::getOpenPopups(), (std::vector<PopuPanelBase*>{other}));
}

// Each show turns the scene's keys off again, but they come back just once, when the last shown
// popup hides. Hiding the child while its opener shows, or hiding a popup that was not shown, must
// not turn them on.
TEST_F(PopupTest, TheMainSceneTakesItsKeysBackOnlyOnceNoPopupShows)
{
    PopuPanelBase* opener = addPopup(10);
    PopuPanelBase* child = addPopup(11);
    PopuPanelBase* never = addPopup(12);
    for (PopuPanelBase* popup : {opener, child, never})
        popup->setMaskShown(false);
    opener->showPanel();
    child->showPanel();
    child->hidePanel();
    never->hidePanel();
    EXPECT_TRUE(opener->isVisible());
    EXPECT_EQ(neighbours.log, (PopupLog{"scene off", "scene off"})) << "the opener still shows";
    EXPECT_TRUE(PopuPanelBase::hasShownPopups());
    opener->hidePanel();
    EXPECT_EQ(neighbours.log, (PopupLog{"scene off", "scene off", "scene on"}));
    EXPECT_FALSE(PopuPanelBase::hasShownPopups());
}

// Neither popup is hidden first, so it is their destruction that has to do the clean-up. The first
// one going leaves the log empty because the second still shows; the second one going gives the
// keys back and ends the dimming.
TEST_F(PopupTest, APopupTakenAwayWhileShownGivesTheKeysBackWhenItWasTheLast)
{
    PopuPanelBase* first = addPopup(10);
    PopuPanelBase* second = addPopup(11);
    first->showPanel();
    second->showPanel();
    neighbours.log.clear();
    // The frame's end frees what nothing holds any more.
    first->removeFromParent();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_TRUE(neighbours.log.empty());
    second->removeFromParent();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(neighbours.log, (PopupLog{"scene on"}));
    EXPECT_FALSE(PopuPanelBase::isMainWindowDimmed());
}

TEST_F(PopupTest, TheDimmerLiesOneBelowThePopupInTheWindowItShowsIn)
{
    // Whether the popup wants a mask, which window it shows in and whether there is a world, with
    // the main window's dimmer layers and the mini-window lines expected. The popup has z order
    // 12, so its dimmer lies at 11.
    struct Case {
        bool mask;
        bool inMainWindow;
        bool world;
        std::vector<int> layerWhileShown;
        PopupLog mini;
    };
    const Case cases[] = {
        {true, true, true, {11}, {}},
        {true, false, true, {}, {"mini dimmed", "mini undimmed"}},
        {false, true, true, {}, {}},
        // Without a main scene nothing is dimmed.
        {true, true, false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mask) + std::to_string(c.inMainWindow) + std::to_string(c.world));
        neighbours.log.clear();
        WidgetNeighbours::setWorld(c.world ? &neighbours.world : nullptr);
        PopuPanelBase* popup = addPopup(12);
        popup->setMaskShown(c.mask);
        popup->setInMainWindow(c.inMainWindow);
        popup->showPanel();
        EXPECT_EQ(neighbours.dimmerStack(), c.layerWhileShown);
        EXPECT_EQ(PopupLayer::getInstance()->getDimmer()->isVisible(), !c.layerWhileShown.empty());
        popup->hidePanel();
        EXPECT_TRUE(neighbours.dimmerStack().empty());
        EXPECT_FALSE(PopupLayer::getInstance()->getDimmer()->isVisible());
        PopupLog mini;
        // Showing a popup also logs calls to the scene, so the lines about the mini window are
        // picked out before comparing.
        for (const std::string& line : neighbours.log)
            if (line.find("mini") != std::string::npos)
                mini.push_back(line);
        EXPECT_EQ(mini, c.mini);
        popup->removeFromParent();
    }
}

// Showing and hiding must do without the layer and must not bring it back into being, which the
// last check would notice.
TEST_F(PopupTest, WithoutThePopupLayerTheMainWindowIsNotDimmed)
{
    PopupLayer::destroyInstance();
    PopuPanelBase* popup = addPopup(12);
    popup->showPanel();
    popup->hidePanel();
    EXPECT_FALSE(PopupLayer::exists());
}

// Showing the popup twice makes one claim, at 13 for its z order of 14, and the second hide must
// not take away the other popup's claim at 11. That one ends when the other popup itself is
// destroyed.
TEST_F(PopupTest, APopupHoldsOneDimmerHoweverOftenItIsShownOrHidden)
{
    PopuPanelBase* other = addPopup(12);
    PopuPanelBase* popup = addPopup(14);
    other->showPanel();
    popup->showPanel();
    popup->showPanel();
    EXPECT_EQ(neighbours.dimmerStack(), (std::vector<int>{11, 13}));
    popup->hidePanel();
    popup->hidePanel();
    // The other popup's dimmer stays claimed until the popup goes.
    EXPECT_EQ(neighbours.dimmerStack(), std::vector<int>{11});
    EXPECT_TRUE(PopupLayer::getInstance()->getDimmer()->isVisible());
    other->removeFromParent();
    clearFrame();
    EXPECT_TRUE(neighbours.dimmerStack().empty());
    EXPECT_FALSE(PopupLayer::getInstance()->getDimmer()->isVisible());
}

// The popup's buttons follow its input: both listen while it shows and both stop when it hides.
// The callback receives the button, whose tag is the number given to addCloseButton.
TEST_F(PopupTest, ShowingAndHidingSwitchThePopupsInputAndItsButtons)
{
    PopuPanelBase* popup = addPopup();
    std::vector<int> clicks;
    PanelButton* close = popup->addCloseButton([&](PanelButton* b) { clicks.push_back(b->getTag()); }, 7);
    ASSERT_NE(close, nullptr);
    ASSERT_EQ(popup->getChildButtons(), (std::vector<EventBaseNode*>{close}));
    int closed = 0;
    popup->setCloseCallback([&] { ++closed; });

    popup->showPanel();
    EXPECT_TRUE(popup->isTouchListening());
    EXPECT_TRUE(popup->isMouseListening());
    EXPECT_TRUE(close->isTouchListening());
    // The button's own centre is converted to scene coordinates, because click takes a point in
    // the scene while the button's position is relative to the popup.
    const Vec2 at = close->convertToWorldSpace(Vec2(close->getContentSize().width / 2,
                                                    close->getContentSize().height / 2));
    click(at.x, at.y);
    EXPECT_EQ(clicks, std::vector<int>{7});

    popup->hidePanel();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_FALSE(popup->isTouchListening());
    EXPECT_FALSE(close->isTouchListening());
    EXPECT_FALSE(popup->isKeyboardEnabled());
    EXPECT_EQ(closed, 1);
}

TEST_F(PopupTest, HideAnimationsByShowType)
{
    // A show type with what is seen right after the hide and what is left once its animation has
    // had time to end.
    struct Case {
        int type;
        bool visibleAtOnce;
        bool visibleAfter;
        Vec2 after;
    };
    const Case cases[] = {
        // Pop and drop play nothing: the popup stays drawn where it was.
        {1, true, true, Vec2(400, 300)},
        {2, true, true, Vec2(400, 300)},
        // Rise and fade: down 30 points and fading, then invisible back in
        // place.
        {3, true, false, Vec2(400, 300)},
        // Slide: out to the left by its width and left there.
        {4, true, true, Vec2(200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PopuPanelBase* popup = addPopup();
        popup->setShowType(c.type);
        popup->setHideAnimated(true);
        popup->showPanel();
        // The show animation has to finish before the hide starts, or the places checked later
        // would depend on where it was interrupted.
        advance(0.3f);
        EXPECT_EQ(popup->getPosition(), Vec2(400, 300));
        EXPECT_EQ(popup->getScale(), 1.0f);
        popup->hidePanel();
        EXPECT_EQ(popup->isVisible(), c.visibleAtOnce);
        // Input ends with the hide call itself, even for the types whose popup stays drawn for a
        // while or for good.
        EXPECT_FALSE(popup->isTouchListening());
        advance(0.3f);
        EXPECT_EQ(popup->isVisible(), c.visibleAfter);
        EXPECT_TRUE(near(popup->getPosition(), c.after)) << popup->getPosition().x;
        popup->removeFromParent();
    }
}

// Drop starts 30 points above the final place and rise 30 below it, invisible; slide starts one
// popup width, 200 points, to the left; pop starts in place at a scale of 0.65. After 0.3 seconds
// they all have the same place, full scale and full opacity.
TEST_F(PopupTest, ShowAnimationsStartWhereTheTypeSays)
{
    struct Case {
        int type;
        Vec2 start;
        float scale;
        uint8_t opacity;
    };
    const Case cases[] = {
        {1, Vec2(400, 300), 0.65f, 255},
        {2, Vec2(400, 330), 1.0f, 255},
        {3, Vec2(400, 270), 1.0f, 0},
        {4, Vec2(200, 300), 1.0f, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        PopuPanelBase* popup = addPopup();
        popup->setShowType(c.type);
        popup->showPanel();
        EXPECT_EQ(popup->getPosition(), c.start);
        EXPECT_FLOAT_EQ(popup->getScaleX(), c.scale);
        EXPECT_EQ(popup->getOpacity(), c.opacity);
        advance(0.3f);
        EXPECT_TRUE(near(popup->getPosition(), Vec2(400, 300)));
        EXPECT_FLOAT_EQ(popup->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(popup->getScaleY(), 1.0f);
        EXPECT_EQ(popup->getOpacity(), 255);
        popup->removeFromParent();
    }
}

// The starting scale has a lower bound of 0.35. With a base scale of 0.3 the pop starts above its
// final size and shrinks to it.
TEST_F(PopupTest, APopBelowAScaleOfAThirdStartsAtAThird)
{
    PopuPanelBase* popup = addPopup();
    popup->setBaseScale(0.3f);
    popup->showPanel();
    EXPECT_FLOAT_EQ(popup->getScale(), 0.35f);
    advance(0.3f);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.3f);
}

TEST_F(PopupTest, ADraggablePopupMovesOnlyByItsTopBandAndItsGrabbedPointStaysInTheParent)
{
    PopuPanelBase* popup = addPopup();
    popup->setDraggable(true);
    popup->showPanel();
    advance(0.3f);

    // Below the band: the press is taken (swallow mode 2) but nothing moves.
    press(400, 300);
    drag(450, 320);
    release(450, 320);
    EXPECT_EQ(popup->getPosition(), Vec2(400, 300));

    press(400, 340);
    EXPECT_TRUE(popup->isDragging());
    drag(430, 300);
    // The popup was grabbed 40 points above its centre, so with the pointer at (430, 300) the
    // centre is at (430, 260).
    EXPECT_TRUE(near(popup->getPosition(), Vec2(430, 260)));
    // Far beyond the window's left and top: the grabbed point stops at the
    // scene's edges.
    drag(-300, 900);
    // The pointer at (-300, 900) is held to the scene's corner at (0, 600), and the same 40 points
    // below it give a centre of (0, 560). Half the popup lies outside the scene: the limit is on
    // the grabbed point and not on the popup's edges.
    EXPECT_TRUE(near(popup->getPosition(), Vec2(0, 560)));
    release(-300, 900);
    EXPECT_FALSE(popup->isDragging());
}

TEST_F(PopupTest, TheCursorShowsAHandOverTheDragBand)
{
    PopuPanelBase* popup = addPopup();
    popup->setDraggable(true);
    popup->showPanel();
    advance(0.3f);
    // Showing the popup has already written to the log, so it is emptied to leave just the cursor
    // changes.
    neighbours.log.clear();
    moveMouse(400, 340);
    moveMouse(400, 300);
    EXPECT_EQ(neighbours.log, (PopupLog{"hand", "arrow"}));
}

TEST_F(PopupTest, SwallowModesDecideWhatReachesTheNodesBelow)
{
    struct Case {
        int mode;
        Vec2 at;
        bool reachesBelow;
    };
    const Case cases[] = {
        {PopuPanelBase::kSwallowNone, Vec2(400, 300), true},
        {PopuPanelBase::kSwallowInside, Vec2(400, 300), false},
        {PopuPanelBase::kSwallowInside, Vec2(600, 300), true},
        {PopuPanelBase::kSwallowAll, Vec2(600, 300), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        int clicks = 0;
        // Covers x 150 to 650 and y 150 to 450, so the point (600, 300) is on this button but
        // outside the popup, which ends at x 500. That separates the mode that swallows inside
        // from the one that swallows everywhere.
        PanelButton* below = PanelButton::createColorFrame(Color3B::WHITE, Color3B::WHITE, Size(500, 300));
        below->setPosition(400, 300);
        below->clickCallback = [&](PanelButton*) { ++clicks; };
        scene->addChild(below, 1);
        PopuPanelBase* popup = addPopup();
        // Keeps the press outside from closing the popup, which must still be showing for the
        // wheel and the right press that follow.
        popup->setAutoClose(false);
        popup->setSwallowMode(c.mode);
        popup->showPanel();
        click(c.at.x, c.at.y);
        EXPECT_EQ(clicks, c.reachesBelow ? 1 : 0);
        // The wheel goes the same way, and a right press (a chart under the
        // popup opens its menu on one).
        EXPECT_EQ(popup->onScrollAt(0, 1, int(c.at.x), int(c.at.y)), !c.reachesBelow);
        int presses = 0;
        EventListenerMouse* pressBelow = EventListenerMouse::create(mainView);
        pressBelow->onMouseDown = [&](EventMouse*) { ++presses; };
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(pressBelow, below);
        EventMouse press(EventMouse::MouseEventType::MOUSE_DOWN, mainView);
        press.setCursorPosition(c.at.x, c.at.y);
        press.setMouseButton(EventMouse::kButtonRight);
        director->getEventDispatcher()->dispatchEvent(&press, mainView);
        EXPECT_EQ(presses, c.reachesBelow ? 1 : 0);
        popup->removeFromParent();
        below->removeFromParent();
    }
}

// The result is cut to whole points, and a caption band of 25 points is left out of the height. In
// the main window (600 - 25) / 2 gives 287 and the size passed in is ignored; in mini-window mode
// that size counts, with 333 / 2 giving 166 and (222 - 25) / 2 giving 98.
TEST_F(PopupTest, CentredInTheMainWindowOrInTheSizeGivenInMiniWindowMode)
{
    PopuPanelBase* popup = addPopup();
    popup->centerInWindow(333, 222);
    EXPECT_EQ(popup->getPosition(), Vec2(400, 287));
    SettingData::getInstance()->miniWindowOpen.assign(true);
    popup->centerInWindow(333, 222);
    EXPECT_EQ(popup->getPosition(), Vec2(166, 98));
}

// A popup larger than the window's room (a tall card at interface scale 2,
// or in the smallest window), centred or placed at a point, is shrunk to
// lie inside it, and its pop ends at that size; one that fits keeps
// scale 1.
TEST_F(PopupTest, APopupLargerThanTheWindowShrinksToLieInsideIt)
{
    const struct {
        float scale;
        Size window;
        Size popup;
        bool fits;
    } cases[] = {
        {1, Size(800, 600), Size(200, 100), true},     {1, Size(940, 520), Size(400, 580), false},
        {2, Size(1600, 1000), Size(800, 1160), false}, {2, Size(1600, 1000), Size(1700, 300), false},
        {2, Size(1600, 1000), Size(800, 850), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "scale " << c.scale << ", window " << c.window.width << " x " << c.window.height);
        // The scale and the window size are global to the test program, so both are put back after
        // the loop.
        Quorvan::UIScale = c.scale;
        mainView->setFrameSize(c.window.width, c.window.height);
        PopuPanelBase* popup = PopuPanelBase::create(Color3B(1, 2, 3), c.popup, false);
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup, 10);
        // Centred, then at the window's top-left corner, as a picker under
        // its button, which drops.
        for (bool centred : {true, false}) {
            SCOPED_TRACE(centred ? "centred" : "at a point");
            popup->setShowType(centred ? PopuPanelBase::kPop : PopuPanelBase::kDrop);
            // Outside mini-window mode the size given to centerInWindow is not used, so zeros do.
            // The other branch names the top-left corner, where the popup has to be pushed right
            // and down to fit.
            if (centred)
                popup->centerInWindow(0, 0);
            else
                popup->setPositionInWindow(Vec2(0, c.window.height));
            popup->showPanel();
            advance(0.3f);
            EXPECT_EQ(popup->getScale() == 1.0f, c.fits);
            const Rect box = popup->getBoundingBox();
            EXPECT_GE(box.origin.x, -0.5f);
            EXPECT_GE(box.origin.y, -0.5f);
            EXPECT_LE(box.getMaxX(), c.window.width + 0.5f);
            // Centred or placed, below the caption band.
            EXPECT_LE(box.getMaxY(), c.window.height - 25 * c.scale + 0.5f);
            popup->hidePanel();
            // Lets the hide finish before the same popup is shown again with the other show type.
            advance(0.3f);
        }
        popup->removeFromParent();
    }
    Quorvan::UIScale = 1;
    mainView->setFrameSize(kWidth, kHeight);
}

// The second popup was not added to a scene, so it belongs to no window and must keep its place.
TEST_F(PopupTest, CentringAllMovesOnlyThePopupsOfThatWindow)
{
    PopuPanelBase* shown = addPopup(10, Vec2(10, 10));
    PopuPanelBase* loose = PopuPanelBase::create(Color3B::WHITE, Size(10, 10), false);
    loose->setPosition(10, 10);
    PopuPanelBase::centerAllInWindow(mainView, 800, 600);
    EXPECT_EQ(shown->getPosition(), Vec2(400, 287));
    EXPECT_EQ(loose->getPosition(), Vec2(10, 10));
}

TEST_F(PopupTest, PlacedInTheWindowItKeepsClearOfTheEdges)
{
    // The centre is clamped with half the popup's size added to the margin. At scale 1, x 50
    // becomes 5 + 100 = 105, x 750 becomes 800 - 105 = 695, y 60 becomes 35 + 50 = 85 and y 580
    // becomes 600 - 25 - 50 = 525. At scale 2 the vertical margins double and the popup does not,
    // which gives 120 and 500.
    struct Case {
        float scale;
        Vec2 point;
        Vec2 placed;
    };
    // Half the popup is 100 x 50; 5 points from the left and right, under
    // the caption band (25 x scale) at the top, 35 x scale from the bottom
    // (30 x scale of them the status band).
    const Case cases[] = {
        {1, Vec2(400, 300), Vec2(400, 300)}, {1, Vec2(50, 300), Vec2(105, 300)},
        {1, Vec2(750, 300), Vec2(695, 300)}, {1, Vec2(400, 60), Vec2(400, 85)},
        {1, Vec2(400, 580), Vec2(400, 525)}, {2, Vec2(400, 580), Vec2(400, 500)},
        {2, Vec2(400, 60), Vec2(400, 120)},
    };
    PopuPanelBase* popup = addPopup();
    for (const Case& c : cases) {
        Quorvan::UIScale = c.scale;
        popup->setPositionInWindow(c.point);
        EXPECT_EQ(popup->getPosition(), c.placed) << c.scale << ": " << c.point.x << "," << c.point.y;
    }
    Quorvan::UIScale = 1;
}

TEST_F(PopupTest, AGonePopupIsKnownToBeGone)
{
    PopuPanelBase* popup = addPopup();
    popup->showPanel();
    // The address is kept as a plain value for asking about the popup after it is freed; it must
    // not be followed then.
    const void* address = popup;
    EXPECT_FALSE(PopuPanelBase::isPopupGone(address));
    popup->removeFromParent();
    clearFrame();
    EXPECT_TRUE(PopuPanelBase::isPopupGone(address));
    EXPECT_TRUE(PopuPanelBase::getOpenPopups().empty());
}

// What a popup opens goes with it: the table frees the opener while what
// it opened shows, beside it in the scene or inside it, and then closes
// the opened one as a user would.
TEST_F(PopupTest, WhatAPopupOpenedClosesWithItAndNeverCallsItBack)
{
    struct Case {
        const char* name;
        bool inside;
    };
    for (const Case& c : {Case{"beside the opener", false}, Case{"inside the opener", true}}) {
        PopuPanelBase* opener = addPopup(10);
        opener->showPanel();
        PopuPanelBase* opened = PopuPanelBase::create(Color3B(4, 5, 6), Size(100, 50), false);
        ASSERT_NE(opened, nullptr);
        if (c.inside)
            opener->addChild(opened);
        else
            scene->addChild(opened, 20);
        opened->setOpener(opener);
        EXPECT_EQ(opener->getOpened(), std::vector<PopuPanelBase*>{opened}) << c.name;
        int calledBack = 0;
        opened->setCloseCallback([&calledBack] { ++calledBack; });
        opened->showPanel();
        // Taken while the popup surely exists. In the inside case the opened popup is freed along
        // with its parent, so from then on this address alone may be used.
        const void* openedAddress = opened;

        opener->removeFromParent();
        clearFrame();
        EXPECT_EQ(calledBack, 0) << c.name;
        // A popup inside its opener is already gone here. One beside it outlives the opener for a
        // moment: it is hidden, its opener pointer is cleared so that it cannot reach the freed
        // opener, and its close callback stays silent.
        if (!c.inside) {
            ASSERT_FALSE(PopuPanelBase::isPopupGone(openedAddress)) << c.name;
            EXPECT_FALSE(opened->isVisible()) << c.name;
            EXPECT_EQ(opened->getOpener(), nullptr) << c.name;
            // Hidden, it is out of the scene a frame later; a hide on the
            // way (Esc, a press outside) calls no one.
            opened->hidePanel();
            advance(0.05f);
            clearFrame();
        }
        EXPECT_TRUE(PopuPanelBase::isPopupGone(openedAddress)) << c.name;
        EXPECT_EQ(calledBack, 0) << c.name;
        EXPECT_FALSE(PopuPanelBase::hasShownPopups()) << c.name;
    }
}

// The link is kept up from both sides. An opened popup that is destroyed takes itself off its
// opener's list, setOpener(nullptr) does the same without destroying anything, and repeating the
// same opener adds no second entry.
TEST_F(PopupTest, AnOpenedPopupThatGoesFirstLeavesItsOpenerAndItsOpenerKeepsTheRest)
{
    PopuPanelBase* opener = addPopup(10);
    PopuPanelBase* first = addPopup(20);
    PopuPanelBase* second = addPopup(30);
    first->setOpener(opener);
    second->setOpener(opener);
    // Opened by itself, or again by the same opener: nothing changes.
    opener->setOpener(opener);
    first->setOpener(opener);
    EXPECT_EQ(opener->getOpened(), (std::vector<PopuPanelBase*>{first, second}));
    first->removeFromParent();
    clearFrame();
    EXPECT_EQ(opener->getOpened(), std::vector<PopuPanelBase*>{second});
    // Let go of: the opener's end no longer reaches it.
    second->setOpener(nullptr);
    EXPECT_TRUE(opener->getOpened().empty());
    second->showPanel();
    opener->removeFromParent();
    clearFrame();
    EXPECT_TRUE(second->isVisible());
}

TEST_F(PopupTest, AButtonThePopupLetsGoOfNoLongerFollowsItsInput)
{
    PopuPanelBase* popup = addPopup();
    PanelButton* kept = PanelButton::createColorFrame(Color3B::RED, Color3B::RED, Size(20, 20));
    PanelButton* dropped = PanelButton::createColorFrame(Color3B::RED, Color3B::RED, Size(20, 20));
    popup->addChild(kept);
    popup->addChild(dropped);
    popup->addChildButton(kept);
    popup->addChildButton(dropped);
    popup->removeChildButton(dropped);
    // The popup stays the parent of the dropped button, as leaving the button list does not remove
    // the child; that takes the separate removeFromParent call below.
    EXPECT_EQ(popup->getChildButtons(), std::vector<EventBaseNode*>{kept});
    // Freed before the hide: the hide touches only what it still holds.
    dropped->removeFromParent();
    clearFrame();
    popup->showPanel();
    popup->hidePanel();
    EXPECT_FALSE(kept->isTouchListening());
}

// The default is read when a popup is created, so a later change affects new popups alone. The
// second check reads the priority through the base class, which must give the same value. TearDown
// restores the default.
TEST_F(PopupTest, PopupsTakeTheDefaultTouchPriorityOfTheirMaking)
{
    EXPECT_EQ(addPopup()->getTouchPriority(), -140);
    PopuPanelBase::setDefaultTouchPriority(-150);
    PopuPanelBase* picker = addPopup();
    EventBaseNode* asNode = picker;
    EXPECT_EQ(asNode->getTouchPriority(), -150);
}

TEST_F(PopupTest, TheBaseNodesFollowTheSize)
{
    PopuPanelBase* framed = PopuPanelBase::create(Color3B::WHITE, Size(200, 100), true);
    ASSERT_NE(framed, nullptr);
    scene->addChild(framed);
    // The framed background reaches 5 points past the popup on each side: 10 more in width and
    // height, placed at (-5, -5). Such a popup gets no shadow frame, even when asked for one.
    EXPECT_EQ(framed->getBackground()->getContentSize(), Size(210, 110));
    EXPECT_EQ(framed->getBackground()->getPosition(), Vec2(-5, -5));
    framed->addShadowFrame();
    EXPECT_EQ(framed->getShadowFrame(), nullptr);

    PopuPanelBase* popup = addPopup();
    PanelButton* close = popup->addCloseButton(nullptr, 1);
    EXPECT_EQ(close->getPosition(), Vec2(180, 85));
    LangLabelTTF* title = popup->addTitle(Size(200, 30), "ok", true, 14);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getPosition(), Vec2(15, 85));
    EXPECT_EQ(popup->getTitleLine()->getPosition(), Vec2(0, 70));
    popup->addShadowFrame();
    ASSERT_NE(popup->getShadowFrame(), nullptr);

    popup->setContentSize(Size(300, 200));
    EXPECT_EQ(popup->getBackground()->getContentSize(), Size(300, 200));
    EXPECT_EQ(close->getPosition(), Vec2(275, 185));
    EXPECT_EQ(title->getPosition(), Vec2(15, 185));
    EXPECT_EQ(popup->getTitleLine()->getPosition(), Vec2(0, 170));
    EXPECT_EQ(popup->getShadowFrame()->getContentSize(), Size(304, 204));
}

// A popup keeps the colour it was created with until a skin is applied. From then on its base
// parts take their colours from the skin record by index, while the one with fixed colours keeps
// its own.
TEST_F(PopupTest, ASkinChangeRecoloursTheBaseUnlessItsColoursAreFixed)
{
    const SkinColorRecord& skin = SkinDataBase::getInstance()->getCurSkinColor();
    PopuPanelBase* popup = addPopup();
    PanelButton* close = popup->addCloseButton(nullptr, 1);
    popup->addTitle(Size(200, 30), "ok", true, 14);
    popup->addShadowFrame();
    EXPECT_EQ(popup->getBackground()->getColor(), Color3B(1, 2, 3));

    PopuPanelBase* fixed = addPopup();
    fixed->setFixedColors(true);
    SkinNode::applySkinToAll();
    EXPECT_EQ(fixed->getBackground()->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(popup->getBackground()->getColor(), skin[7]);
    EXPECT_EQ(popup->getShadowFrame()->getColor(), skin[7]);
    EXPECT_EQ(popup->getTitleLine()->getColor(), skin[11]);
    EXPECT_EQ(popup->getTitleLabel()->getColor(), skin[10]);
    EXPECT_EQ(close->getNormalImage()->getColor(), skin[12]);
    EXPECT_EQ(close->getSelectedImage()->getColor(), skin[13]);
}

// The button's tag holds its state: 2 while the text is readable and 1 while it is masked. Each
// click flips the field and the tag together, and a call with a null owner must leave the tag
// alone.
TEST_F(PopupTest, TheEyeButtonShowsAndMasksTheOwnersText)
{
    PopuPanelBase* popup = addPopup();
    TextFieldTTF* field = TextFieldTTF::create("", "sans", 14);
    field->setSecureTextEntry(true);
    popup->addChild(field);
    PanelButton* eye = popup->addSeeButton(Vec2(50, 50), popup, field);
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(popup->getChildByName("seeBtn"), eye);
    EXPECT_EQ(eye->getLocalZOrder(), 30);

    eye->performClick();
    EXPECT_FALSE(field->isSecureTextEntry());
    EXPECT_EQ(eye->getTag(), 2);
    eye->performClick();
    EXPECT_TRUE(field->isSecureTextEntry());
    EXPECT_EQ(eye->getTag(), 1);
    // Without an owner nothing changes.
    popup->onSeeButton(nullptr, eye);
    EXPECT_EQ(eye->getTag(), 1);
}

TEST_F(PopupTest, AMouseDoubleClickOnThePopupStopsThere)
{
    int clicks = 0;
    // A node covering 800 x 600 below the popup that counts the clicks reaching it. The second
    // double click, outside the popup, proves that it does receive them, so the zero before it is
    // the popup's doing.
    struct Below : EventBaseNode {
        int* count = nullptr;
        void onClickAt(int, int) override { ++*count; }
    };
    auto* below = new Below();
    below->count = &clicks;
    // The scene takes its own hold through addChild, so the reference from new is handed to the
    // pool and the test need not release the node.
    below->autorelease();
    below->setContentSize(Size(800, 600));
    below->setClickEventsWanted(true);
    scene->addChild(below, 1);
    below->setMouseEnabled(true);
    PopuPanelBase* popup = addPopup();
    popup->showPanel();
    doubleClick(400, 300);
    EXPECT_EQ(clicks, 0);
    doubleClick(100, 100);
    EXPECT_EQ(clicks, 1);
}

// The click lands on the popup's centre, so the popup takes the touch at its start and the
// callback runs once, at its release.
TEST_F(PopupTest, ATouchThePopupTookRunsTheTouchEndedCallback)
{
    PopuPanelBase* popup = addPopup();
    int ended = 0;
    popup->setTouchEndedCallback([&] { ++ended; });
    popup->showPanel();
    click(400, 300);
    EXPECT_EQ(ended, 1);
}

}  // namespace

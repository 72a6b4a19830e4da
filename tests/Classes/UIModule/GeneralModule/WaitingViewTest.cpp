/*
 * Tests the loading overlay: one WaitingView in the running scene that covers the window, blocks
 * input to the nodes below and switches the main scene's input through the WidgetNeighbours world.
 * A recording world and a wheel-counting node show what gets through. A table of timed calls,
 * played against the scheduler in small steps, checks how the plain show, the kept show and the
 * guarded switch end. The last test reaches the same overlay through the interface the network
 * side uses.
 */
#include "WidgetFixture.h"

#include "support/QuietWidgetWorld.h"

#include "Classes/DataBase/AnimationMgr.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/GeneralModule/WidgetNeighbours.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Notes the main scene's input switch.
class InputWorld : public QuietWidgetWorld {
public:
    void setSceneInputEnabled(bool enabled) override { inputEnabled = enabled; }
    bool inputEnabled = true;
};

// A node that counts the wheel turns that reach it anywhere in the window.
class WheelCounter : public EventBaseNode {
public:
    // The node is autoreleased, so the caller has to add it to a parent to keep it. Wheel events
    // must be asked for here, and the test still has to enable the mouse.
    static WheelCounter* create()
    {
        auto* node = new WheelCounter();
        node->init();
        node->autorelease();
        node->setScrollEventsWanted(true);
        node->setContentSize(Size(800, 600));
        return node;
    }
    bool onScrollAt(int, int, int, int) override
    {
        ++turns;
        return true;
    }
    int turns = 0;
};

class WaitingViewTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        // The base SetUp has to run first: it sets UIScale, which picks the folder of the sheet.
        const std::string folder = ResourcesMgr::sheetFolder(Quorvan::UIScale);
        ASSERT_TRUE(PackEnvironment::resources().initSpriteFrame(folder + "loading.plist", folder + "loading.png"));
        AnimationMgr::loadAnimations();
        WidgetNeighbours::setWorld(&world);
    }
    void TearDown() override
    {
        // The world is a member of this fixture, so its pointer is withdrawn before the fixture is
        // gone. The loading pointer set by install goes for the same reason, before the overlay
        // does.
        WidgetNeighbours::setWorld(nullptr);
        NetNeighbours::setLoading(nullptr);
        // The overlay is a child of the scene, so this removes it and the next test's first
        // getInstance makes a new one.
        scene->removeAllChildren();
        clearFrame();
        // It lives in its scene and goes with it.
        EXPECT_FALSE(WaitingView::exists());
        WidgetTest::TearDown();
    }

    InputWorld world;
};

TEST_F(WaitingViewTest, MadeHiddenInTheRunningSceneAboveEverything)
{
    EXPECT_FALSE(WaitingView::exists());
    // The first call makes the overlay and later calls return the same one, while exists only asks
    // and makes nothing.
    WaitingView* view = WaitingView::getInstance();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(WaitingView::getInstance(), view);
    EXPECT_EQ(view->getParent(), scene);
    EXPECT_EQ(view->getLocalZOrder(), 10000);
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(view->isLoading());
    EXPECT_EQ(view->getContentSize(), Size(800, 600));
    EXPECT_EQ(view->getPosition(), Vec2(400, 300));
    // Only the spinner shows.
    EXPECT_EQ(view->getOpacity(), 0);
    Sprite* spinner = view->getSpinner();
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(view->getChildByTag(55), spinner);
    // 600 * 0.22 = 132 points from the bottom.
    EXPECT_EQ(spinner->getPosition(), Vec2(400, 600 * 0.22f));
}

TEST_F(WaitingViewTest, SpinnerMovesHigherAfterAResize)
{
    WaitingView* view = WaitingView::getInstance();
    ReSizeNode::notifyAll(1001, 701);
    EXPECT_EQ(view->getContentSize(), Size(1001, 701));
    // Half of 1001 x 701 is 500.5 x 350.5, and the overlay's own place drops the fraction.
    EXPECT_EQ(view->getPosition(), Vec2(500, 350));
    // The spinner keeps the fraction, and its height share rises from 0.22 to 0.28: 701 * 0.28 is
    // about 196.
    EXPECT_EQ(view->getSpinner()->getPosition(), Vec2(1001 * 0.5f, 701 * 0.28f));
}

TEST_F(WaitingViewTest, WhileShownNothingBelowTakesInput)
{
    int clicks = 0;
    PanelButton* button = PanelButton::create("close.png", "close_sel.png");
    ASSERT_NE(button, nullptr);
    button->setPosition(400, 300);
    button->clickCallback = [&clicks](PanelButton*) { ++clicks; };
    // Button and list have the orders 10 and 5, both below the overlay's 10000.
    scene->addChild(button, 10);
    WheelCounter* list = WheelCounter::create();
    scene->addChild(list, 5);
    list->setMouseEnabled(true);
    // Both work before the overlay shows.
    click(400, 300);
    scroll(400, 300, -1);
    ASSERT_EQ(clicks, 1);
    ASSERT_EQ(list->turns, 1);

    WaitingView* view = WaitingView::getInstance();
    // With true as the second argument the show is kept: its seconds do not end it, so it needs
    // the hideLoading below.
    view->showLoading(5, true);
    EXPECT_TRUE(view->isLoading());
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(world.inputEnabled);
    click(400, 300);
    scroll(400, 300, -1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(list->turns, 1);
    // The spinner plays in skin colour 5.
    EXPECT_GT(view->getSpinner()->getNumberOfRunningActions(), 0);
    EXPECT_EQ(view->getSpinner()->getColor(), SkinDataBase::getCurColor(5));

    view->hideLoading();
    EXPECT_FALSE(view->isVisible());
    EXPECT_TRUE(world.inputEnabled);
    EXPECT_EQ(view->getSpinner()->getNumberOfRunningActions(), 0);
    click(400, 300);
    scroll(400, 300, -1);
    // One more of each: the input blocked during the show was dropped, not saved up.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(list->turns, 2);
}

// The overlay over an open popup (a sign-in reply under the sign-in panel):
// hiding it leaves the scene's input to the popup.
TEST_F(WaitingViewTest, HidingOverAnOpenPopupKeepsTheSceneInputOff)
{
    PopuPanelBase* popup = PopuPanelBase::create(Color3B::WHITE, Size(100, 100), false);
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    popup->showPanel();
    // The popup has switched the scene's input off by itself, before the overlay does the same.
    ASSERT_FALSE(world.inputEnabled);
    WaitingView* view = WaitingView::getInstance();
    view->showLoading(5, true);
    view->hideLoading();
    EXPECT_FALSE(world.inputEnabled);
    // The last one to close gives the input back.
    popup->hidePanel();
    EXPECT_TRUE(world.inputEnabled);
}

// A run of calls at given times, and the shown flag expected at given
// times after the first call.
struct Step {
    // Seconds on the timeline's clock, which starts at 0.
    float at;
    std::function<void(WaitingView*)> call;
};
// Steps and checks must be in ascending time, because the player walks each list once with a
// single index.
struct Timeline {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::pair<float, bool>> shown;
};

void showFor(WaitingView* view, float seconds) { view->showLoading(seconds, false); }
void switchOn(WaitingView* view, float seconds) { view->switchLoading(true, seconds, false); }
// An ordinary switch-off, which the half-second guard may delay; true as the last argument would
// skip the guard.
void switchOff(WaitingView* view) { view->switchLoading(false, 0, false); }

// A switch-on holds for at least half a second, so a quick reply does not make the overlay flash.
// Switched on at 0 and off at 0.1, it stays until 0.5; switched off at 0.7, it goes at once. A
// show of no more than half a second ends by its own time.
TEST_F(WaitingViewTest, TimersAndTheGuardedSwitch)
{
    const std::vector<Timeline> timelines = {
        {"a show ends by its time", {{0, [](WaitingView* v) { showFor(v, 4); }}}, {{3.9f, true}, {4.1f, false}}},
        {"a kept show stays", {{0, [](WaitingView* v) { v->showLoading(1, true); }}}, {{30, true}}},
        {"a switched-on show ends by its time",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}},
         {{4.9f, true}, {5.1f, false}}},
        {"an early hide waits for the half second",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}, {0.1f, switchOff}},
         {{0.45f, true}, {0.55f, false}, {6, false}}},
        {"a later hide is at once",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}, {0.7f, switchOff}},
         {{0.69f, true}, {0.71f, false}}},
        {"an early hide then a show again stays on",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}, {0.1f, switchOff}, {0.2f, [](WaitingView* v) {
              // This second switch-on cancels the hide asked for at 0.1 but does not restart the
              // clock: the show still ends at 5, where a restart at 0.2 would last until 5.2.
              switchOn(v, 5);
          }}},
         {{0.6f, true}, {4.9f, true}, {5.1f, false}}},
        {"a reset hide is at once",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}, {0.1f, [](WaitingView* v) { v->switchLoading(false, 0, true); }}},
         {{0.11f, false}}},
        {"a short switched-on show ignores the hide and ends by its time",
         {{0, [](WaitingView* v) { switchOn(v, 0.5f); }}, {0.2f, switchOff}},
         {{0.45f, true}, {0.55f, false}}},
        {"a show and then a switch off hide at once",
         {{0, [](WaitingView* v) { showFor(v, 4); }}, {1, switchOff}},
         {{0.99f, true}, {1.01f, false}}},
        // A show or hide cut the half-second check short: the switch must
        // not stay stuck at "starting".
        {"a hide in the first half second leaves the switch free",
         {{0, [](WaitingView* v) { switchOn(v, 5); }},
          {0.1f, [](WaitingView* v) { v->hideLoading(); }},
          {1, [](WaitingView* v) { switchOn(v, 5); }},
          {2, switchOff}},
         {{0.2f, false}, {1.5f, true}, {2.01f, false}}},
        {"a show in the first half second leaves the switch free",
         {{0, [](WaitingView* v) { switchOn(v, 5); }}, {0.1f, [](WaitingView* v) { showFor(v, 30); }}, {1, switchOff}},
         {{0.9f, true}, {1.01f, false}}},
    };
    // Fine enough for the checks, which lie as close as 0.01 to an expected change.
    const float step = 0.01f;
    for (const Timeline& timeline : timelines) {
        WaitingView* view = WaitingView::getInstance();
        // The timelines share one overlay, so a show left by the last one, such as the kept show,
        // must end first.
        view->hideLoading();
        size_t nextStep = 0;
        size_t nextCheck = 0;
        // Runs until the last check is done. Time moves at the end of a round, so a round sees
        // exactly the time that has passed.
        for (float now = 0; nextCheck < timeline.shown.size(); now += step) {
            // The added half step absorbs the rounding of the summed floats; a call at 0.1 could
            // otherwise slip to the next round. Calls due now run before the checks due now.
            while (nextStep < timeline.steps.size() && timeline.steps[nextStep].at <= now + step / 2)
                timeline.steps[nextStep++].call(view);
            while (nextCheck < timeline.shown.size() && timeline.shown[nextCheck].first <= now + step / 2) {
                EXPECT_EQ(view->isLoading(), timeline.shown[nextCheck].second)
                    << timeline.name << " at " << timeline.shown[nextCheck].first;
                // The main scene's input follows the overlay.
                EXPECT_EQ(world.inputEnabled, !view->isLoading()) << timeline.name;
                EXPECT_EQ(view->isVisible(), view->isLoading()) << timeline.name;
                ++nextCheck;
            }
            director->getScheduler()->update(step);
        }
    }
}

TEST_F(WaitingViewTest, TheMessageLayerReachesTheSameOverlay)
{
    // Registers the overlay with NetNeighbours, where the network side finds it as a
    // LoadingOverlay.
    WaitingView::install();
    LoadingOverlay* loading = NetNeighbours::loading();
    ASSERT_NE(loading, nullptr);
    EXPECT_FALSE(loading->isLoading());
    loading->showLoading(4, false);
    EXPECT_TRUE(WaitingView::getInstance()->isLoading());
    EXPECT_TRUE(loading->isLoading());
    // The overlay was shown plainly, not switched on, so no half-second guard is running and it
    // hides at once.
    loading->switchLoading(false, 0, false);
    EXPECT_FALSE(WaitingView::getInstance()->isLoading());
}

}  // namespace

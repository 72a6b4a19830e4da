/*
 * Checks how a view fits its design resolution into its frame, turns touch positions into design
 * points, hands out touch slots and tells whether a node's window shows frames. The fixture makes
 * a view without a window the Director's main one and attaches a listener whose callbacks write
 * each touch event to a log as one line of text. Tests send raw touches through the begin, move
 * and end helpers, or the view's own handlers, and compare the log, so the order and number of
 * events count as well as their points.
 */
#include "engine/core/AutoreleasePool.h"
#include "engine/core/CurrentGLView.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventTouch.h"
#include "engine/core/PoolManager.h"
#include "engine/core/Touch.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/window/GLView.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::GLView;
using engine::Rect;
using engine::ResolutionPolicy;
using engine::Size;
using engine::Vec2;

// A view without a native window.
class PlainView : public GLView {
public:
    void end() override { release(); }
    bool isOpenGLReady() override { return false; }
    void swapBuffers() override {}
    void setIMEKeyboardState(bool) override {}
    os::NativeWindow getNativeWindow() override { return 0; }
    bool isShowingFrames() override { return showing; }
    // Set by the node test to act as a shown or minimised window.
    bool showing = true;
};

// A plain view as the Director's main view, with its touches recorded as
// "began 1: 0(50,125)" (phase, button, then slot and point in the view).
class GLViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Made with new, so the fixture holds a reference of its own, which TearDown gives back
        // last.
        view = new PlainView();
        engine::Director::getInstance()->setOpenGLView(view);
        auto* listener = engine::EventListenerTouchAllAtOnce::create(view);
        listener->onTouchesBegan = record("began");
        listener->onTouchesMoved = record("moved");
        listener->onTouchesEnded = record("ended");
        listener->onTouchesCancelled = record("cancelled");
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(view, listener, 1);
    }

    void TearDown() override
    {
        // Pooled objects go first, while the Director and the view still exist. The view goes
        // last, after the Director is destroyed and the current view is cleared, so that neither
        // is left with a dead pointer.
        engine::PoolManager::getInstance()->getCurrentPool()->clear();
        engine::Director::destroyInstance();
        engine::setCurrentGLView(nullptr);
        view->release();
    }

    std::function<void(const std::vector<engine::Touch*>&, engine::Event*)> record(const std::string& phase)
    {
        // The callback runs long after record has returned, so it keeps its own copy of the phase.
        // It writes one line per event, not per touch: two touches in one call share a line.
        return [this, phase](const std::vector<engine::Touch*>& touches, engine::Event* event) {
            std::string line = phase + " " + std::to_string(event->getMouseButton()) + ":";
            for (engine::Touch* touch : touches) {
                char point[64];
                const Vec2 at = touch->getLocationInView();
                std::snprintf(point, sizeof point, " %d(%g,%g)", touch->getId(), at.x, at.y);
                line += point;
            }
            log.push_back(line);
        };
    }

    // The handlers take parallel arrays, so a single touch is passed as the addresses of its
    // values with a count of 1.
    void begin(intptr_t id, float x, float y, int button = 0) { view->handleTouchesBegin(1, &id, &x, &y, button); }
    void move(intptr_t id, float x, float y) { view->handleTouchesMove(1, &id, &x, &y); }
    void end(intptr_t id, float x, float y, int button = 0) { view->handleTouchesEnd(1, &id, &x, &y, button); }

    PlainView* view = nullptr;
    std::vector<std::string> log;
};

// Frame and design go in; the fields from scaleX on are what the view must report. The viewport is
// in frame pixels, the visible rectangle in design points.
struct PolicyCase {
    const char* name;
    Size frame;
    Size design;
    ResolutionPolicy policy;
    float scaleX, scaleY;
    Rect viewport;
    // Differs from the design for the height and width policies, which keep one side and work out
    // the other. Width 250 on a 1000 x 501 frame gives scale 4 and height 501 / 4 = 125.25,
    // rounded up to 126. That is 504 pixels, 3 too many, so the viewport starts at -1.5.
    Size designAfter;
    Rect visible;
};

} // namespace

TEST_F(GLViewTest, ResolutionPoliciesMapTheDesignOntoTheFrame)
{
    // Cover takes the larger of 1200 / 600 = 2 and 900 / 600 = 1.5. The design becomes 1200 pixels
    // high, 300 more than the frame, so it starts at -150, and 150 / 2 = 75 points are cut off
    // below and above, leaving 450. Contain takes 1.5 and centres 900 pixels in 1200, starting at
    // 150.
    const PolicyCase cases[] = {
        {"cover", {1200, 900}, {600, 600}, ResolutionPolicy::FitCover, 2, 2, {0, -150, 1200, 1200}, {600, 600},
         {0, 75, 600, 450}},
        {"contain", {1200, 900}, {600, 600}, ResolutionPolicy::FitContain, 1.5f, 1.5f, {150, 0, 900, 900},
         {600, 600}, {0, 0, 600, 600}},
        {"stretch", {1200, 900}, {600, 600}, ResolutionPolicy::FitStretch, 2, 1.5f, {0, 0, 1200, 900},
         {600, 600}, {0, 0, 600, 600}},
        {"height", {1000, 500}, {400, 250}, ResolutionPolicy::FitHeight, 2, 2, {0, 0, 1000, 500}, {500, 250},
         {0, 0, 500, 250}},
        {"width", {1000, 500}, {250, 400}, ResolutionPolicy::FitWidth, 4, 4, {0, 0, 1000, 500}, {250, 125},
         {0, 0, 250, 125}},
        {"width rounds up", {1000, 501}, {250, 400}, ResolutionPolicy::FitWidth, 4, 4, {0, -1.5f, 1000, 504},
         {250, 126}, {0, 0, 250, 126}},
    };
    // The cases share one view, so nothing of an earlier policy may linger in a later result.
    for (const PolicyCase& test : cases) {
        view->setFrameSize(test.frame.width, test.frame.height);
        view->setDesignResolutionSize(test.design.width, test.design.height, test.policy);
        EXPECT_FLOAT_EQ(view->getScaleX(), test.scaleX) << test.name;
        EXPECT_FLOAT_EQ(view->getScaleY(), test.scaleY) << test.name;
        EXPECT_TRUE(view->getViewPortRect().equals(test.viewport)) << test.name;
        EXPECT_TRUE(view->getDesignResolutionSize().equals(test.designAfter)) << test.name;
        EXPECT_TRUE(view->getVisibleRect().equals(test.visible)) << test.name;
        // The Director knows the design size as the window size in points.
        EXPECT_TRUE(engine::Director::getInstance()->getWinSizeForView(view).equals(test.designAfter)) << test.name;
    }
}

TEST_F(GLViewTest, AZeroDesignSizeChangesNothing)
{
    view->setFrameSize(1200, 900);
    view->setDesignResolutionSize(600, 600, ResolutionPolicy::FitCover);
    // The policy differs from the one in force, so a call that took over the policy before turning
    // down the size would show up below.
    view->setDesignResolutionSize(0, 480, ResolutionPolicy::FitStretch);
    view->setDesignResolutionSize(480, 0, ResolutionPolicy::FitStretch);
    EXPECT_EQ(view->getResolutionPolicy(), ResolutionPolicy::FitCover);
    EXPECT_TRUE(view->getDesignResolutionSize().equals(Size(600, 600)));
    EXPECT_FLOAT_EQ(view->getScaleX(), 2);
}

TEST_F(GLViewTest, TouchPointsAreTakenIntoDesignPoints)
{
    view->setFrameSize(1200, 900);
    view->setDesignResolutionSize(600, 600, ResolutionPolicy::FitCover);
    // The scale is 2 and the viewport starts at y = -150, so (100, 100) becomes (100 / 2, (100 +
    // 150) / 2) = (50, 125).
    begin(7, 100, 100);
    move(7, 120, 100);
    end(7, 120, 110);
    EXPECT_EQ(log, (std::vector<std::string>{"began 0: 0(50,125)", "moved 0: 0(60,125)", "ended 0: 0(60,130)"}));
}

TEST_F(GLViewTest, TheSixteenthTouchIsIgnoredAndAFreedSlotIsReused)
{
    view->setFrameSize(100, 100);
    std::vector<intptr_t> ids;
    std::vector<float> xs, ys;
    // Each touch's x equals its place in the row, so slot and x must agree in the log.
    for (int i = 0; i < 16; ++i) {
        ids.push_back(1000 + i);
        xs.push_back(float(i));
        ys.push_back(1);
    }
    view->handleTouchesBegin(16, ids.data(), xs.data(), ys.data(), 0);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].find("15("), std::string::npos); // slots 0 to 14 only
    EXPECT_NE(log[0].find(" 14(14,1)"), std::string::npos);
    log.clear();

    begin(1015, 5, 5); // still no room
    move(1015, 6, 6);  // not a known touch
    EXPECT_TRUE(log.empty());
    // An id already down does not begin again.
    begin(1003, 5, 5);
    EXPECT_TRUE(log.empty());

    // Id 1003 came fourth and holds slot 3. Once it is lifted, that is the one free slot, so the
    // new id 2000 must get it.
    end(1003, 3, 1);
    begin(2000, 7, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"ended 0: 3(3,1)", "began 0: 3(7,7)"}));
    for (intptr_t id = 1000; id < 1015; ++id)
        end(id, 0, 0);
    end(2000, 0, 0);
}

TEST_F(GLViewTest, RightButtonTouchesReportTheButtonOnBeginAndEndOnly)
{
    view->setFrameSize(100, 100);
    begin(0, 10, 10, 1);
    // A move is handed no button, so its event reports 0 even while the right button is down.
    move(0, 11, 10);
    end(0, 12, 10, 1);
    begin(0, 10, 10, 1);
    const float x = 1, y = 1;
    const intptr_t id = 0;
    // Cancelling carries the button just as ending does.
    view->handleTouchesCancel(1, &id, &x, &y, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"began 1: 0(10,10)", "moved 0: 0(11,10)", "ended 1: 0(12,10)",
                                             "began 1: 0(10,10)", "cancelled 1: 0(1,1)"}));
}

// A node follows its own window, or the main one when it has none.
TEST_F(GLViewTest, ANodeShowsFramesWhenItsWindowDoes)
{
    struct Case {
        const char* name;
        bool ownWindow;
        bool mainShowing;
        bool ownShowing;
        bool shows;
    };
    // The two windows' states are opposite in every row, so the answer shows which window was
    // asked.
    const Case cases[] = {
        {"main window shown", false, true, false, true},
        {"main window minimised", false, false, true, false},
        {"own window shown, main minimised", true, false, true, true},
        {"own window minimised, main shown", true, true, false, false},
    };
    auto* other = new PlainView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->showing = c.mainShowing;
        other->showing = c.ownShowing;
        engine::Node* node = engine::Node::create();
        if (c.ownWindow)
            node->setGLView(other);
        EXPECT_EQ(GLView::showsFramesOf(node), c.shows);
    }
    // Lets go of the pooled nodes before the window some of them were given.
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    other->release();
}

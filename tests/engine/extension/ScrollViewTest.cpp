/*
 * These tests drive a ScrollView from finger to offset: fingers put down and moved through the
 * fixture reach the view's listener, a drag or pinch changes the container's position or scale,
 * and after a release the stepped frames run the glide or the spring back. The offset is the
 * position of the container, and the limits it is held to come from the view's size and the
 * container's size, scale and anchor. A drag needs one movement past the threshold, which itself
 * moves nothing, so the tests make a starting move before the one they measure. Time passes only
 * through frame(), at 1/60 s a call. The last test runs without the fixture, with no window at
 * all.
 */
#include "ScrollViewFixture.h"

#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Touch.h"
#include "engine/platform/Device.h"
#include "engine/renderer/CustomCommand.h"

#include <cmath>

using namespace engine;
using engine::extension::ScrollView;

namespace {

// The drag threshold of the main view in points.
float thresholdPoints(const GLView* view)
{
    // Inches times dots per inch gives frame pixels; dividing by the mean of both scales turns
    // them into points. For example, 20 pixels at scales of 2 and 2 are 10 points.
    return ScrollView::DRAG_THRESHOLD_INCHES * float(Device::getDPI()) / ((view->getScaleX() + view->getScaleY()) / 2);
}

// A first movement that starts a drag along the direction without moving
// anything.
Vec2 startingMove(const GLView* view, ScrollView::Direction direction)
{
    // Well past the threshold, so that rounding on the way through frame coordinates cannot leave
    // the move short of it.
    const float past = thresholdPoints(view) * 2 + 1;
    switch (direction) {
    case ScrollView::Direction::HORIZONTAL:
        return Vec2(past, 0);
    case ScrollView::Direction::VERTICAL:
        return Vec2(0, past);
    case ScrollView::Direction::BOTH:
        // BOTH leaves the switch for the return below, which also gives the function a result for
        // a value outside the enum.
        break;
    }
    return Vec2(past, past);
}

// Compares with a tolerance, since offsets that went through touch coordinates carry float
// rounding.
void expectNear(const Vec2& actual, const Vec2& expected, const std::string& what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Keeps the render commands of a visit and runs them when asked.
class KeepingRenderer : public Renderer {
public:
    // Only the pointers are kept. The commands belong to whoever queued them, so they must be run
    // while that node is still alive.
    void addCommand(RenderCommand* command) override { commands.push_back(command); }
    void runCustomCommands()
    {
        for (RenderCommand* command : commands) {
            // The type has to be checked before the cast, because static_cast does not verify that
            // the command is a CustomCommand.
            if (command->getType() == RenderCommand::Type::CUSTOM_COMMAND)
                static_cast<CustomCommand*>(command)->execute();
        }
    }

    std::vector<RenderCommand*> commands;
};

}  // namespace

TEST_F(ScrollViewTest, AllowedOffsetsBounceLimitsAndRelocation)
{
    struct Case {
        const char* name;
        Size content;
        // The offset is the container's position, so moving its anchor shifts both limits by the
        // anchor's share of the scaled content.
        Vec2 anchor;   // of a container whose position refers to it
        float scale;
        // The minimum is the view's size less the part of the scaled content beyond the anchor,
        // the maximum the part before it. Anchored in the middle, 1000 points give 300 - 500 =
        // -200 and 500. For content lower than the view the minimum y, 300 - 100 = 200, is above
        // the maximum 0; for narrower content the minimum x stays at 0.
        Vec2 min, max;
        Vec2 start, relocated;
    };
    // A 300 x 300 view. Content lower than the view goes to its top edge,
    // content narrower than the view to its left edge.
    const Case cases[] = {
        {"lower than the view", {300, 100}, {0, 0}, 1, {0, 200}, {0, 0}, {0, -50}, {0, 200}},
        {"narrower than the view", {100, 1000}, {0, 0}, 1, {0, -700}, {0, 0}, {-40, -300}, {0, -300}},
        {"larger than the view", {1000, 1000}, {0, 0}, 1, {-700, -700}, {0, 0}, {50, -800}, {0, -700}},
        {"anchored in its middle", {1000, 1000}, {0.5f, 0.5f}, 1, {-200, -200}, {500, 500}, {600, -300}, {500, -200}},
        {"scaled by two", {500, 500}, {0, 0}, 2, {-700, -700}, {0, 0}, {-750, 10}, {-700, 0}},
    };
    for (const Case& test : cases) {
        ProbeScrollView* view = addView(Size(300, 300), test.content);
        Node* container = view->getContainer();
        // Anchor and scale are set on the container directly, so the view's stored insets are
        // renewed with updateInset() before they are read.
        container->setAnchorPoint(test.anchor);
        container->setScale(test.scale);
        view->updateInset();
        expectNear(view->minContainerOffset(), test.min, test.name);
        expectNear(view->maxContainerOffset(), test.max, test.name);
        // The bounce limits reach a fifth of the view beyond them.
        expectNear(view->m_maxInset, test.max + Vec2(60, 60), test.name);
        expectNear(view->m_minInset, test.min - Vec2(60, 60), test.name);

        // With bouncing on, the offset may be set beyond the limits; relocateContainer() then
        // brings each axis back on its own. In the third case (50, -800) becomes (0, -700).
        view->setContentOffset(test.start, false);
        view->relocateContainer(false);
        expectNear(view->getContentOffset(), test.relocated, test.name);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, WithoutBouncingEveryOffsetIsClampedAndTheMinimumWins)
{
    // Here the minimum y is 200 and the maximum 0. Applying the minimum last sends every y to 200,
    // which keeps the content at the top edge.
    ProbeScrollView* low = addView(Size(300, 300), Size(300, 100));
    low->m_bounceable = false;
    for (float y : {-1000.0f, 0.0f, 1000.0f}) {
        low->setContentOffset(Vec2(0, y), false);
        EXPECT_EQ(low->getContentOffset(), Vec2(0, 200)) << y;
    }

    ProbeScrollView* large = addView(Size(300, 300), Size(1000, 1000));
    large->m_bounceable = false;
    // Each axis is clamped by itself: 50 is above the maximum 0 and -900 below the minimum -700.
    large->setContentOffset(Vec2(50, -900), false);
    EXPECT_EQ(large->getContentOffset(), Vec2(0, -700));
    large->setContentOffset(Vec2(-100, -100), false);
    EXPECT_EQ(large->getContentOffset(), Vec2(-100, -100));
    // Every offset told the delegate.
    EXPECT_EQ(delegate.scrolls, 5);
}

TEST_F(ScrollViewTest, AReleasedDragGlidesAndSlowsUntilItStops)
{
    // The lowest offset is 300 - 3000 = -2700 and the highest 0. Starting at -1000 leaves room for
    // the whole glide, so no limit cuts it short.
    ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
    view->setContentOffset(Vec2(0, -1000), false);

    down(1, Vec2(150, 150));
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000));
    moveBy(1, Vec2(0, 10));
    expectNear(view->getContentOffset(), Vec2(0, -990), "dragged");
    // The speed of the glide is the last movement times 1.25: 10 points give 12.5.
    expectNear(view->m_scrollDistance, Vec2(0, 12.5f), "flick");
    up(1);

    // 12.5 points in the first frame, then 0.98 of the frame before, until
    // a step is at most one point.
    std::vector<float> steps;
    float last = view->getContentOffset().y;
    // The first frame after the release only starts the step's timer.
    for (int i = 0; i < 400; ++i) {
        frame();
        const float y = view->getContentOffset().y;
        // Frames without movement are left out, so neither the frame that starts the timer nor
        // those after the glide's end count as steps.
        if (y != last)
            steps.push_back(y - last);
        last = y;
    }
    // The loop replays the slowing: frame n moves 12.5 * 0.98^n. Frame 125 still moves about
    // 1.0004 points and the next would move about 0.98, so the steps are numbered 0 to 125, which
    // makes 126.
    float expected = 12.5f;
    size_t count = 0;
    while (expected > 1.0f) {
        // Stops the test before it reads past the end when the glide was shorter than expected.
        ASSERT_LT(count, steps.size());
        EXPECT_NEAR(steps[count], expected, 2e-3f) << "frame " << count;
        expected *= 0.98f;
        ++count;
    }
    EXPECT_EQ(steps.size(), count);
    EXPECT_EQ(count, 126u);
    EXPECT_EQ(view->getContentOffset().x, 0);
}

TEST_F(ScrollViewTest, OnlyAReleasedMovingDragGlides)
{
    // Moved and cancelled choose the way the touch ends; glides says whether the offset may still
    // change afterwards.
    struct Case {
        const char* name;
        bool moved;
        bool cancelled;
        bool glides;
    };
    const Case cases[] = {
        {"released after moving", true, false, true},
        {"cancelled after moving", true, true, false},
        {"a tap", false, false, false},
    };
    for (const Case& test : cases) {
        ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
        view->setContentOffset(Vec2(0, -1000), false);
        down(1, Vec2(150, 150));
        if (test.moved) {
            moveBy(1, startingMove(mainView, ScrollView::Direction::VERTICAL));
            moveBy(1, Vec2(0, 10));
        }
        // Read before the finger goes up, so any later difference comes from the glide and not
        // from the drag.
        const float released = view->getContentOffset().y;
        if (test.cancelled)
            cancel(1);
        else
            up(1);
        // However the touch ended, no trace of it may remain, or the next finger would be taken
        // for a second one or for a drag already moving.
        EXPECT_FALSE(view->m_dragging) << test.name;
        EXPECT_FALSE(view->m_touchMoved) << test.name;
        EXPECT_TRUE(view->m_touches.empty()) << test.name;
        // The first frame only starts the timer, so at least two are needed before a glide shows.
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(view->getContentOffset().y != released, test.glides) << test.name;
        // Each case has a view of its own; one left in the scene could take the finger of the next
        // case.
        view->removeFromParent();
    }
}

// A list as wide as its view has both x limits at 0: without bouncing its
// container sits on them all the time, which must not end a vertical glide.
TEST_F(ScrollViewTest, LimitsThatMeetNeverStopAGlide)
{
    // Without bouncing the offsets are clamped at every step; with it the bounce limits are used.
    // The glide has to be equally long both ways.
    for (bool bounceable : {false, true}) {
        ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
        view->m_bounceable = bounceable;
        view->setContentOffset(Vec2(0, -1000), false);
        down(1, Vec2(150, 150));
        moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
        moveBy(1, Vec2(0, 10));
        up(1);
        const float released = view->getContentOffset().y;
        // The glide takes 126 steps, so 400 frames run well past its end.
        for (int i = 0; i < 400; ++i)
            frame();
        // 12.5 points a frame slowing by 0.98 until a step is at most one
        // point: 576 points in all.
        EXPECT_NEAR(view->getContentOffset().y - released, 576, 1) << "bounceable " << bounceable;
        EXPECT_EQ(view->getContentOffset().x, 0);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, DragsInQuickSuccessionRunOneGlide)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
    view->setContentOffset(Vec2(0, -1000), false);
    // The second drag starts before any frame has run, while the glide of the first is still
    // waiting. It has to replace that glide rather than add another.
    for (int drag = 0; drag < 2; ++drag) {
        down(1, Vec2(150, 150));
        moveBy(1, startingMove(mainView, ScrollView::Direction::VERTICAL));
        moveBy(1, Vec2(0, 10));
        up(1);
    }
    // The first frame only starts the step's timer; two glides would move
    // twice as far in the next.
    const float before = view->getContentOffset().y;
    frame();
    frame();
    EXPECT_NEAR(view->getContentOffset().y - before, 12.5f, 2e-3f);
}

TEST_F(ScrollViewTest, AGlideThatLeavesTheContentSpringsBack)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
    view->setContentOffset(Vec2(0, -20), false);
    down(1, Vec2(150, 150));
    moveBy(1, startingMove(mainView, ScrollView::Direction::VERTICAL));
    // From -20 the drag reaches 20 at full length, as it starts inside the limits, and leaves a
    // speed of 50. One glide step would lead to 70, beyond the bounce limit of 60.
    moveBy(1, Vec2(0, 40));
    up(1);
    // Past the bounce limit (60 above the top) the glide stops and the
    // container moves back in 0.15 s.
    for (int i = 0; i < 30; ++i)
        frame();
    // Exactly zero: the spring back ends on the highest allowed offset, not merely near it.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TheFirstMovementMustPassTheThresholdOfTheWindowsScaleAndMovesNothing)
{
    // Two frame pixels per point: the threshold in points halves.
    mainView->setDesignResolutionSize(400, 300, ResolutionPolicy::FitStretch);
    // 800 frame pixels for 400 points give the scale 2; without it the test would not show that
    // the threshold depends on the scale.
    ASSERT_FLOAT_EQ(mainView->getScaleX(), 2);
    ProbeScrollView* view = addView(Size(300, 300), Size(300, 3000));
    view->setDirection(ScrollView::Direction::VERTICAL);
    view->setContentOffset(Vec2(0, -1000), false);
    const float threshold = thresholdPoints(mainView);
    ASSERT_GT(threshold, 0);

    down(1, Vec2(100, 100));
    // At 0.9 of the threshold the touch point stays where the finger came down. The next move adds
    // 0.2, which is too little by itself but makes 1.1 in all, so the drag starts.
    moveBy(1, Vec2(0, threshold * 0.9f));
    EXPECT_FALSE(view->m_touchMoved);
    expectNear(view->m_touchPoint, Vec2(100, 100), "touch point");
    // Measured from where the finger came down, not from the last event.
    moveBy(1, Vec2(0, threshold * 0.2f));
    EXPECT_TRUE(view->m_touchMoved);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -1000));
    moveBy(1, Vec2(0, 5));
    // Five points of finger movement shift the content by five points at scale 2 as well; the
    // scale enters the threshold, not the distance.
    EXPECT_NEAR(view->getContentOffset().y, -995, 1e-3f);
}

TEST_F(ScrollViewTest, DraggingOutsideTheAllowedOffsetsIsDampedPerAxis)
{
    using Direction = ScrollView::Direction;
    // The field moved is the movement left once the direction has dropped its axis and damping has
    // cut what starts outside the limits.
    struct Case {
        const char* name;
        Direction direction;
        Size content;
        Vec2 start;
        Vec2 move;
        Vec2 moved;
    };
    // The damping factor is 0.35, so 20 points become 7. It depends on where the container is, not
    // on which way it goes: in the third case y starts at -800, below the minimum -700, and is
    // damped although it moves back towards the limits.
    const Case cases[] = {
        {"vertical, above the top", Direction::VERTICAL, {300, 1000}, {0, 100}, {7, 20}, {0, 7}},
        {"both, only x outside", Direction::BOTH, {1000, 1000}, {50, -100}, {20, 20}, {7, 20}},
        {"both, both outside", Direction::BOTH, {1000, 1000}, {-800, -800}, {-20, 20}, {-7, 7}},
        {"horizontal, inside", Direction::HORIZONTAL, {1000, 1000}, {-100, -100}, {20, 20}, {20, 0}},
    };
    for (const Case& test : cases) {
        ProbeScrollView* view = addView(Size(300, 300), test.content);
        view->setDirection(test.direction);
        view->setContentOffset(test.start, false);
        down(1, Vec2(150, 150));
        // The starting move follows the direction under test, so that it passes the threshold on
        // an axis the view scrolls.
        moveBy(1, startingMove(mainView, test.direction));
        moveBy(1, test.move);
        expectNear(view->getContentOffset(), test.start + test.moved, test.name);
        // The glide carries on with the damped movement.
        expectNear(view->m_scrollDistance, test.moved * 1.25f, test.name);
        up(1);
        view->removeFromParent();
    }
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOfAHiddenViewAreRefused)
{
    // The view covers (50, 50) to (150, 150), so (20, 20) misses it and (150, 150) is its far
    // corner.
    ProbeScrollView* view = addView(Size(100, 100), Size(1000, 1000), 50, 50);
    down(1, Vec2(20, 20));
    EXPECT_TRUE(view->m_touches.empty());
    up(1);
    // Edges belong to the view.
    down(1, Vec2(150, 150));
    EXPECT_EQ(view->m_touches.size(), 1u);
    EXPECT_TRUE(view->m_dragging);
    up(1);
    EXPECT_FALSE(view->m_dragging);

    view->setVisible(false);
    down(1, Vec2(100, 100));
    EXPECT_TRUE(view->m_touches.empty());
    up(1);
    view->setVisible(true);

    Node* parent = Node::create();
    scene->addChild(parent);
    // Keeps the view alive between the two parents, when no node holds it.
    view->retain();
    view->removeFromParent();
    parent->addChild(view);
    view->release();
    // The view itself is visible here; a hidden ancestor alone is enough to refuse the touch.
    parent->setVisible(false);
    down(1, Vec2(100, 100));
    EXPECT_TRUE(view->m_touches.empty());
    up(1);
}

TEST_F(ScrollViewTest, AThirdFingerOrASecondAfterTheDragMovedIsRefused)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    down(1, Vec2(100, 100));
    down(2, Vec2(200, 100));
    EXPECT_EQ(view->m_touches.size(), 2u);
    // A second finger turns the drag into a pinch, so dragging ends as soon as it is accepted.
    EXPECT_FALSE(view->m_dragging);
    down(3, Vec2(150, 200));
    EXPECT_EQ(view->m_touches.size(), 2u);
    up(3);
    up(2);
    up(1);

    down(1, Vec2(100, 100));
    // Once the drag has moved, a second finger can no longer turn it into a pinch: the view keeps
    // its one touch and goes on dragging.
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    down(2, Vec2(200, 100));
    EXPECT_EQ(view->m_touches.size(), 1u);
    EXPECT_TRUE(view->m_dragging);
}

TEST_F(ScrollViewTest, AfterAPinchTheLastFingerStaysInertUntilItIsLifted)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    view->setContentOffset(Vec2(-100, -100), false);
    down(1, Vec2(100, 100));
    down(2, Vec2(200, 100));
    up(2);
    // Finger 1 is the only one left, yet its moves do nothing: letting it drag from here would
    // make the content jump at the end of a pinch.
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    moveBy(1, Vec2(10, 10));
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, -100));
    EXPECT_FALSE(view->m_dragging);
    up(1);

    // A fresh touch works as usual, so the inert state belongs to the old touch and not to the
    // view.
    down(1, Vec2(100, 100));
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    moveBy(1, Vec2(10, 10));
    expectNear(view->getContentOffset(), Vec2(-90, -90), "dragged");
}

TEST_F(ScrollViewTest, TwoFingersZoomAroundTheirMidpointWithinTheLimits)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    // The limits are set apart because with the default ones the scale would stay at 1.
    view->m_minScale = 0.5f;
    view->m_maxScale = 2;
    down(1, Vec2(100, 150));
    down(2, Vec2(200, 150));

    // Twice as far apart: twice the scale, the midpoint stays put.
    moveTo(2, Vec2(300, 150));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 2);
    // The fixed point is the midpoint where the fingers came down, (150, 150), not the present one
    // at x = 200. Content point 150 lies at 300 when doubled, so the offset is 150 - 300 = -150.
    expectNear(view->getContentOffset(), Vec2(-150, -150), "doubled");
    EXPECT_EQ(delegate.zooms, 1);

    // Four times: held at the maximum; the delegate still hears of it.
    moveTo(2, Vec2(500, 150));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 2);
    expectNear(view->getContentOffset(), Vec2(-150, -150), "held");
    EXPECT_EQ(delegate.zooms, 2);

    // The fingers are now 10 apart instead of 100, which asks for 0.1, and the minimum holds it at
    // 0.5. The content point 150 then lies at 75, so the offset is 150 - 75 = 75. That is above
    // the highest allowed offset 0 and is not pulled back during the pinch.
    moveTo(2, Vec2(110, 150));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 0.5f);
    expectNear(view->getContentOffset(), Vec2(75, 75), "halved");
    EXPECT_EQ(delegate.zooms, 3);
}

TEST_F(ScrollViewTest, WithTheDefaultLimitsAPinchKeepsTheScaleButTellsTheDelegate)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    down(1, Vec2(100, 150));
    down(2, Vec2(200, 150));
    // Counted after the fingers are down, so only the calls made by the pinch itself are compared.
    const int scrolls = delegate.scrolls;
    moveTo(2, Vec2(300, 150));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 1);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(delegate.zooms, 1);
    // The offset is set again although it does not change, and setting it tells the delegate.
    EXPECT_EQ(delegate.scrolls, scrolls + 1);
}

TEST_F(ScrollViewTest, TwoFingersOnOnePointDoNotZoom)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    // Raised so that a scale of 1 at the end cannot be put down to the maximum.
    view->m_maxScale = 4;
    down(1, Vec2(100, 150));
    down(2, Vec2(100, 150));
    // The distance at the start was 0, so no ratio can be formed; the pinch must stay without
    // effect even when the fingers move apart later.
    moveTo(2, Vec2(200, 150));
    EXPECT_FLOAT_EQ(view->getContainer()->getScale(), 1);
    EXPECT_EQ(delegate.zooms, 0);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetTellsTheDelegateEveryFrameUntilItArrives)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    view->setContentOffset(Vec2(0, -500), true);
    // Starting the animation moves nothing yet; the container first moves when the scheduler is
    // stepped.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    // Twelve frames are 0.2 s, enough for the move and the frame that starts it.
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -500));
    const int told = delegate.scrolls;
    EXPECT_GE(told, 9);
    for (int i = 0; i < 5; ++i)
        frame();
    // Once the offset has arrived the reports must end too; a callback left running would go on
    // raising the count.
    EXPECT_EQ(delegate.scrolls, told);

    // A new animation replaces a running one.
    view->setContentOffset(Vec2(0, -100), true);
    // One frame sets the first animation going, so the second really meets a running one. If both
    // ran on, they would pull the container to different places.
    frame();
    view->setContentOffset(Vec2(0, -700), true);
    for (int i = 0; i < 12; ++i)
        frame();
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -700));
}

TEST_F(ScrollViewTest, TouchOffForgetsEveryTouchAndHearsNoMore)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    down(1, Vec2(100, 100));
    ASSERT_TRUE(view->m_dragging);
    // Switched off with the finger still down: the view has to forget it at once, since without a
    // listener it will not hear the finger go up.
    view->setTouchEnabled(false);
    EXPECT_TRUE(view->m_touches.empty());
    EXPECT_FALSE(view->m_dragging);
    EXPECT_EQ(view->getTouchListener(), nullptr);
    // The rest of the old touch and a new one both go unheard.
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    moveBy(1, Vec2(10, 10));
    up(1);
    down(1, Vec2(100, 100));
    EXPECT_TRUE(view->m_touches.empty());
    up(1);

    view->setTouchEnabled(true);
    down(1, Vec2(100, 100));
    EXPECT_EQ(view->m_touches.size(), 1u);
}

TEST_F(ScrollViewTest, ALayerSettingThatRenewsTheListenerKeepsOneFingerAtATime)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    // Changing the setting makes a new listener. It has to be of the one-by-one kind again, or the
    // view's single-touch methods would no longer be called; the drag below shows that they are.
    view->setSwallowsTouches(false);
    auto* listener = dynamic_cast<EventListenerTouchOneByOne*>(view->getTouchListener());
    ASSERT_NE(listener, nullptr);
    EXPECT_FALSE(listener->isSwallowTouches());
    down(1, Vec2(100, 100));
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    moveBy(1, Vec2(10, 10));
    expectNear(view->getContentOffset(), Vec2(10, 10), "dragged");
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    Node* byName = Node::create();
    Node* byTag = Node::create();
    // The overloads taking a name and a tag are redirected separately, so each is tried.
    view->addChild(byName, 3, "row");
    view->addChild(byTag, -1, 7);
    EXPECT_EQ(byName->getParent(), view->getContainer());
    EXPECT_EQ(byName->getLocalZOrder(), 3);
    EXPECT_EQ(view->getContainer()->getChildByName("row"), byName);
    EXPECT_EQ(view->getContainer()->getChildByTag(7), byTag);
    // Both nodes went into the container, which remains the view's only direct child.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    // The content size is the container's.
    EXPECT_EQ(view->getContentSize(), Size(1000, 1000));

    view->removeChild(byName);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 1u);
    // The container itself is the exception: it is removed from, and added to, the view rather
    // than its own contents. The view still knows it after the removal.
    view->removeChild(view->getContainer());
    EXPECT_EQ(view->getChildrenCount(), 0u);
    view->addChild(view->getContainer());
    EXPECT_EQ(view->getContainer()->getParent(), view);
}

TEST_F(ScrollViewTest, TheViewRectangleFollowsScalesAndMirroring)
{
    // The field rect is the expected view rectangle in window coordinates, with positive sizes
    // even under a negative scale.
    struct Case {
        const char* name;
        Vec2 parentPosition;
        Vec2 parentScale;
        Vec2 position;
        Vec2 scale;
        Rect rect;
    };
    // For the scaled parent the corner is (10 + 2 * 5, 20 + 2 * 5) = (20, 30) and the size
    // doubles. For the mirrored one y runs from 200 - 2 * 10 = 180 down by 2 * 50, so the
    // rectangle starts at 80 and is 100 high.
    const Case cases[] = {
        {"plain", {0, 0}, {1, 1}, {5, 5}, {1, 1}, {5, 5, 100, 50}},
        {"scaled parent", {10, 20}, {2, 2}, {5, 5}, {1, 1}, {20, 30, 200, 100}},
        // Mirrored about its middle: it keeps its place.
        {"mirrored", {0, 0}, {1, 1}, {100, 0}, {-1, 1}, {100, 0, 100, 50}},
        {"mirrored parent", {0, 200}, {1, -2}, {0, 10}, {1, 1}, {0, 80, 100, 100}},
    };
    for (const Case& test : cases) {
        Node* parent = Node::create();
        parent->setPosition(test.parentPosition);
        parent->setScale(test.parentScale.x, test.parentScale.y);
        scene->addChild(parent);
        ProbeScrollView* view = ProbeScrollView::create(Size(100, 50), Size(100, 100));
        view->setPosition(test.position);
        view->setScale(test.scale.x, test.scale.y);
        parent->addChild(view);
        EXPECT_TRUE(view->getViewRect().equals(test.rect))
            << test.name << ": " << view->getViewRect().origin.x << "," << view->getViewRect().origin.y << " "
            << view->getViewRect().size.width << "x" << view->getViewRect().size.height;
        parent->removeFromParent();
    }
}

TEST_F(ScrollViewTest, RemovingTheContainerWithCleanupLeavesAViewThatCanStillBeUsed)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    Node* container = view->getContainer();
    view->setContentOffset(Vec2(0, -300), true);
    // One frame gets the animation under way, so the removal has to deal with it in mid-run.
    frame();
    view->removeAllChildren();
    clearFrame();
    // The view keeps a reference of its own, so the container outlives its removal from the tree
    // and can be put back.
    ASSERT_EQ(view->getContainer(), container);
    EXPECT_EQ(container->getParent(), nullptr);

    // Scrolled, touched, glided, relocated and drawn without its container.
    view->setContentOffset(Vec2(0, -50), false);
    // The animation is started on a container that is not in the running scene; the frames below
    // must get through that as well.
    view->setContentOffset(Vec2(0, -80), true);
    down(1, Vec2(100, 100));
    moveBy(1, startingMove(mainView, ScrollView::Direction::BOTH));
    moveBy(1, Vec2(0, 10));
    up(1);
    for (int i = 0; i < 20; ++i)
        frame();
    view->relocateContainer(false);
    KeepingRenderer renderer;
    view->visit(&renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    // The view queues the same two commands with its container gone as in the test without a
    // window.
    EXPECT_EQ(renderer.commands.size(), 2u);

    // Put back, it is the view's content again.
    view->addChild(container);
    EXPECT_EQ(container->getParent(), view);
    view->setContentOffset(Vec2(0, -100), false);
    EXPECT_EQ(container->getPosition(), Vec2(0, -100));
}

TEST_F(ScrollViewTest, AnOffsetAnimationEndsWithItsView)
{
    ProbeScrollView* view = addView(Size(300, 300), Size(1000, 1000));
    Node* container = view->getContainer();
    // Needed because the container would otherwise go with its view, leaving no animation to look
    // at.
    container->retain();
    view->setContentOffset(Vec2(0, -300), true);
    frame();
    // Gone without clean-up: nothing stopped the animation on the container,
    // which lives on.
    view->removeFromParentAndCleanup(false);
    clearFrame();
    // Running again, the container must not call back into the freed view.
    scene->addChild(container);
    // Long enough for the animation to have finished, had it still been running.
    for (int i = 0; i < 20; ++i)
        frame();
    // The action must be gone, not just paused, because its callback refers to a view that no
    // longer exists.
    EXPECT_EQ(container->getNumberOfRunningActions(), 0);
    container->release();
}

// Drawn or dragged without any window, the scroll view does nothing it
// cannot.
TEST(ScrollViewWithoutWindow, DrawsAndDragsWithoutAView)
{
    // There is no fixture here, so the test creates the Director itself and has to destroy it at
    // the end. Checking for a null view makes sure no window is left from elsewhere.
    Director* director = Director::getInstance();
    ASSERT_EQ(director->getOpenGLView(), nullptr);
    ProbeScrollView* view = ProbeScrollView::create(Size(300, 300), Size(1000, 1000));
    ASSERT_NE(view, nullptr);
    view->retain();
    KeepingRenderer renderer;
    view->visit(&renderer, Mat4::IDENTITY, Node::FLAGS_TRANSFORM_DIRTY);
    ASSERT_EQ(renderer.commands.size(), 2u);
    // Running the commands matters as well as queueing them, because they too have to manage
    // without a window.
    renderer.runCustomCommands();

    auto* touch = new Touch(nullptr);
    touch->setTouchInfo(0, 10, 10);
    // Whether the touch is accepted is left open; as with a real listener, the later calls follow
    // only if it was.
    if (view->onTouchBegan(touch, nullptr)) {
        touch->setTouchInfo(0, 40, 40);
        view->onTouchMoved(touch, nullptr);
        view->onTouchEnded(touch, nullptr);
    }
    touch->release();
    // This gives back the test's own reference. The one from create() goes with the pool below,
    // which is cleared while the Director still exists for the view's destructor to use.
    view->release();
    PoolManager::getInstance()->getCurrentPool()->clear();
    Director::destroyInstance();
}

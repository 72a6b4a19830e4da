/*
 * Drives a vertical ScrollView of 300 x 300 points with a finger and a clock set by hand, and
 * checks where its inner container stands and which events it reports. The fixture makes a new
 * view for each test; drag() plays timed moves into it, and the results are read through innerY()
 * and the list of event numbers. Time does not pass by itself: at() stamps the finger's moves,
 * while glides, returns and the bar's fade go on when a test calls update(). drag() leaves the
 * finger down, so what follows a drag needs a release().
 */
#include "engine/ui/WidgetFixture.h"
#include "support/TestApplication.h"

#include "engine/ui/ScrollView.h"
#include "engine/ui/ScrollViewBar.h"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace {

using Log = std::vector<std::string>;

class ScrollViewTest : public TimedWidgetTest {
protected:
    void SetUp() override
    {
        TimedWidgetTest::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(300, 300));
        // The container's y runs from 300 - 3000 = -2700, where the top is shown, to 0, where the
        // bottom is shown.
        view->setInnerContainerSize(Size(300, 3000));
        scene->addChild(view);
        // Added after the sizes are set, so that events caused by the setup stay out of the list.
        view->addEventListener([this](Ref*, ScrollView::EventType type) { events.push_back(int(type)); });
    }

    float innerY() const { return view->getInnerContainerPosition().y; }

    // A drag of the finger through the GL points, at the times given.
    void drag(const std::vector<std::pair<float, int>>& yAndTime, float x = 150)
    {
        // The clock is set before the press and before each move, because the speed of a flick
        // depends on these times. The list must hold at least the press.
        at(yAndTime.front().second);
        press(x, yAndTime.front().first);
        for (size_t i = 1; i < yAndTime.size(); ++i) {
            at(yAndTime[i].second);
            move(x, yAndTime[i].first);
        }
    }

    bool sawEvent(ScrollView::EventType type) const
    {
        for (int event : events) {
            if (event == int(type))
                return true;
        }
        return false;
    }

    ScrollView* view = nullptr;
    std::vector<int> events;
};

TEST_F(ScrollViewTest, AFlickGlidesOnWithTheEasedInertiaOfTheLastMoves)
{
    EXPECT_EQ(innerY(), -2700);
    drag({{150, 0}, {200, 100}, {250, 200}});
    EXPECT_EQ(innerY(), -2600);
    release(150, 250);
    ASSERT_TRUE(view->isAutoScrolling());

    // 100 points in 0.2 s: 500 points a second, 350 points over
    // (500 / 5)^(1/4) = 3.16 s, eased.
    view->update(1.0f);
    // One second of 3.16 s is the share p = 0.316. Eased, (p - 1)^5 + 1 = 0.85, so about 298 of
    // the 350 points are done and the container stands near -2302.
    const float p = 1.0f / std::pow(100.0f, 0.25f);
    EXPECT_NEAR(innerY(), -2600 + 350 * (std::pow(p - 1, 5.0f) + 1), 0.01);
    // The eased fraction comes within the float epsilon of the end a little
    // before 3.16 s.
    view->update(2.0f);
    EXPECT_TRUE(view->isAutoScrolling());
    EXPECT_FALSE(sawEvent(ScrollView::EventType::AUTOSCROLL_ENDED));
    // This makes 3.2 s in all, past the end of the glide, which stops at -2600 + 350 = -2250.
    view->update(0.2f);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(innerY(), -2250);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::AUTOSCROLL_ENDED));
}

TEST_F(ScrollViewTest, SlowMovesOrInertiaSwitchedOffGiveNoGlide)
{
    // The same 100 points as in the flick above, but over 0.6 s: about 167 points a second, too
    // slow for a glide.
    drag({{150, 0}, {200, 300}, {250, 600}});
    release(150, 250);
    EXPECT_FALSE(view->isAutoScrolling());

    view->setInertiaScrollEnabled(false);
    // Quick enough to glide, with 100 points in 0.2 s, so it is the switch that holds the
    // container back.
    drag({{150, 1000}, {200, 1100}, {250, 1200}});
    release(150, 250);
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_EQ(innerY(), -2500);
}

TEST_F(ScrollViewTest, WithBounceADragPastTheLimitsGoesHalfAsFarAndReturnsInASecond)
{
    view->setBounceEnabled(true);
    // Pulling down at the top.
    drag({{200, 0}, {160, 1000}, {120, 2000}});
    // The first 40 points start at the limit and count in full. The next 40 start beyond it and
    // count half, which gives -2760.
    EXPECT_EQ(innerY(), -2700 - 40 - 20);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::BOUNCE_TOP));
    release(120, 120);
    ASSERT_TRUE(view->isAutoScrolling());
    view->update(0.5f);
    EXPECT_GT(innerY(), -2760);
    EXPECT_LT(innerY(), -2700);
    view->update(0.5f);
    EXPECT_FLOAT_EQ(innerY(), -2700);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollViewTest, WithoutBounceADragNeverLeavesTheLimits)
{
    drag({{200, 0}, {160, 100}, {100, 200}});
    EXPECT_EQ(innerY(), -2700);
    release(100, 200);
    // Up past the bottom end.
    view->setInnerContainerSize(Size(300, 400));
    // With 400 points of content the range is -100 to 0. The finger goes up 280 points, so the
    // container has to stop at 0 on the way.
    drag({{10, 1000}, {290, 2000}});
    EXPECT_EQ(innerY(), 0);
    release(290, 2000);
    view->update(10);
    EXPECT_EQ(innerY(), 0);
    EXPECT_TRUE(sawEvent(ScrollView::EventType::SCROLL_TO_BOTTOM));
}

TEST_F(ScrollViewTest, ADragReportsScrollingAndTheEdgeItReaches)
{
    view->setInnerContainerSize(Size(300, 400));
    Log legacy;
    struct Listener : Ref {
        Log* log;
        void onEvent(Ref*, ScrollView::ScrollviewEventType type) { log->push_back(std::to_string(int(type))); }
    } listener;
    listener.log = &legacy;
    // A pointer to a member of Listener does not convert to one of Ref by itself, hence the cast.
    view->addEventListenerScrollView(&listener,
                                     static_cast<ScrollView::EventSelector>(&Listener::onEvent));
    events.clear();
    // The finger goes up 150 points with 400 - 300 = 100 to go, so a single move both scrolls and
    // reaches the bottom.
    drag({{100, 0}, {250, 100}});
    // Moved (9), scrolling (4), then the bottom reached at once (1).
    EXPECT_EQ(events, (std::vector<int>{9, 4, 1}));
    EXPECT_EQ(legacy, (Log{"4", "1"}));
    EXPECT_EQ(innerY(), 0);
}

TEST_F(ScrollViewTest, TheBarShowsTheShownPartsLengthAndPlace)
{
    view->setInnerContainerSize(Size(300, 900));
    ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar(), nullptr);
    // (300 - 2 x 20) x 300 / 900.
    EXPECT_NEAR(bar->getLength(), 86.67, 0.01);
    // At the top: the bar at the top.
    EXPECT_NEAR(bar->getPosition().x, 280, 1e-3);
    // The bar's y is that of its lower end: 193.33 at the top, and just the margin of 20 at the
    // bottom.
    EXPECT_NEAR(bar->getPosition().y, 300 - 86.67 - 20, 0.01);
    view->jumpToBottom();
    EXPECT_NEAR(bar->getPosition().y, 20, 1e-3);

    view->setDirection(ScrollView::Direction::BOTH);
    EXPECT_NE(view->getVerticalScrollBar(), nullptr);
    EXPECT_NE(view->getHorizontalScrollBar(), nullptr);
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    // Bars come and go with the direction, so they are asked for again after each change instead
    // of using the pointer from above.
    EXPECT_EQ(view->getVerticalScrollBar(), nullptr);
    ASSERT_NE(view->getHorizontalScrollBar(), nullptr);
    EXPECT_EQ(view->getHorizontalScrollBar()->getRotation(), 90);
}

TEST_F(ScrollViewTest, TheBarFadesShortlyAfterEachScrollUnlessAFingerHoldsTheView)
{
    ScrollViewBar* bar = view->getVerticalScrollBar();
    ASSERT_NE(bar, nullptr);
    // Shown when the container got its size.
    bar->update(0.3f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);
    view->jumpToPercentVertical(50);
    EXPECT_EQ(bar->getDisplayedOpacity(), 102);
    bar->update(0.1f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 51);
    bar->update(0.2f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 0);

    press(150, 150);
    at(100);
    move(150, 160);
    // A second is far longer than the fade takes, yet the finger that is still down keeps the bar
    // at its full 102. The fade starts afresh with the release.
    bar->update(1.0f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 102);
    release(150, 160);
    bar->update(0.1f);
    EXPECT_EQ(bar->getDisplayedOpacity(), 51);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAChildScrollsAndTakesTheChildsPress)
{
    Widget* button = Widget::create();
    button->setName("button");
    button->setContentSize(Size(100, 100));
    button->setTouchEnabled(true);
    view->addChild(button);
    // The position is in the container, which stands at -2700, so the child is seen at 2850 - 2700
    // = 150, under the finger.
    button->setPosition(Vec2(150, 2850));
    TouchLog log;
    log.listen(button);

    // A short press is the child's click.
    press(150, 150);
    release(150, 150);
    EXPECT_EQ(log.entries, (Log{"began button", "ended button", "click button"}));
    EXPECT_EQ(innerY(), -2700);

    log.entries.clear();
    at(0);
    press(150, 150);
    at(100);
    move(150, 190);
    // The child has moved along to 2850 - 2660 = 190 and is still under the finger. It loses the
    // press because the view has taken over the drag.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(innerY(), -2660);
    release(150, 190);
    EXPECT_EQ(log.entries, (Log{"began button", "moved button", "cancelled button"}));
}

TEST_F(ScrollViewTest, TimedScrollsAndJumpsGoToTheEdgesAndPercentages)
{
    view->setInnerContainerSize(Size(300, 900));
    view->jumpToPercentVertical(50);
    EXPECT_EQ(innerY(), -300);
    view->scrollToBottom(1, false);
    // Without easing the way from -300 to 0 is even, so half the second gives -150.
    view->update(0.5f);
    EXPECT_FLOAT_EQ(innerY(), -150);
    view->update(0.5f);
    EXPECT_FLOAT_EQ(innerY(), 0);
    view->jumpToTop();
    EXPECT_EQ(innerY(), -600);
    // Corners need both directions.
    view->jumpToBottomLeft();
    // The view is still vertical here, so the jump to a corner is ignored and the container stays
    // at the top.
    EXPECT_EQ(innerY(), -600);
    view->setDirection(ScrollView::Direction::BOTH);
    view->setInnerContainerSize(Size(900, 900));
    view->jumpToBottomRight();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-600, 0));
    view->jumpToPercentBothDirection(Vec2(50, 50));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-300, -300));
}

TEST_F(ScrollViewTest, TheInnerContainerIsAtLeastTheViewAndHoldsTheChildren)
{
    // Raised to the view's 300 x 300. Top and bottom then coincide, which puts the container at 0.
    view->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(view->getInnerContainerSize(), Size(300, 300));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2::ZERO);
    Widget* child = Widget::create();
    view->addChild(child, 0, "child");
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    EXPECT_EQ(view->getChildByName("child"), child);
    // The view answers for the container's children; the container itself and the bars are not
    // counted.
    EXPECT_EQ(view->getChildrenCount(), 1u);
    view->setLayoutType(Layout::Type::VERTICAL);
    EXPECT_EQ(view->getInnerContainer()->getLayoutType(), Layout::Type::VERTICAL);
    view->removeAllChildren();
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollViewTest, ACloneScrollsLikeTheModel)
{
    view->setBounceEnabled(true);
    view->setDirection(ScrollView::Direction::BOTH);
    Widget* child = Widget::create();
    child->setName("child");
    view->addChild(child);
    auto* copy = dynamic_cast<ScrollView*>(view->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getDescription(), "ScrollView");
    EXPECT_TRUE(copy->isBounceEnabled());
    EXPECT_EQ(copy->getDirection(), ScrollView::Direction::BOTH);
    EXPECT_EQ(copy->getInnerContainerSize(), Size(300, 3000));
    EXPECT_TRUE(copy->isClippingEnabled());
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    EXPECT_EQ(copy->getChildren().at(0)->getName(), "child");
}

}  // namespace

// The K-line view of its own (as the connecting stage shows it) shown,
// hidden and emptied; the history band; drags, flings, the price-axis
// stretch, pinches and long presses; and its times beyond the bars.

#include "DrawingKLineFixture.h"

#include "Classes/DataBase/TimeZones.h"
#include "engine/core/Touch.h"

#include <cmath>
#include <ctime>

using namespace engine;

namespace {

class DrawingKLineInputTest : public DrawingKLineTest {
protected:
    void SetUp() override
    {
        DrawingKLineTest::SetUp();
        // Touches are placed in the window's frame.
        mainView->setFrameSize(800, 600);
    }

    void TearDown() override
    {
        for (Touch* touch : touches)
            touch->release();
        DrawingKLineTest::TearDown();
    }

    // A touch of the id at the point of the scene.
    Touch* touchAt(int id, float x, float y)
    {
        auto* touch = new Touch(mainView);
        touches.push_back(touch);
        place(touch, id, x, y);
        return touch;
    }
    void moveTo(Touch* touch, float x, float y) const { place(touch, touch->getId(), x, y); }
    // The window's own coordinates of the scene's point, from how the
    // window maps two points.
    void place(Touch* touch, int id, float x, float y) const
    {
        const Vec2 origin = director->convertToGLForView(Vec2(0, 0), mainView);
        const Vec2 unit = director->convertToGLForView(Vec2(1, 1), mainView) - origin;
        touch->setTouchInfo(id, (x - origin.x) / unit.x, (y - origin.y) / unit.y);
    }

    // Bars laid out with the newest at 80 % of the width.
    void showNewest(int count, float zoom)
    {
        fill(count);
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        ASSERT_NO_FATAL_FAILURE(settle());
    }

    // The display clock's start of the calendar day, as a time on the
    // server clock.
    static uint32_t displayedDay(int year, int month, int day)
    {
        std::tm fields{};
        fields.tm_year = year - 1900;
        fields.tm_mon = month - 1;
        fields.tm_mday = day;
        return uint32_t(int64_t(timegm(&fields)) - getTimeZoneOffset());
    }

    std::vector<Touch*> touches;
};

}  // namespace

TEST_F(DrawingKLineInputTest, AViewOfItsOwnLaysOutOnlyWhileShownAndLetsGoOfItsBarsWhenCleared)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(500, 6));
    EXPECT_TRUE(view->isShown());
    view->hideView();
    EXPECT_FALSE(view->isVisible());
    const int first = view->getVisibleNodes().front()->index;
    view->setOriginX(view->getPlotOrigin().x + 150, true);
    for (int frame = 0; frame < 10; ++frame)
        scheduler()->update(1.0f / 60);
    EXPECT_EQ(view->getVisibleNodes().front()->index, first);
    view->showView();
    EXPECT_TRUE(view->isVisible());
    ASSERT_TRUE(framesUntil([&] { return view->getVisibleNodes().front()->index != first; }));

    view->stretchVertically(1.5f);
    EXPECT_TRUE(view->isFreeVertical());
    view->clearView(false);
    EXPECT_TRUE(view->getVisibleNodes().empty());
    EXPECT_TRUE(view->risingLines().empty() && view->fallingLines().empty());
    EXPECT_FALSE(view->isFreeVertical());
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 50);
    EXPECT_FALSE(view->isUserMoved());
}

TEST_F(DrawingKLineInputTest, OlderBarsSlideTheHistoryBandFromTheLoadingMarkerOnce)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(100, 6));
    view->setOriginX(5000, false);
    ASSERT_TRUE(view->isLoadingMarkerShown());
    ASSERT_FLOAT_EQ(view->getLoadingMarker()->getPositionX(), 800);
    EXPECT_FLOAT_EQ(view->onBarsAdded(50, true), 800);
    EXPECT_TRUE(view->isHistorySlideShown());
    // While the band slides, a further load does not start it again.
    EXPECT_FLOAT_EQ(view->onBarsAdded(10, true), 0);
    ASSERT_TRUE(framesUntil([&] { return !view->isHistorySlideShown(); }, 2));
}

TEST_F(DrawingKLineInputTest, ADragMovesTheBarsAndOnlyAFastReleaseFlings)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(500, 6));
    struct Case {
        float dx;
        bool flings;
    };
    for (const Case& c : {Case{60, true}, Case{1, false}}) {
        SCOPED_TRACE(c.dx);
        const float origin = view->getPlotOrigin().x;
        Touch* touch = touchAt(0, 400, 250);
        ASSERT_TRUE(view->onTouchBegan(touch, nullptr));
        moveTo(touch, 400 + c.dx, 250);
        view->onTouchMoved(touch, nullptr);
        EXPECT_FLOAT_EQ(view->getPlotOrigin().x, origin + c.dx);
        EXPECT_TRUE(view->isDragging());
        EXPECT_TRUE(view->isUserMoved());
        view->onTouchEnded(touch, nullptr);
        EXPECT_FALSE(view->isDragging());
        EXPECT_EQ(view->isFlinging(), c.flings);
        ASSERT_TRUE(framesUntil([&] { return !view->isFlinging(); }));
        if (c.flings)
            EXPECT_GT(view->getPlotOrigin().x, origin + c.dx + 60);
        else
            EXPECT_FLOAT_EQ(view->getPlotOrigin().x, origin + c.dx);
    }
    // A press outside the view is not taken.
    EXPECT_FALSE(view->onTouchBegan(touchAt(0, 400, 700), nullptr));
}

TEST_F(DrawingKLineInputTest, APriceAxisDragStretchesThePricesAndAClickThereEndsTheStretch)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(100, 6));
    const float fitted = view->getVerticalScale();
    Touch* drag = touchAt(0, 980, 250);
    ASSERT_TRUE(view->onTouchBegan(drag, nullptr));
    moveTo(drag, 980, 300);
    view->onTouchMoved(drag, nullptr);
    view->onTouchEnded(drag, nullptr);
    EXPECT_TRUE(view->isFreeVertical());
    EXPECT_EQ(view->getVerticalMode(), DrawingKLine::kFree);
    EXPECT_NEAR(view->getVerticalScale(), fitted * (50.0f / 250 + 1), 1e-3);
    // The stretch holds through a redraw.
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_NEAR(view->getVerticalScale(), fitted * 1.2f, 1e-3);

    Touch* click = touchAt(0, 990, 250);
    ASSERT_TRUE(view->onTouchBegan(click, nullptr));
    view->onTouchEnded(click, nullptr);
    EXPECT_FALSE(view->isFreeVertical());
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_NEAR(view->getVerticalScale(), fitted, 1e-3);

    // With price-axis dragging off a drag there stretches nothing.
    view->setPriceAxisDragDisabled(true);
    Touch* refused = touchAt(0, 980, 250);
    view->onTouchBegan(refused, nullptr);
    moveTo(refused, 980, 300);
    view->onTouchMoved(refused, nullptr);
    view->onTouchEnded(refused, nullptr);
    EXPECT_FALSE(view->isFreeVertical());
}

TEST_F(DrawingKLineInputTest, APinchZoomsAroundTheMidpointAndSpringsBackFromItsOvershoot)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(500, 10));
    Touch* left = touchAt(1, 400, 250);
    Touch* right = touchAt(2, 600, 250);
    float snapped = 0;
    const int anchor = view->barIndexAtX(500, &snapped);
    view->onTouchesBegan({left, right});
    moveTo(right, 800, 250);
    view->onTouchesMoved({right});
    // Twice the distance: twice the zoom, the bar at the midpoint in place.
    EXPECT_NEAR(view->getZoom(), 20, 1e-3);
    EXPECT_NEAR(view->pointOfBar(float(anchor), 0).x, snapped, 0.5f);
    // Fingers further apart up than across zoom nothing.
    moveTo(right, 450, 600);
    view->onTouchesMoved({right});
    EXPECT_NEAR(view->getZoom(), 20, 1e-3);
    moveTo(right, 1400, 250);
    view->onTouchesMoved({right});
    EXPECT_FLOAT_EQ(view->getZoom(), 32);
    view->onTouchesEnded({left, right});
    ASSERT_TRUE(framesUntil([&] { return std::fabs(view->getZoom() - 30) < 1e-3; }));
}

TEST_F(DrawingKLineInputTest, AHeldTouchRunsOutItsLongPressAndAMoveCancelsIt)
{
    ASSERT_NO_FATAL_FAILURE(showNewest(100, 6));
    Touch* held = touchAt(1, 300, 250);
    view->onTouchesBegan({held});
    EXPECT_TRUE(view->isLongPressPending());
    ASSERT_TRUE(framesUntil([&] { return !view->isLongPressPending(); }));
    view->onTouchesEnded({held});

    Touch* moved = touchAt(1, 300, 250);
    view->onTouchesBegan({moved});
    moveTo(moved, 360, 250);
    view->onTouchesMoved({moved});
    EXPECT_FALSE(view->isLongPressPending());
}

TEST_F(DrawingKLineInputTest, TimesAfterBarsStepByThePeriodOnTheDisplayedCalendar)
{
    const uint32_t jan15 = displayedDay(2023, 1, 15);
    struct Case {
        int period, bars;
        uint32_t expected;
    };
    const Case cases[] = {
        {1, 3, jan15 + 180},
        {6, 2, jan15 + 2 * 604800},
        {13, -2, jan15 - 1200},
        {7, 1, displayedDay(2023, 2, 15)},
        {7, 13, displayedDay(2024, 2, 15)},
        {8, 1, displayedDay(2023, 4, 15)},
        {9, 2, displayedDay(2025, 1, 1)},
        {0, 5, jan15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.period) + " " + std::to_string(c.bars));
        EXPECT_EQ(DrawingKLine::timeAfterBars(jan15, c.period, c.bars), c.expected);
    }
}

TEST_F(DrawingKLineInputTest, BarPositionsAndTimesInsideAndBeyondTheBars)
{
    EXPECT_FLOAT_EQ(view->barPositionOfTime(1700000000), 0);
    ASSERT_NO_FATAL_FAILURE(showNewest(20, 6));
    const uint32_t first = nodes.front()->time;
    const uint32_t newest = nodes.back()->time;
    struct Case {
        uint32_t time;
        float position;
    };
    for (const Case& c : {Case{first + 120, 2}, Case{first + 90, 1.5f}, Case{first - 120, -2},
                          Case{newest + 180, 22}}) {
        SCOPED_TRACE(c.time);
        EXPECT_FLOAT_EQ(view->barPositionOfTime(c.time), c.position);
    }
    // Left of the first bar a point takes its time; right of the newest the
    // time runs on by whole bars.
    const float originX = view->getPlotOrigin().x;
    float price = 0;
    EXPECT_EQ(view->timeAndPriceAtPoint(Vec2(originX - 5 * 15, 250), &price), first);
    EXPECT_NEAR(price, view->yToPrice(250), 1e-4);
    EXPECT_EQ(view->timeAndPriceAtPoint(Vec2(originX + 23 * 15, 250), nullptr), newest + 4 * 60);
    EXPECT_EQ(view->timeAtXExtended(originX + 23 * 15), newest + 4 * 60);
    EXPECT_EQ(view->timeAtXExtended(originX + 3 * 15), nodes[3]->time);
    // Monthly bars step by the calendar beyond the newest.
    view->setPeriod(7);
    EXPECT_EQ(view->timeAtXExtended(originX + 21 * 15), DrawingKLine::timeAfterBars(newest, 7, 2));
    // No time beyond the largest one.
    nodes.back()->time = 2147483600;
    EXPECT_EQ(view->timeAndPriceAtPoint(Vec2(originX + 40 * 15, 250), nullptr), 2147483647u);
}

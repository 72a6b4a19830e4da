// The K-line view's geometry in the running scene over a real window: zoom
// and spacing, the wheel and the spring-back, the bounds of scrolling, the
// visible bars, the price range, the coordinate mapping, the area line and
// the candle lists, and candles read back from the screen, smoothed or not.

#include "DrawingKLineFixture.h"
#include "ScreenPixels.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/AreaChart.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "engine/renderer/Renderer.h"
#include "engine/scene/Label.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace engine;


TEST_F(DrawingKLineTest, ZoomGivesSpacingAndWidths)
{
    fill(10);
    struct Case {
        float zoom, spacing, halfWidth;
        int wick;
    };
    const Case cases[] = {{6, 15, 4.5f, 1}, {14, 35, 10.5f, 2}, {1, 1.0f, 1, 1}, {2, 5, 1, 1},
                          {40, 80, 24, 2}, {0.5f, 0.978125f, 1, 1}};
    for (const Case& c : cases) {
        zoomAt(c.zoom);
        SCOPED_TRACE(c.zoom);
        EXPECT_NEAR(view->getBarSpacing(), c.spacing, 1e-4);
        EXPECT_NEAR(view->getCandleHalfWidth(), c.halfWidth, 1e-4);
        EXPECT_NEAR(view->getTotalWidth(), 10 * c.spacing, 1e-3);
    }
    // Out of bounds the zoom is held at 0.995 and 32.
    zoomAt(40);
    EXPECT_FLOAT_EQ(view->getZoom(), 32);
    zoomAt(0.5f);
    EXPECT_FLOAT_EQ(view->getZoom(), 0.995f);
}

// The node's own scale, as any engine code sets it on a node, stays the
// node's: it neither zooms the bars nor stretches the price axis, and the
// zoom leaves the node's scale alone.
TEST_F(DrawingKLineTest, TheNodeScaleAndTheZoomAreApart)
{
    fill(10);
    zoomAt(6);
    const float spacing = view->getBarSpacing();
    const float verticalScale = view->getVerticalScale();
    engine::Node* node = view;
    node->setScale(2, 3);
    EXPECT_FLOAT_EQ(view->getScaleX(), 2);
    EXPECT_FLOAT_EQ(view->getScaleY(), 3);
    EXPECT_FLOAT_EQ(view->getZoom(), 6);
    EXPECT_FLOAT_EQ(view->getVerticalScale(), verticalScale);
    EXPECT_FLOAT_EQ(view->getBarSpacing(), spacing);
    node->setScale(1.5f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 1.5f);
    view->setZoom(14, verticalScale);
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.5f);
    EXPECT_NEAR(view->getBarSpacing(), 35, 1e-4);
    node->setScale(1);
}

TEST_F(DrawingKLineTest, WheelNotchesAddTheSquareOfTheirCountTimesAQuarter)
{
    fill(200);
    const struct {
        int notches;
        float added;
    } cases[] = {{1, 0.25f}, {2, 1}, {3, 2.25f}, {-2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.notches);
        zoomAt(10);
        view->resetView();
        for (int i = 0; i < std::abs(c.notches); ++i)
            EXPECT_TRUE(view->onScrollAt(0, c.notches > 0 ? 1 : -1, 500, 250));
        ASSERT_TRUE(framesUntil([&] { return view->getActionByTag(DrawingKLine::kZoomTag) != nullptr; }));
        ASSERT_TRUE(framesUntil([&] { return !view->isZoomAnimating(); }));
        EXPECT_NEAR(view->getZoom(), 10 + c.added, 1e-4);
    }
}

TEST_F(DrawingKLineTest, AWheelOutsideTheViewIsNotTaken)
{
    fill(10);
    EXPECT_FALSE(view->onScrollAt(0, 1, 1500, 250));
}

TEST_F(DrawingKLineTest, ZoomOvershootsSpringBack)
{
    fill(500);
    const struct {
        float from, overshoot, rest;
        int notches;
    } cases[] = {{31.5f, 32, 30, 3}, {1.2f, 0.995f, 1, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        zoomAt(c.from);
        view->resetView();
        for (int i = 0; i < 3; ++i)
            view->onScrollAt(0, c.notches > 0 ? 1 : -1, 500, 250);
        ASSERT_TRUE(framesUntil([&] { return std::abs(view->getZoom() - c.overshoot) < 1e-4f; }));
        ASSERT_TRUE(framesUntil([&] { return std::abs(view->getZoom() - c.rest) < 1e-4f && !view->isZoomAnimating(); }));
    }
}

TEST_F(DrawingKLineTest, ZoomKeepsTheBarUnderTheCursor)
{
    fill(300);
    zoomAt(6);
    view->scrollToFraction(0.8f);
    view->layoutVisibleBars();
    view->setCursor(400, 200);
    float snapped = 0;
    const int index = view->barIndexAtX(400, &snapped);
    view->zoomTo(10);
    ASSERT_TRUE(framesUntil([&] { return !view->isZoomAnimating(); }));
    EXPECT_FLOAT_EQ(view->getZoom(), 10);
    EXPECT_NEAR(float(index) * view->getBarSpacing() + view->getPlotOrigin().x, snapped, 0.01f);
}

TEST_F(DrawingKLineTest, OriginBounds)
{
    fill(100);
    zoomAt(6);
    // Towards the oldest bars the first bar stops at 80 % of the width and
    // the loading marker shows.
    EXPECT_TRUE(view->setOriginX(5000, true));
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 800);
    EXPECT_TRUE(view->isLoadingMarkerShown());
    // Towards the newest the right end stops at 20 %.
    EXPECT_TRUE(view->setOriginX(-100000, true));
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x + view->getTotalWidth(), 200);
    EXPECT_FALSE(view->isLoadingMarkerShown());
    EXPECT_FALSE(view->setOriginX(-500, true));
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, -500);
    // A pinned view never leaves a gap on the left.
    view->setPinned(true);
    EXPECT_TRUE(view->setOriginX(300, true));
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 0);
}

TEST_F(DrawingKLineTest, TimeSharingStartsFiftyPointsFromTheLeft)
{
    fill(20);
    view->setPeriod(DrawingKLine::kTimeSharingPeriod);
    zoomAt(0.5f);
    EXPECT_FLOAT_EQ(view->getZoom(), 0.995f);
    view->zoomTo(1);
    ASSERT_TRUE(framesUntil([&] { return !view->isZoomAnimating(); }));
    EXPECT_FLOAT_EQ(view->getZoom(), 1.3f);
    view->setOriginX(-1000, true);
    view->setOriginX(300, true);
    EXPECT_FLOAT_EQ(view->getPlotOrigin().x, 50);
}

TEST_F(DrawingKLineTest, ScrollActionsStopAtTheirLines)
{
    fill(400);
    zoomAt(6);
    const struct {
        int action;
        bool animated;
        // The line that the first bar (action 1) or the right end (2) stops at.
        float line;
    } cases[] = {{1, true, 800}, {2, true, 800}, {2, false, 250}, {1, false, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action * 10 + c.animated);
        view->setOriginX(-2000, true);
        auto at = [&] {
            const float x = view->getPlotOrigin().x;
            return c.action == 1 ? x : x + view->getTotalWidth();
        };
        // An animated action runs to its line; a key press moves one view
        // width at most, so presses repeat until the line.
        for (int press = 0; press < 100 && std::abs(at() - c.line) > 0.01f; ++press) {
            view->onViewAction(c.action, c.animated);
            ASSERT_TRUE(framesUntil([&] { return !view->isScrolling(); }));
        }
        EXPECT_NEAR(at(), c.line, 0.01f);
    }
}

TEST_F(DrawingKLineTest, LayoutTakesTheBarsInViewAndTheNewest)
{
    EXPECT_EQ(view->layoutVisibleBars(), 0);
    fill(1000);
    zoomAt(6);
    view->setOriginX(-150, true);
    // 1000 / 15 + 10 + 2 = 78.67: bars 10 to 78.
    EXPECT_EQ(view->layoutVisibleBars(), 69);
    EXPECT_EQ(view->getVisibleNodes().front()->index, 10);
    EXPECT_EQ(view->getVisibleNodes().back()->index, 78);
    // Left edges: trunc(centre - 4.5).
    EXPECT_FLOAT_EQ(nodes[10]->points[KLineNode::BodyTopLeft].x, -4);
    EXPECT_FLOAT_EQ(nodes[999]->points[KLineNode::BodyTopLeft].x, 999 * 15 - 150 - 5);
    EXPECT_FALSE(view->isShowingLatestBar());
    view->scrollToFraction(0.8f);
    view->layoutVisibleBars();
    EXPECT_TRUE(view->isShowingLatestBar());
}

TEST_F(DrawingKLineTest, OneBarInViewJumpsBackToTheNewest)
{
    fill(100);
    zoomAt(32);
    // Spacing 80 on a view 200 points wide, scrolled to its right end:
    // only the newest bar is left in view.
    view->setViewSize(200, 500);
    view->setOriginX(-100000, true);
    EXPECT_EQ(view->layoutVisibleBars(), 0);
    EXPECT_TRUE(view->isScrolling());
    ASSERT_TRUE(framesUntil([&] { return !view->isScrolling(); }));
    EXPECT_NEAR(view->getPlotOrigin().x + view->getTotalWidth(), 160, 0.01f);
    EXPECT_EQ(view->layoutVisibleBars(), 2);
}

TEST_F(DrawingKLineTest, PriceRangeAndMapping)
{
    fill(50);
    zoomAt(6);
    view->scrollToFraction(0.8f);
    ASSERT_NO_FATAL_FAILURE(settle());
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    EXPECT_FLOAT_EQ(view->getVisibleHigh(), visible.back()->high);
    EXPECT_FLOAT_EQ(view->getVisibleLow(), visible.front()->low);
    // The visible band fills 60 % of the height, from 20 % up.
    const float span = view->getVisibleHigh() - view->getVisibleLow();
    EXPECT_NEAR(view->getVerticalScale(), 300 / span, 1e-3);
    EXPECT_NEAR(visible.front()->points[KLineNode::WickBottom].y, 100, 1);
    EXPECT_NEAR(visible.back()->points[KLineNode::WickTop].y, 400, 1);
    // Price and y map onto each other; bar positions onto x.
    for (float price : {view->getVisibleLow(), view->getCenterPrice(), view->getVisibleHigh()})
        EXPECT_NEAR(view->yToPrice(view->priceToY(price)), price, 1e-2);
    EXPECT_FLOAT_EQ(view->pointOfBar(2.5f, 0).x, 2.5f * 15 + view->getPlotOrigin().x);
    int extra = 0;
    EXPECT_EQ(view->nodeAtX(view->getPlotOrigin().x - 100, &extra), nodes.front());
    EXPECT_EQ(extra, -6);
    EXPECT_EQ(view->nodeAtX(view->getPlotOrigin().x + 52 * 15, &extra), nodes.back());
    EXPECT_EQ(extra, 3);
    EXPECT_EQ(view->timeAtX(view->getPlotOrigin().x + 52 * 15), nodes.back()->time + 180);
}

// A tick on the newest bar: inside the range it places that bar at once
// without a tween (no frames of the whole view laid out again); past the
// range the scale tweens to the new span, or takes it at once while the
// window is minimised (a tween nobody sees would only cost passes).
TEST_F(DrawingKLineTest, ATickInsideTheRangeMovesOnlyItsBarAndATickPastItTweensWhileShown)
{
    struct Case {
        const char* name;
        float high;
        float close;
        bool shown;
        bool tweens;
        bool rescales;
    };
    const Case cases[] = {
        {"inside", 154.0f, 152.0f, true, false, false},
        {"new high", 170.0f, 169.0f, true, true, true},
        {"new high, minimised", 190.0f, 189.0f, false, false, true},
    };
    fill(50);
    zoomAt(6);
    view->scrollToFraction(0.8f);
    ASSERT_NO_FATAL_FAILURE(settle());
    KLineNode* newest = nodes.back();
    newest->rising = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fakeView(0)->showing = c.shown;
        const float scaleBefore = view->getVerticalScale();
        newest->high = c.high;
        newest->close = c.close;
        view->updateNode(newest, false);
        scheduler()->update(1.0f / 60);
        EXPECT_EQ(view->getActionByTag(DrawingKLine::kRangeTag) != nullptr, c.tweens);
        const float stepped = view->getVerticalScale();
        ASSERT_NO_FATAL_FAILURE(settle());
        EXPECT_NEAR(newest->points[KLineNode::WickTop].y, view->priceToY(c.high), 1);
        if (c.rescales)
            EXPECT_LT(view->getVerticalScale(), scaleBefore);
        else
            EXPECT_FLOAT_EQ(view->getVerticalScale(), scaleBefore);
        if (!c.tweens)
            EXPECT_FLOAT_EQ(view->getVerticalScale(), stepped);
        // The candle lists carry the bar where it now is.
        const float top = view->priceToY(c.close);
        const std::vector<engine::Vec2>& bodies = view->risingTriangles();
        EXPECT_TRUE(std::any_of(bodies.begin(), bodies.end(),
                                [&](const engine::Vec2& p) { return std::fabs(p.y - top) < 1; }));
    }
    fakeView(0)->showing = true;
}

TEST_F(DrawingKLineTest, FlatDataTakesASpanOfTwo)
{
    fill(5);
    for (KLineNode* node : nodes)
        node->open = node->high = node->low = node->close = 7;
    zoomAt(6);
    view->scrollToFraction(0.8f);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_NEAR(view->getVerticalScale(), 300.0f / 2, 1e-3);
}

TEST_F(DrawingKLineTest, AreaLineTakesEveryStepAndBothEnds)
{
    fill(103);
    view->setChartType(DrawingKLine::kArea);
    // Zoom 3: every third bar, plus the first and the last in view.
    zoomAt(3);
    EXPECT_EQ(view->getPointStep(), 3);
    view->setOriginX(-20 * view->getBarSpacing(), true);
    ASSERT_NO_FATAL_FAILURE(settle());
    const std::vector<KLineNode*>& visible = view->getVisibleNodes();
    ASSERT_FALSE(visible.empty());
    const PolylineRecord& line = view->getAreaChart()->getLine();
    ASSERT_GE(line.points.size(), 2u);
    EXPECT_EQ(line.points.front(), visible.front()->points[KLineNode::CloseMark]);
    EXPECT_EQ(line.points.back(), visible.back()->points[KLineNode::CloseMark]);
    for (size_t i = 1; i + 1 < line.points.size(); ++i) {
        const auto taken = std::find_if(visible.begin(), visible.end(), [&](const KLineNode* node) {
            return node->points[KLineNode::CloseMark] == line.points[i];
        });
        ASSERT_NE(taken, visible.end());
        EXPECT_EQ((*taken)->index % 3, 0);
    }
    EXPECT_FALSE(view->getAreaChart()->getTriangles().empty());

    // With the newest bar at the right edge the line runs 50 points on.
    view->scrollToFraction(1.0f);
    ASSERT_NO_FATAL_FAILURE(settle());
    const Vec2 newest = nodes.back()->points[KLineNode::CloseMark];
    ASSERT_GE(line.points.size(), 2u);
    EXPECT_EQ(line.points.back(), Vec2(newest.x + 50, newest.y));
    EXPECT_EQ(line.points[line.points.size() - 2], newest);
}

TEST_F(DrawingKLineTest, CandleListsSplitByDirection)
{
    fill(6);
    for (KLineNode* node : nodes)
        node->rising = node->index == 1 || node->index == 3;
    zoomAt(6);
    view->scrollToFraction(0.8f);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_EQ(view->risingLines().size(), 4u);
    EXPECT_EQ(view->fallingLines().size(), 8u);
    EXPECT_EQ(view->risingTriangles().size(), 12u);
    EXPECT_EQ(view->fallingTriangles().size(), 24u);
    // At the smallest zoom the bodies go: wicks only.
    zoomAt(1);
    ASSERT_NO_FATAL_FAILURE(settle());
    EXPECT_TRUE(view->risingTriangles().empty());
    EXPECT_EQ(view->risingLines().size(), 4u);
}

// Candles, bars, the grid and the price line are one draw call however
// many bars and grid lines the view shows.
TEST_F(DrawingKLineTest, TheDrawCallsOfTheBarsAndTheGridDoNotGrowWithTheBars)
{
    fill(200);
    for (KLineNode* node : nodes)
        node->rising = node->index % 3 == 0;
    decorations->setGridShown(true);
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_NE(renderer, nullptr);
    struct Shown {
        size_t calls;
        size_t bars;
        size_t gridLines;
    };
    auto shownAt = [&](float zoom) {
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        settle();
        director->drawScene();
        renderer->clearDrawStats();
        view->onDraw(view->getNodeToWorldTransform(), 0);
        return Shown{renderer->getDrawnBatches(), view->getVisibleNodes().size(),
                     decorations->getVerticalLines().size() + decorations->getHorizontalLines().size()};
    };
    for (int type : {DrawingKLine::kCandles, DrawingKLine::kBars}) {
        SCOPED_TRACE(type);
        view->setChartType(type);
        const Shown wide = shownAt(32);
        const Shown narrow = shownAt(4);
        EXPECT_GT(narrow.bars, wide.bars + 20);
        EXPECT_NE(narrow.gridLines, wide.gridLines);
        EXPECT_FALSE(view->fallingTriangles().empty());
        EXPECT_FALSE(view->risingTriangles().empty());
        EXPECT_EQ(wide.calls, 1u);
        EXPECT_EQ(narrow.calls, wide.calls);
    }
}

// The axis labels are plain text of one font: the frame takes the same
// draw calls however many of them show.
TEST_F(DrawingKLineTest, TheAxisLabelsTakeTheSameDrawCallsHoweverManyShow)
{
    fill(200);
    decorations->setGridShown(true);
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_NE(renderer, nullptr);
    auto shown = [](const std::vector<engine::Label*>& labels) {
        return std::count_if(labels.begin(), labels.end(), [](engine::Label* label) { return label->isVisible(); });
    };
    struct Frame {
        size_t calls;
        long labels;
    };
    auto frameAt = [&](float zoom) {
        zoomAt(zoom);
        view->scrollToFraction(0.8f);
        settle();
        director->drawScene();
        return Frame{renderer->getDrawnBatches(),
                     long(shown(decorations->getTimeLabels()) + shown(decorations->getPriceLabels()))};
    };
    const Frame wide = frameAt(32);
    const Frame narrow = frameAt(4);
    EXPECT_NE(narrow.labels, wide.labels);
    EXPECT_GT(wide.calls, 0u);
    EXPECT_EQ(narrow.calls, wide.calls);
}

TEST_F(DrawingKLineTest, CandlesShowInTheirColours)
{
    // A tall body, wide.
    oneRisingBarOnScreen(96, 104, 32);
    ASSERT_NO_FATAL_FAILURE(settle());
    const Vec2 centre = view->convertToWorldSpace(
        (nodes[0]->points[KLineNode::BodyTopLeft] + nodes[0]->points[KLineNode::BodyBottomRight]) * 0.5f);
    director->drawScene();
    glFinish();
    unsigned char pixel[4] = {};
    glReadPixels(int(centre.x * 64 / 800), int(centre.y * 64 / 600), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_NEAR(pixel[0], 232, 2);
    EXPECT_NEAR(pixel[1], 83, 2);
    EXPECT_NEAR(pixel[2], 74, 2);
}

// Smoothed lines blend their edges into the background: pixels of neither
// colour appear beside the high-low line, and none without the smoothing.
TEST_F(DrawingKLineTest, AntiAliasingSmoothsTheLinesOfCandlesAndBars)
{
    oneRisingBarOnScreen(96, 97, 14);
    const Pixel line = bytesOf(view->getCandleColor(0));
    for (int type : {DrawingKLine::kCandles, DrawingKLine::kBars}) {
        SCOPED_TRACE(type);
        view->setChartType(type);
        ASSERT_NO_FATAL_FAILURE(settle());
        // Halfway up the upper wick, where only the high-low line is drawn.
        const Vec2 top = nodes[0]->points[KLineNode::WickTop];
        const float bodyTop = std::max(nodes[0]->points[KLineNode::BodyTopLeft].y,
                                       nodes[0]->points[KLineNode::BodyBottomRight].y);
        const Vec2 at = view->convertToWorldSpace(Vec2(top.x, (top.y + bodyTop) / 2));
        const int x = int(at.x * 64 / 800);
        const int y = int(at.y * 64 / 600);
        auto blended = [&](bool antiAliased) {
            view->setAntiAliased(antiAliased);
            director->drawScene();
            glFinish();
            const Pixel background = pixelAt(x - 12, y);
            int count = 0;
            bool lineSeen = false;
            for (int i = x - 6; i <= x + 6; ++i) {
                const Pixel p = pixelAt(i, y);
                lineSeen = lineSeen || !near(p, background, 3);
                count += !near(p, background, 3) && !near(p, line, 3);
            }
            EXPECT_TRUE(lineSeen);
            return count;
        };
        EXPECT_EQ(blended(false), 0);
        EXPECT_GT(blended(true), 0);
    }
}

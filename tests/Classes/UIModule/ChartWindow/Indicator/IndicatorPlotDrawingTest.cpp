// What the MACD pane and the time-sharing line put on the screen, read back
// from the small window: histogram bars in the candle colours on either side
// of the zero line, and the average line in its palette colour where the
// price mapping places it.

#include "IndicatorDrawingFixture.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorMACD.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTimeSharing.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

const Pixel kRising{0, 255, 0};
const Pixel kFalling{255, 0, 255};

class IndicatorPlotDrawingTest : public IndicatorDrawingTest {
protected:
    void SetUp() override
    {
        IndicatorDrawingTest::SetUp();
        view->setCandleColor(Color3B(0, 255, 0), 0);
        view->setCandleColor(Color3B(255, 0, 255), 1);
    }

    // How many pixels of the column, between the two heights of the scene,
    // are of the colour.
    int pixelsOf(const Pixel& colour, float x, float from, float to)
    {
        int count = 0;
        for (int y = pixelY(std::min(from, to)); y <= pixelY(std::max(from, to)); ++y)
            count += near(pixelAt(pixelX(x), y), colour, 30) ? 1 : 0;
        return count;
    }
};

TEST_F(IndicatorPlotDrawingTest, HistogramBarsRiseAndFallFromTheZeroLineInTheCandleColours)
{
    // Wide candles: bars several pixels wide.
    ASSERT_NO_FATAL_FAILURE(show(30, 32));
    IndicatorMACD* pane = addIndicator<IndicatorMACD>(INDICATOR_MACD, {}, 800, 300);
    ASSERT_NE(pane, nullptr);
    const float zero = pane->getBottomMargin() + pane->getDrawHeight() / 2;
    for (bool rising : {true, false}) {
        // A step up (or down) two bars into the view.
        const int step = view->getVisibleNodes().front()->index + 2;
        for (KLineNode* node : nodes)
            node->close = (node->index < step) == rising ? 100.0f : 130.0f;
        pane->computeAll();
        pane->computeScale(32, view->getCandleHalfWidth());
        pane->computePoints(0, 1);
        // The tallest bar in view.
        const std::vector<CandleRect>& bars = pane->getHistogram();
        ASSERT_FALSE(bars.empty());
        const CandleRect* tallest = &bars.front();
        for (const CandleRect& bar : bars)
            if (std::fabs(bar.top - bar.bottom) > std::fabs(tallest->top - tallest->bottom))
                tallest = &bar;
        ASSERT_GT(std::fabs(tallest->top - zero), 60) << (rising ? "rising" : "falling");
        ASSERT_GT(tallest->right - tallest->left, 25);
        drawFrame();
        const float x = (tallest->left + tallest->right) / 2;
        const Pixel& colour = rising ? kRising : kFalling;
        const float inside = zero + (tallest->top - zero) * 0.8f;
        const float outside = zero - (tallest->top - zero) * 0.8f;
        // Most of the bar in its colour (the lines cross it), nothing of it
        // on the other side of the zero line.
        const int rows = pixelY(std::max(zero, inside)) - pixelY(std::min(zero, inside)) - 1;
        EXPECT_GE(pixelsOf(colour, x, zero + (inside > zero ? 5 : -5), inside), rows - 2)
            << (rising ? "rising" : "falling");
        EXPECT_EQ(pixelsOf(colour, x, zero + (outside > zero ? 5 : -5), outside), 0)
            << (rising ? "rising" : "falling");
    }
}

TEST_F(IndicatorPlotDrawingTest, TheAverageLineIsDrawnWhereThePriceMappingPlacesIt)
{
    ASSERT_NO_FATAL_FAILURE(show(60, 32));
    // Closes of 100 and 110 in turn, of equal volumes: the average runs
    // near 105, between the candles.
    for (KLineNode* node : nodes) {
        const float close = node->index % 2 == 0 ? 100.0f : 110.0f;
        node->setValues(close, close + 1, close - 1, close, 10, close, false);
    }
    view->updatePriceRange();
    ASSERT_NO_FATAL_FAILURE(settle());
    IndicatorLineSetting green(3, 5);
    green.lineWidth = 3;
    // The overlay draws in the K-line view's coordinates; it stands in the
    // strip that the small window shows.
    IndicatorTimeSharing* pane = addIndicator<IndicatorTimeSharing>(INDICATOR_TIMESHARING, {green}, 800, 300);
    ASSERT_NE(pane, nullptr);
    pane->computePoints(view->getVerticalMode(), 1);
    ASSERT_GE(pane->getPoints()[0].size(), 2u);
    const Vec2 point = pane->getPoints()[0][pane->getPoints()[0].size() / 2];
    ASSERT_NEAR(point.y, view->priceToY(105), 0.5f * (view->priceToY(110) - view->priceToY(105)));
    drawFrame();
    const Pixel colour = bytesOf(green.color);
    EXPECT_GE(pixelsOf(colour, point.x, point.y - 8, point.y + 8), 1);
    // Nothing of it at the heights of the closes above and below.
    EXPECT_EQ(pixelsOf(colour, point.x, view->priceToY(111), view->priceToY(109)), 0);
    EXPECT_EQ(pixelsOf(colour, point.x, view->priceToY(101), view->priceToY(99)), 0);
}

}  // namespace

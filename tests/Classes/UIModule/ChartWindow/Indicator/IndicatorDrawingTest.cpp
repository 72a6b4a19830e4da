// What an indicator sub-pane puts on the screen, read back from a window of
// 64 x 64 pixels showing the scene's 800 x 600 points: a line in its palette
// colour and width, the background grid, and an oscillator's lines between
// its level lines.

#include "IndicatorDrawingFixture.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorRSI.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "engine/renderer/Renderer.h"

using namespace engine;

namespace {

TEST_F(IndicatorDrawingTest, ALineIsDrawnInItsPaletteColourAndScaledWidth)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    for (float scale : {1.0f, 2.0f}) {
        Quorvan::UIScale = scale;
        IndicatorLineSetting green(3, 1);
        green.lineWidth = 3;
        ValuesIndicator* pane = paneWithMiddleLine(green);
        ASSERT_NE(pane, nullptr);
        const float middle = pane->getBottomMargin() + pane->getDrawHeight() / 2;
        ASSERT_FALSE(pane->points[1].empty());
        EXPECT_FLOAT_EQ(pane->points[1].front().y, middle);
        drawFrame();
        const int column = pixelX(400);
        const Pixel colour = bytesOf(indicatorPaletteColor(3));
        int rows = 0;
        for (int y = pixelY(middle) - 8; y <= pixelY(middle) + 8; ++y)
            rows += near(pixelAt(column, y), colour, 24) ? 1 : 0;
        const int width = int(3 * scale);
        EXPECT_GE(rows, width - 1) << "scale " << scale;
        EXPECT_LE(rows, width + 1) << "scale " << scale;
        pane->removeFromParent();
        panes.clear();
    }
}

TEST_F(IndicatorDrawingTest, TheGridFollowsTheKLineView)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    ValuesIndicator* pane = paneWithMiddleLine(IndicatorLineSetting(3, 1));
    ASSERT_NE(pane, nullptr);
    KLineDecorations& grid = view->getDecorations();
    float x = -1;
    for (const KLineDecorations::GridLineRecord& line : grid.getVerticalLines())
        if (line.position > 20 && line.position < 380 && line.time != 0) {
            x = line.position;
            break;
        }
    ASSERT_GT(x, 0) << "a major line of the view's time axis over the pane";
    // Hidden grid: neither line.
    grid.setGridShown(false);
    drawFrame();
    const Pixel topBefore = pixelAt(pixelX(100), pixelY(299));
    const Pixel besideBefore = pixelAt(pixelX(x), pixelY(100));

    grid.setGridShown(true);
    drawFrame();
    // The line along the top and the view's vertical line, in the grid's
    // colours.
    EXPECT_FALSE(near(pixelAt(pixelX(100), pixelY(299)), topBefore, 10));
    EXPECT_FALSE(near(pixelAt(pixelX(x), pixelY(100)), besideBefore, 10));
}

// The grid, the line and the cursor lines are one draw call; the line still
// covers the grid where they cross.
TEST_F(IndicatorDrawingTest, TheGridAndTheLinesAreOneCallTheLinesOverTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(show(20));
    IndicatorLineSetting green(3, 1);
    green.lineWidth = 3;
    ValuesIndicator* pane = paneWithMiddleLine(green);
    ASSERT_NE(pane, nullptr);
    KLineDecorations& grid = view->getDecorations();
    grid.setGridShown(true);
    grid.setCrosshairEnabled(true);
    float x = -1;
    for (const KLineDecorations::GridLineRecord& line : grid.getVerticalLines())
        if (line.position > 20 && line.position < 380)
            x = line.position;
    ASSERT_GT(x, 0) << "a line of the view's time axis over the pane";
    drawFrame();
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_NE(renderer, nullptr);
    renderer->clearDrawStats();
    pane->onDraw(pane->getNodeToWorldTransform(), 0);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);

    drawFrame();
    const float middle = pane->getBottomMargin() + pane->getDrawHeight() / 2;
    EXPECT_TRUE(near(pixelAt(pixelX(x), pixelY(middle)), bytesOf(indicatorPaletteColor(3)), 24));
    EXPECT_FALSE(near(pixelAt(pixelX(x), pixelY(100)), bytesOf(indicatorPaletteColor(3)), 24));
}

TEST_F(IndicatorDrawingTest, AnRSIPaneDrawsItsLinesBetweenItsTranslucentLevelLines)
{
    ASSERT_NO_FATAL_FAILURE(show(40));
    std::vector<IndicatorLineSetting> lines;
    getIndicatorDefaultSettings(INDICATOR_RSI, lines);
    // The three lines lie on each other: one colour for all.
    for (IndicatorLineSetting& line : lines)
        line.lineWidth = 3;
    for (size_t i = 0; i < 3; ++i)
        lines[i].setColorIndex(5);
    auto* rsi = dynamic_cast<IndicatorRSI*>(IndicatorBase::createByType(view, 800, 300, INDICATOR_RSI, lines));
    ASSERT_NE(rsi, nullptr);
    place(rsi, 800, 300);
    rsi->computeAll();
    rsi->computeScale(6, 3);
    rsi->computePoints(0, 1);
    drawFrame();

    // Near the newest bars, where every cycle has its values.
    const std::vector<Vec2>& third = rsi->getPoints()[2];
    ASSERT_GE(third.size(), 10u);
    const int column = pixelX(third[third.size() - 4].x);
    // Within a row of the height.
    auto drawnNear = [&](float y, const Pixel& colour, int tolerance) {
        for (int row = pixelY(y) - 1; row <= pixelY(y) + 1; ++row)
            if (near(pixelAt(column, row), colour, tolerance))
                return true;
        return false;
    };
    // Bars rising by one read 50 on every line.
    const float middle = rsi->getBottomMargin() + rsi->getDrawHeight() / 2;
    EXPECT_TRUE(drawnNear(middle, bytesOf(indicatorPaletteColor(5)), 24));
    // The levels at 70 and 30, each in its colour at 40 % over what is below.
    const Pixel below = pixelAt(column, pixelY((rsi->getLevelLines()[1].y + middle) / 2));
    auto over = [&](const Color4F& c) {
        Pixel mixed;
        const float channels[3] = {c.r, c.g, c.b};
        for (size_t i = 0; i < 3; ++i)
            mixed[i] = int(float(below[i]) * (1 - c.a) + channels[i] * 255 * c.a + 0.5f);
        return mixed;
    };
    EXPECT_FLOAT_EQ(rsi->getLevelLines()[0].y, 0.7f * rsi->getDrawHeight() + rsi->getBottomMargin());
    const Color4F reddish(0.55f, 0.2f, 0.2f, 0.4f);
    const Color4F greenish(0.2f, 0.55f, 0.2f, 0.4f);
    EXPECT_TRUE(drawnNear(rsi->getLevelLines()[0].y, over(reddish), 12));
    EXPECT_TRUE(drawnNear(rsi->getLevelLines()[1].y, over(greenish), 12));
    EXPECT_FALSE(drawnNear(rsi->getLevelLines()[0].y, over(greenish), 12));
}

}  // namespace

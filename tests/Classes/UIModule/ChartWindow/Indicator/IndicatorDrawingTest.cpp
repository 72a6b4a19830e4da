// What an indicator sub-pane puts on the screen, read back from a window of
// 64 x 64 pixels showing the scene's 800 x 600 points: a line in its palette
// colour and width, and the background grid.

#include "IndicatorDrawingFixture.h"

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
    services.gridColor = Color4F(1, 0, 0, 1);
    services.gridLines = {{206.25f, Color4F(0, 0, 1, 1)}};
    // Hidden grid: neither line.
    drawFrame();
    const Pixel topBefore = pixelAt(pixelX(100), pixelY(299));
    const Pixel besideBefore = pixelAt(pixelX(206.25f), pixelY(100));
    EXPECT_FALSE(near(topBefore, Pixel{255, 0, 0}, 40));

    services.gridShown = true;
    drawFrame();
    // The line along the top in the grid colour.
    EXPECT_TRUE(near(pixelAt(pixelX(100), pixelY(299)), Pixel{255, 0, 0}, 40));
    // The vertical line at the bar zoom's alpha (0.3 at zoom 6): bluer than
    // before, but not solid blue.
    const Pixel beside = pixelAt(pixelX(206.25f), pixelY(100));
    EXPECT_GT(beside[2], besideBefore[2] + 40);
    EXPECT_LT(beside[2], 200);
}

}  // namespace

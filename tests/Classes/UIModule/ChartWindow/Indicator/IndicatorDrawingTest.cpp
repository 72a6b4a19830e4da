// What an indicator sub-pane puts on the screen, read back from a window of
// 64 x 64 pixels showing the scene's 800 x 600 points: a line in its palette
// colour and width, and the background grid.

#include "IndicatorPaneFixture.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/DataBase/SymbolTestSupport.h"
#include "Classes/UIModule/ChartWindow/ScreenPixels.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/scene/Camera.h"

using namespace engine;

namespace {

class IndicatorDrawingTest : public IndicatorPaneTest {
protected:
    void SetUp() override
    {
        IndicatorPaneTest::SetUp();
        Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});
        // Sprites drawn in their plain colours.
        GLProgramState* sprites =
            GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP);
        sprites->setUniformFloat("u_saturation", 1);
        sprites->setUniformFloat("u_brightness", 1);
        // The candles above the panes' strip.
        view->setPosition(0, 300);
    }

    // A sub-pane over the bottom half whose only drawn line (line 2) runs
    // flat through the middle of its drawing height; lines 1 and 3 have a
    // value on the first bar in view alone, which sets the scale from 0 to
    // 10.
    ValuesIndicator* paneWithMiddleLine(const IndicatorLineSetting& middle)
    {
        ValuesIndicator* pane = addPane(INDICATOR_MACD, 800, 300);
        if (pane == nullptr)
            return nullptr;
        pane->initSetting({IndicatorLineSetting(0, 1), middle, IndicatorLineSetting(0, 1)});
        pane->setCycle(0);
        const size_t first = size_t(view->getVisibleNodes().front()->index);
        pane->values[0].assign(first + 1, 0.0f);
        pane->values[1].assign(nodes.size(), 5.0f);
        pane->values[2].assign(first + 1, 10.0f);
        pane->computeScale(6, 3);
        pane->computePoints(0, 1);
        return pane;
    }

    void drawFrame()
    {
        director->drawScene();
        glFinish();
    }
    static int pixelX(float x) { return int(x * 64 / 800); }
    static int pixelY(float y) { return int(y * 64 / 600); }
};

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

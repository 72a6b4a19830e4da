// What a segment puts on the screen, read back from a window of 64 x 64
// pixels showing the scene's 800 x 600 points: a line in its palette colour
// and its width times the UI scale, and nothing while it is hidden.

#include "ToolCanvas.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/UIModule/ChartWindow/ScreenPixels.h"

using namespace engine;

namespace {

class DrawingLineDrawingTest : public ToolDrawingTest {
protected:
    // Rows of the pixel column at x around y that show the colour.
    int rowsOf(const Pixel& colour, float x, float y)
    {
        const int middle = row(y);
        int rows = 0;
        for (int r = middle - 8; r <= middle + 8; ++r)
            rows += near(pixelAt(column(x), r), colour, 24) ? 1 : 0;
        return rows;
    }
};

}  // namespace

TEST_F(DrawingLineDrawingTest, ASegmentOfWidthThreeIsThreePixelsOfItsColour)
{
    DrawingBase::setCurrentColorIndex(3);
    DrawingBase::setCurrentLineWidthIndex(2);
    DrawingBase* segment = drawSegment(DRAW_ARROW, at(2, 110), at(30, 110));
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->getLineWidth(), 3.0f);
    const Vec2 middle = (segment->getPoints()[0].position + segment->getPoints()[1].position) / 2;
    ASSERT_GT(middle.y, 50);
    ASSERT_LT(middle.y, 450);
    const Pixel colour = bytesOf(indicatorPaletteColor(3));
    for (float scale : {1.0f, 2.0f}) {
        Quorvan::UIScale = scale;
        drawFrame();
        const int rows = rowsOf(colour, middle.x, middle.y);
        EXPECT_GE(rows, int(3 * scale) - 1) << "scale " << scale;
        EXPECT_LE(rows, int(3 * scale) + 1) << "scale " << scale;
    }
    Quorvan::UIScale = 1;

    segment->setVisible(false);
    drawFrame();
    EXPECT_EQ(rowsOf(colour, middle.x, middle.y), 0) << "a hidden tool is not drawn";
}

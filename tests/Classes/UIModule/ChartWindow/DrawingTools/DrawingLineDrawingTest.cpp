// What a segment puts on the screen, read back from a window of 64 x 64
// pixels showing the scene's 800 x 600 points: a line in its palette colour
// and its width times the UI scale, and nothing while it is hidden.

#include "DrawingToolsFixture.h"

#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/UIModule/ChartWindow/ScreenPixels.h"
#include "Classes/UIModule/GeneralModule/DrawingView.h"
#include "engine/core/DirectorServices.h"
#include "engine/scene/Camera.h"

using namespace engine;

namespace {

// Draws the manager's tools in its draw pass, over the K-line view, as the
// view itself does for the manager it owns.
class ToolCanvas : public DrawingView {
public:
    static ToolCanvas* create(DrawingToolManager* tools)
    {
        auto* canvas = new ToolCanvas(tools);
        canvas->init();
        canvas->autorelease();
        return canvas;
    }

    void onDraw(const Mat4& transform, uint32_t flags) override
    {
        m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
        m_tools->drawTools(transform, flags);
        m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }

private:
    explicit ToolCanvas(DrawingToolManager* tools) : m_tools(tools) {}
    DrawingToolManager* m_tools;
};

class DrawingLineDrawingTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        Camera::setDefaultViewport(mainView, Viewport{0, 0, 64, 64});
        canvas = ToolCanvas::create(tools.get());
        canvas->setViewSize(1000, 500);
        scene->addChild(canvas, 1001);
    }

    void TearDown() override
    {
        canvas->removeFromParent();
        DrawingToolsTest::TearDown();
    }

    void drawFrame()
    {
        director->drawScene();
        glFinish();
    }
    // Rows of the pixel column at x around y that show the colour.
    int rowsOf(const Pixel& colour, float x, float y)
    {
        const int column = int(x * 64 / 800);
        const int middle = int(y * 64 / 600);
        int rows = 0;
        for (int row = middle - 8; row <= middle + 8; ++row)
            rows += near(pixelAt(column, row), colour, 24) ? 1 : 0;
        return rows;
    }

    ToolCanvas* canvas = nullptr;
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

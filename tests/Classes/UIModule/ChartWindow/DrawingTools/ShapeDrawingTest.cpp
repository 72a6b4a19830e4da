// What the filled shapes put on the screen, read back: a Fibonacci band
// blends its colour over what lies under it and the clear band between
// leaves it alone; a circle fills its inside only.

#include "ShapeToolsFixture.h"
#include "ToolCanvas.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCircle.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFibRetracement.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShapeTools.h"
#include "Classes/UIModule/ChartWindow/ScreenPixels.h"

using namespace engine;

namespace {

class ShapeDrawingTest : public ToolDrawingTest {
protected:
    void SetUp() override
    {
        ToolDrawingTest::SetUp();
        DrawingShapeTools::install();
    }

    void TearDown() override
    {
        removeShapeTools();
        DrawingBase::SetShiftKeyDown(false);
        ToolDrawingTest::TearDown();
    }

    // The pixel at the scene point with the tool drawn and hidden.
    std::pair<Pixel, Pixel> shownAndHidden(DrawingBase& tool, const Vec2& point)
    {
        tool.setVisible(true);
        drawFrame();
        const Pixel shown = pixelAt(column(point.x), row(point.y));
        tool.setVisible(false);
        drawFrame();
        const Pixel hidden = pixelAt(column(point.x), row(point.y));
        tool.setVisible(true);
        return {shown, hidden};
    }

    // The colour blended over the pixel by its alpha.
    static Pixel blended(const Pixel& under, const Color4F& colour)
    {
        const Pixel over = bytesOf(colour);
        Pixel out;
        for (size_t i = 0; i < 3; ++i)
            out[i] = int(float(over[i]) * colour.a + float(under[i]) * (1 - colour.a) + 0.5f);
        return out;
    }
};

}  // namespace

TEST_F(ShapeDrawingTest, AFibonacciBandBlendsItsColourAndTheNextBandIsClear)
{
    ASSERT_TRUE(tools->startDrawing(DRAW_FIB_RETRACEMENT));
    DrawingBase* tool = tools->getCurrentTool();
    tools->onMouseDown(at(10, 100));
    tools->onHover(at(20, 140));
    tools->onMouseDown(at(20, 140));
    auto* fib = static_cast<DrawingFibRetracement*>(tool);
    ASSERT_TRUE(fib->isValid());
    tools->selectTool(nullptr, false);
    const auto& levels = fib->getLevels();
    // Band 0 from level 0 (the second point) to level 1, band 1 above it;
    // both far from the trend line and the labels.
    const float band0 = (levels[0].first.y + levels[1].first.y) / 2;
    const float band1 = (levels[1].first.y + levels[2].first.y) / 2;
    ASSERT_GT(std::fabs(levels[0].first.y - levels[1].first.y), 20);

    const auto [shown0, hidden0] = shownAndHidden(*tool, Vec2(700, band0));
    EXPECT_TRUE(near(shown0, blended(hidden0, DrawingFigures::kBandColours[0]), 6))
        << shown0[0] << "," << shown0[1] << "," << shown0[2];
    EXPECT_FALSE(near(shown0, hidden0, 2)) << "the band shows";
    const auto [shown1, hidden1] = shownAndHidden(*tool, Vec2(700, band1));
    EXPECT_TRUE(near(shown1, hidden1, 2)) << "a clear band leaves the pixel alone";
}

TEST_F(ShapeDrawingTest, ACircleFillsItsInsideOnly)
{
    auto* circle = static_cast<DrawingCircle*>(placeCircle(*tools, at(10, 115), at(26, 115)));
    ASSERT_NE(circle, nullptr);
    ASSERT_TRUE(circle->isCircle());
    tools->selectTool(nullptr, false);
    const Vec2 centre = (circle->getPoints()[0].position + circle->getPoints()[1].position) / 2;
    const float radius = circle->getRadius();
    ASSERT_GT(radius, 60);

    const auto [inside, under] = shownAndHidden(*circle, centre + Vec2(0, radius / 2));
    EXPECT_TRUE(near(inside, blended(under, DrawingFigures::kRedFill), 6)) << inside[0] << "," << inside[1] << "," << inside[2];
    EXPECT_FALSE(near(inside, under, 2));
    const auto [outside, clear] = shownAndHidden(*circle, centre + Vec2(0, radius + 40));
    EXPECT_TRUE(near(outside, clear, 2)) << "nothing outside the circle";
}

// The tools of a view draw their lines and fills gathered into few draw
// calls. Read back, a frame of overlapping drawings is the same as with
// every line and fill drawn on its own in its turn, in one call however
// many there are.

#include "PlaceTool.h"
#include "ShapeToolsFixture.h"
#include "ToolCanvas.h"

#include "Classes/DataBase/StockData.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartWindow.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "engine/renderer/DrawPrimitives.h"
#include "engine/renderer/Renderer.h"

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Draws in its pass what it is given, in the view's coordinates.
class PassCanvas : public DrawingView {
public:
    static PassCanvas* create()
    {
        auto* canvas = new PassCanvas;
        canvas->init();
        canvas->autorelease();
        return canvas;
    }

    void onDraw(const Mat4& transform, uint32_t /*flags*/) override
    {
        m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
        m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
        if (drawing)
            drawing();
        m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    }

    std::function<void()> drawing;
};

// A fill, then a line drawn through DrawPrimitives by the tool itself, then
// another fill over both.
class DirectLineTool : public DrawingLine {
public:
    DirectLineTool() : DrawingLine(DRAW_ARROW, 2) {}

    void draw(const Mat4& /*transform*/) override
    {
        if (m_points.size() != 2)
            return;
        const Vec2& a = m_points[0].position;
        const Vec2& b = m_points[1].position;
        beginFill();
        fillRect(a, b, Color4F(0, 0, 1, 0.5f));
        endFill();
        drawDirectly();
        DrawPrimitives::setDrawColor4F(1, 1, 0, 1);
        DrawPrimitives::setLineWidth(3);
        DrawPrimitives::drawLine(a, b);
        beginFill();
        fillRect((a + b) / 2, b, Color4F(1, 0, 0, 0.5f));
        endFill();
    }
};

class GatheredDrawingTest : public ToolDrawingTest {
protected:
    void SetUp() override
    {
        ToolDrawingTest::SetUp();
        DrawingLineTools::install();
        DrawingShapeTools::install();
        renderer = director->getRendererForView(mainView);
        ASSERT_NE(renderer, nullptr);
        pass = PassCanvas::create();
        pass->setViewSize(1000, 500);
        scene->addChild(pass, 1001);
    }

    void TearDown() override
    {
        pass->removeFromParent();
        removeShapeTools();
        ToolDrawingTest::TearDown();
    }

    // A tool placed as a user places it, then left unselected.
    DrawingBase* place(int type, const std::vector<Vec2>& points)
    {
        DrawingBase* tool = placeTool(*tools, type, points);
        tools->selectTool(nullptr, false);
        return tool;
    }

    // The ten drawings of a pane in the view benchmark, each over the last.
    void placeTenOverlapping()
    {
        const int types[] = {DRAW_HORIZONTAL_LINE, DRAW_RAY,       DRAW_ARROW,           DRAW_PARALLEL_LINE,
                             DRAW_RECT,            DRAW_CIRCLE,    DRAW_GANN_FAN,        DRAW_FIB_RETRACEMENT,
                             DRAW_PRICE_RANGE,     DRAW_VERTICAL_LINE};
        int n = 0;
        for (int type : types) {
            const Vec2 from(80 + 70 * float(n), 120 + 40 * float(n % 5));
            ++n;
            ASSERT_NE(place(type, {from, from + Vec2(250, 110), from + Vec2(110, 220)}), nullptr) << type;
        }
    }

    // The whole frame read back: the tools drawn by the manager's pass, or
    // each tool drawn by itself outside a pass, every shape at once.
    std::vector<unsigned char> frame(bool gathered)
    {
        canvas->setVisible(gathered);
        pass->drawing = [this, gathered] {
            if (!gathered)
                for (DrawingBase* tool : tools->getTools())
                    if (tool->isVisible())
                        tool->draw(Mat4::IDENTITY);
        };
        drawFrame();
        std::vector<unsigned char> pixels(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        canvas->setVisible(true);
        pass->drawing = nullptr;
        return pixels;
    }

    // The draw calls of the manager's pass alone.
    size_t callsOfThePass()
    {
        drawFrame();
        renderer->clearDrawStats();
        canvas->onDraw(canvas->getNodeToWorldTransform(), 0);
        return renderer->getDrawnBatches();
    }

    static size_t differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
    {
        size_t count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            count += std::equal(a.begin() + long(i), a.begin() + long(i + 4), b.begin() + long(i)) ? 0 : 1;
        return count;
    }

    Renderer* renderer = nullptr;
    PassCanvas* pass = nullptr;
};

// A pane's own view with the real drawing tools over a gold chart.
class PaneShapesTest : public DrawingToolsTest {
protected:
    void SetUp() override
    {
        DrawingToolsTest::SetUp();
        DrawingLineTools::install();
        DrawingShapeTools::install();
        ChartNeighbours::drawingTools = [](DrawingKLine& view, ChartWindow& pane) -> KLineDrawingTools* {
            return DrawingToolManager::create(&view, &pane);
        };
        pane = newPane();
        pane->setInUse(true);
        pane->layoutChildren(800, 500);
        pane->setStock(StockData::getInstance()->getStockInfo("XAUUSD.GOODS"), false);
        ChartTest::fill(pane, 30);
        scheduler()->update(0);
    }

    void TearDown() override
    {
        pane->removeFromParent();
        ChartNeighbours::drawingTools = nullptr;
        removeShapeTools();
        DrawingToolsTest::TearDown();
    }

    ChartWindow* pane = nullptr;
};

}  // namespace

// The grid, the candles, drawings piled on each other and the price lines
// of a view are one draw call.
TEST_F(PaneShapesTest, AViewsGridCandlesAndDrawingsAreOneCall)
{
    DrawingKLine* view = pane->getKLineView();
    auto* paneTools = dynamic_cast<DrawingToolManager*>(view->getToolManager());
    ASSERT_NE(paneTools, nullptr);
    ASSERT_FALSE(view->getVisibleNodes().empty());
    view->getDecorations().setGridShown(true);
    const Vec2 a = view->pointOfBar(5, 2305);
    const Vec2 b = view->pointOfBar(20, 2320);
    for (int type : {DRAW_RECT, DRAW_ARROW, DRAW_CIRCLE, DRAW_FIB_RETRACEMENT})
        ASSERT_NE(placeTool(*paneTools, type, {a, b, (a + b) / 2}), nullptr) << type;
    paneTools->selectTool(nullptr, false);
    Renderer* renderer = director->getRendererForView(mainView);
    ASSERT_NE(renderer, nullptr);
    director->drawScene();
    renderer->clearDrawStats();
    view->onDraw(view->getNodeToWorldTransform(), 0);
    EXPECT_EQ(renderer->getDrawnBatches(), 1u);
}

TEST_F(GatheredDrawingTest, OverlappingDrawingsShowTheSameGatheredAsEachShapeAtOnce)
{
    struct Case {
        int widthIndex;
        float uiScale;
    };
    for (const Case& c : {Case{0, 1}, Case{2, 1}, Case{1, 2}}) {
        SCOPED_TRACE(c.widthIndex);
        SCOPED_TRACE(c.uiScale);
        tools->removeAllDrawings();
        Quorvan::UIScale = c.uiScale;
        DrawingBase::setCurrentLineWidthIndex(c.widthIndex);
        ASSERT_NO_FATAL_FAILURE(placeTenOverlapping());
        const std::vector<unsigned char> gathered = frame(true);
        const std::vector<unsigned char> oneByOne = frame(false);
        const std::vector<unsigned char> without = [this] {
            for (DrawingBase* tool : tools->getTools())
                tool->setVisible(false);
            std::vector<unsigned char> pixels = frame(true);
            for (DrawingBase* tool : tools->getTools())
                tool->setVisible(true);
            return pixels;
        }();
        EXPECT_GT(differing(gathered, without), 200u) << "the drawings show";
        EXPECT_EQ(differing(gathered, oneByOne), 0u);
        EXPECT_EQ(callsOfThePass(), 1u) << "lines and fills, each over the last, in one call";
    }
    Quorvan::UIScale = 1;
}

// The fill drawn after a tool's own line covers it, and the line covers the
// fill before it: the gathered shapes are drawn before the tool draws.
TEST_F(GatheredDrawingTest, AToolThatDrawsItselfKeepsItsPlaceBetweenTheGatheredShapes)
{
    DrawingToolTypes::setMaker(DRAW_ARROW, [] { return new DirectLineTool; });
    ASSERT_NE(place(DRAW_RECT, {Vec2(100, 100), Vec2(500, 400)}), nullptr);
    ASSERT_NE(place(DRAW_ARROW, {Vec2(200, 150), Vec2(700, 350)}), nullptr);
    ASSERT_NE(place(DRAW_CIRCLE, {Vec2(300, 120), Vec2(600, 300)}), nullptr);
    EXPECT_EQ(differing(frame(true), frame(false)), 0u);
}

// Ten drawings in places of their own take as many calls as five, one: the
// lines and fills share a call.
TEST_F(GatheredDrawingTest, DrawingsApartShareTheirDrawCalls)
{
    const int types[] = {DRAW_RECT, DRAW_CIRCLE, DRAW_ARROW, DRAW_PARALLEL_LINE, DRAW_PRICE_RANGE};
    auto placeRow = [&](float y) {
        int n = 0;
        for (int type : types) {
            const Vec2 from(30 + 190 * float(n++), y);
            ASSERT_NE(place(type, {from, from + Vec2(100, 60), from + Vec2(50, 100)}), nullptr) << type;
        }
    };
    ASSERT_NO_FATAL_FAILURE(placeRow(40));
    const size_t five = callsOfThePass();
    ASSERT_NO_FATAL_FAILURE(placeRow(300));
    const size_t ten = callsOfThePass();
    EXPECT_EQ(five, 1u);
    EXPECT_EQ(ten, five);
    EXPECT_EQ(differing(frame(true), frame(false)), 0u);
}

// Shapes drawn one by one, each in a call of its own in its order, against
// the same shapes gathered: the same pixels, in the calls the table gives.
// Lines and fills are one material, so a pass is one call; only a
// translucent fill drawn without blending (under the view's own blend
// function) stands apart, and a later shape joins an earlier call past it
// only where it does not come near it.
TEST_F(GatheredDrawingTest, AGatheringDrawsWhatItsShapesDrawOneByOne)
{
    struct Shape {
        bool lines;
        bool blending;
        bool smooth;
        float width;
        Color4F colour;
        std::vector<Vec2> points;
    };
    const Color4F red(1, 0, 0, 1);
    const Color4F green(0, 1, 0, 1);
    const Color4F glass(0, 0, 1, 0.4f);
    const std::vector<Vec2> across{Vec2(50, 250), Vec2(950, 260)};
    const std::vector<Vec2> box{Vec2(100, 100), Vec2(400, 100), Vec2(400, 400), Vec2(100, 100), Vec2(400, 400),
                                Vec2(100, 400)};
    const std::vector<Vec2> farBox{Vec2(600, 100), Vec2(900, 100), Vec2(900, 400), Vec2(600, 100),
                                   Vec2(900, 400), Vec2(600, 400)};
    const std::vector<Vec2> nearLine{Vec2(120, 120), Vec2(380, 380)};
    // Inside the box of the glass's lower right half, away from its slant.
    const std::vector<Vec2> halfBox{Vec2(100, 100), Vec2(400, 100), Vec2(400, 400)};
    const std::vector<Vec2> besideSlant{Vec2(110, 260), Vec2(230, 380)};
    const Color4F clear(0, 0, 1, 0);
    const std::vector<Vec2> farLine{Vec2(620, 120), Vec2(880, 380)};
    const std::vector<Vec2> level{Vec2(50, 250), Vec2(950, 250)};
    struct Case {
        const char* name;
        std::vector<Shape> shapes;
        size_t calls;
    };
    const Case cases[] = {
        {"a fill over a line over a fill", {{false, true, false, 0, glass, box},
                                            {true, true, true, 2, red, across},
                                            {false, false, false, 0, green, halfBox}},
         1},
        {"sharp and smooth lines of three widths over fills",
         {{false, true, false, 0, glass, box}, {true, true, false, 1, red, level},
          {true, true, true, 3, red, nearLine}, {true, false, false, 2, green, across},
          {false, true, false, 0, glass, farBox}, {true, true, true, 1, green, farLine}},
         1},
        {"a line, an unblended glass over it, a line over the glass", {{true, true, true, 1, red, across},
                                                                       {false, false, false, 0, glass, box},
                                                                       {true, true, true, 1, red, nearLine}},
         3},
        {"the last line away from the unblended glass joins the first", {{true, true, true, 1, red, across},
                                                                          {false, false, false, 0, glass, box},
                                                                          {true, true, true, 1, red, farLine}},
         2},
        {"unblended glasses apart, a line between them", {{false, false, false, 0, glass, box},
                                                          {true, true, true, 1, red, nearLine},
                                                          {false, false, false, 0, glass, farBox}},
         2},
        {"a line beside an unblended glass's slant joins the line before the glass",
         {{true, true, true, 1, red, across},
          {false, false, false, 0, glass, halfBox},
          {true, true, true, 1, red, besideSlant}},
         2},
        {"a clear glass blended in is no shape", {{true, true, true, 1, red, across},
                                                 {false, true, false, 0, clear, box},
                                                 {true, true, true, 1, red, nearLine}},
         1},
        {"a glass without blending and one with",
         {{false, false, false, 0, glass, box}, {false, true, false, 0, glass, farBox}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto drawShapes = [&c](bool gathered) {
            ShapeGathering gathering;
            for (const Shape& shape : c.shapes) {
                gathering.setBlending(shape.blending);
                gathering.setLineSmooth(shape.smooth);
                gathering.setLineWidth(shape.width);
                if (shape.lines)
                    gathering.addLines(shape.points.data(), shape.points.size(), shape.colour);
                else
                    gathering.addTriangles(shape.points.data(), shape.points.size(), shape.colour);
                if (!gathered)
                    gathering.flush();
            }
            gathering.setBlending(false);
            gathering.setLineSmooth(false);
            gathering.flush();
        };
        std::vector<std::vector<unsigned char>> frames;
        size_t calls = 0;
        for (bool gathered : {false, true}) {
            pass->drawing = [&] { drawShapes(gathered); };
            drawFrame();
            frames.emplace_back(64 * 64 * 4);
            glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, frames.back().data());
            renderer->clearDrawStats();
            pass->onDraw(pass->getNodeToWorldTransform(), 0);
            calls = renderer->getDrawnBatches();
        }
        pass->drawing = nullptr;
        EXPECT_EQ(differing(frames[0], frames[1]), 0u);
        EXPECT_EQ(calls, c.calls);
    }
}

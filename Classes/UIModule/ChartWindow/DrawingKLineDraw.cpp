/*
 * Paints the chart's price bars and holds the choices that shape them: the three colours and the
 * chart type. onDraw loads the view's matrix and sends decorations, bars and drawing tools through
 * the shared m_shapes, so the order of its calls decides what covers what. drawCandles only hands
 * over vertex lists that buildCandleVertices filled during layout, while drawBars works from the
 * points of each visible node. The forecast helpers take a node list from their caller and paint
 * straight through DrawPrimitives.
 */
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/UIModule/ChartWindow/AreaChart.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/KLineNode.h"
#include "Classes/UIModule/GeneralModule/DrawLineNode.h"
#include "engine/core/DirectorServices.h"
#include "engine/renderer/DrawPrimitives.h"

#include <algorithm>

using namespace engine;

void DrawingKLine::setCandleColor(const Color3B& colour, int index)
{
    setCandleColor(Color4F::fromColor3B(colour, 1.0f), index);
}

void DrawingKLine::setCandleColor(const Color4F& value, int index)
{
    switch (index) {
    case 0:
        m_risingColour = value;
        break;
    case 1:
        m_fallingColour = value;
        break;
    case 2:
        m_forecastColour = value;
        break;
    // An index other than 0, 1 or 2 leaves the colours as they were.
    default:
        break;
    }
}

const Color4F& DrawingKLine::getCandleColor(int index) const
{
    // Unlike the setter, this accepts any index: whatever is not 0 or 1 gives the forecast colour.
    // The reference is to the member itself, so it follows later changes.
    return index == 0 ? m_risingColour : index == 1 ? m_fallingColour : m_forecastColour;
}

void DrawingKLine::setChartType(int type)
{
    // Choosing the current type again stops here, so the line colour is read from the skin only
    // when the type really changes.
    if (type == m_chartType)
        return;
    m_chartType = type;
    const bool lineOrArea = type == kLine || type == kArea;
    if (m_area != nullptr) {
        if (lineOrArea) {
            // Mode, colour and width are set before the rebuild, so that it works from the new
            // values. This is done for kLine too, although the area node itself is shown only for
            // kArea.
            m_area->setMode(type);
            const Color3B line = SkinDataBase::getInstance()->getCurSkinColor()[0];
            m_area->setLineColor(Color4F::fromColor3B(line, 1.0f));
            m_area->getLine().width = 1.3f * Quorvan::UIScale;
            m_area->rebuild();
        }
        m_area->setVisible(type == kArea);
    }
    m_lineNode->setVisible(lineOrArea);
}

void DrawingKLine::draw(Renderer* renderer, const Mat4& transform, uint32_t flags)
{
    // With no bar laid out, the base class's draw is skipped altogether.
    if (!m_visibleNodes.empty())
        DrawingView::draw(renderer, transform, flags);
}

void DrawingKLine::onDraw(const Mat4& transform, uint32_t flags)
{
    m_director->pushMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
    m_director->loadMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW, transform);
    m_decorations->drawUnderBars(m_shapes);
    // The line and area types add no bars here; setChartType shows or hides the nodes that belong
    // to them.
    if (hasNodes() && !m_visibleNodes.empty()) {
        if (m_chartType == kCandles)
            drawCandles();
        else if (m_chartType == kBars)
            drawBars();
    }
    if (m_tools != nullptr)
        m_tools->drawTools(transform, flags, m_shapes);
    m_decorations->drawOverBars(m_shapes);
    // The flush stays between the push and the pop, so shapes still queued go out while this
    // view's matrix is loaded.
    m_shapes.flush();
    m_director->popMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW);
}

// ---- the bars of a forecast drawing

void DrawingKLine::layoutCandlesX(const std::vector<KLineNode*>& nodes) const
{
    // The position comes from the node's own index, not its place in the list, and is cut to a
    // whole number: index 10 with spacing 8.5 and origin -20.3 gives 64.7, so 64.
    for (KLineNode* node : nodes)
        node->setCandleX(int(float(node->index) * m_barSpacing + m_originX), m_candleHalfWidth);
}

void DrawingKLine::layoutCandlesY(const std::vector<KLineNode*>& nodes) const
{
    for (KLineNode* node : nodes)
        node->setCandleY(m_verticalScale, m_plotBottom, m_visibleLow);
}

void DrawingKLine::updateDrawingToolsGeometry()
{
    if (m_tools == nullptr)
        return;
    // The tools get the same origin, scale and centre price as in a layout pass, but no bar is
    // laid out again.
    m_tools->updateToolsX(m_originX, m_barSpacing);
    m_tools->updateToolsY(m_verticalScale, m_originY, getCenterPrice());
}

// Wide bars as a filled body with its wicks and outline, narrow ones as a
// single high-low line.
void DrawingKLine::drawCandlesOf(const std::vector<KLineNode*>& nodes) const
{
    const float s = Quorvan::UIScale;
    const Color4F& colour = m_forecastColour;
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    // The limit grows with the UI scale: at scale 2 a half-width of 3 is already wide.
    const bool wide = m_candleHalfWidth >= 1.5f * s;
    DrawPrimitives::setLineWidth(wide ? s : float(m_wickWidth));
    for (const KLineNode* node : nodes) {
        const Vec2* p = node->points;
        if (!wide) {
            DrawPrimitives::drawLine(p[KLineNode::WickTop], p[KLineNode::WickBottom]);
            continue;
        }
        const float centre = p[KLineNode::WickTop].x;
        // The two body corners come in either vertical order, so the edges are sorted first. With
        // corners at 40 and 60 the upper wick starts at 60 and the lower one at 40, and neither
        // crosses the body.
        const float top = std::max(p[KLineNode::BodyTopLeft].y, p[KLineNode::BodyBottomRight].y);
        const float bottom = std::min(p[KLineNode::BodyTopLeft].y, p[KLineNode::BodyBottomRight].y);
        // The first four points are the body's corners. The outline comes last so that the fill
        // does not cover it.
        DrawPrimitives::drawSolidPoly(p, 4, colour);
        DrawPrimitives::drawLine(Vec2(centre, top), p[KLineNode::WickTop]);
        DrawPrimitives::drawLine(Vec2(centre, bottom), p[KLineNode::WickBottom]);
        DrawPrimitives::drawPoly(p, 4, true);
    }
}

// The wicks (the rising ones first), then the bodies over them, among the
// view's shapes whatever the number of bars.
void DrawingKLine::drawCandles()
{
    // Narrow candles stay sharp whatever the setting; smoothed lines are
    // blended, and so are the bodies drawn with them.
    const bool smooth = m_antiAliased && m_candleHalfWidth >= 1.5f * Quorvan::UIScale;
    m_shapes.setBlending(smooth);
    m_shapes.setLineSmooth(smooth);
    m_shapes.setLineWidth(float(m_wickWidth));
    m_shapes.addLines(m_risingLines.data(), m_risingLines.size(), m_risingColour);
    m_shapes.addLines(m_fallingLines.data(), m_fallingLines.size(), m_fallingColour);
    // The triangle lists are empty when the half-width is at most one UIScale, which leaves only
    // wicks. Between that and 1.5 times UIScale the bodies are drawn, but without smoothing.
    m_shapes.addTriangles(m_risingTriangles.data(), m_risingTriangles.size(), m_risingColour);
    m_shapes.addTriangles(m_fallingTriangles.data(), m_fallingTriangles.size(), m_fallingColour);
    // Both settings are switched off again because the tools and the upper decorations use the
    // same m_shapes afterwards.
    m_shapes.setLineSmooth(false);
    m_shapes.setBlending(false);
}

// Each bar as an open line: the open tick to the left, the high-low line,
// the close tick to the right; among the view's shapes.
void DrawingKLine::drawBars()
{
    m_shapes.setBlending(m_antiAliased);
    m_shapes.setLineSmooth(m_antiAliased);
    m_shapes.setLineWidth(m_candleHalfWidth * 0.5f * Quorvan::UIScale);
    for (const KLineNode* node : m_visibleNodes) {
        const Vec2* p = node->points;
        const float centre = p[KLineNode::WickTop].x;
        // The path runs over the centre line more than once, so a single polyline is enough. With
        // the open at y 20, the top at 50, the bottom at 10 and the close at 40, it goes 20, 50,
        // 10, 40.
        const Vec2 shape[6] = {Vec2(p[KLineNode::BodyTopLeft].x, p[KLineNode::BodyTopLeft].y),
                               Vec2(centre, p[KLineNode::BodyTopLeft].y),
                               Vec2(centre, p[KLineNode::WickTop].y),
                               Vec2(centre, p[KLineNode::WickBottom].y),
                               Vec2(centre, p[KLineNode::BodyBottomRight].y),
                               Vec2(p[KLineNode::BodyBottomRight].x, p[KLineNode::BodyBottomRight].y)};
        m_shapes.addPolyline(shape, 6, false, node->rising ? m_risingColour : m_fallingColour);
    }
    m_shapes.setLineSmooth(false);
    m_shapes.setBlending(false);
}

/*
 * Adds a pane's top line and the chart's vertical time lines to the shapes being gathered. Line
 * positions and colours come from the K-line view's decorations, the extent from the pane, so both
 * must be up to date before the grid is added.
 */
#include "Classes/UIModule/ChartWindow/Indicator/DrawIndicatorGrid.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorBase.h"
#include "Classes/UIModule/ChartWindow/KLineDecorations.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "engine/core/Ref.h"

#include <algorithm>

using namespace engine;

namespace {

constexpr float kFullAlphaZoom = 32;
constexpr float kLeastAlpha = 0.3f;
constexpr float kMostAlpha = 0.8f;

}  // namespace

DrawIndicatorGrid* DrawIndicatorGrid::create(DrawingKLine* klineView, IndicatorBase* indicator)
{
    auto* grid = new DrawIndicatorGrid(klineView, indicator);
    return autoreleasedIf(grid, grid->init());
}

// Keeps plain pointers, so the view and the pane must stay alive while the grid is drawn.
DrawIndicatorGrid::DrawIndicatorGrid(DrawingKLine* klineView, IndicatorBase* indicator)
    : m_klineView(klineView), m_indicator(indicator)
{
}

void DrawIndicatorGrid::addTo(ShapeGathering& shapes) const
{
    // Without a view, or with its grid switched off, nothing is added and the shape settings stay
    // untouched.
    if (m_klineView == nullptr || !m_klineView->getDecorations().isGridShown())
        return;
    const KLineDecorations& view = m_klineView->getDecorations();
    const Size& size = m_indicator->getContentSize();
    shapes.setLineWidth(1 * Quorvan::UIScale);
    shapes.setLineSmooth(false);
    shapes.setBlending(true);
    // The top line, then the time lines.
    shapes.addLine(Vec2(0, size.height - 1), Vec2(size.width, size.height - 1), view.getMajorGridColor());
    // With ChartScale 1, zoom 16 gives 0.5, zoom 4 is raised to 0.3 and zoom 32 is cut to 0.8. The
    // factor scales each time line's own alpha; the top line is not faded.
    const float fade =
        std::clamp(m_klineView->getZoom() / (kFullAlphaZoom * Quorvan::ChartScale), kLeastAlpha, kMostAlpha);
    const float bottom = m_indicator->getBottomMargin();
    for (const KLineDecorations::GridLineRecord& line : view.getVerticalLines())
        shapes.addLine(Vec2(line.position, bottom), Vec2(line.position, size.height - 3),
                       Color4F(line.color.r, line.color.g, line.color.b, line.color.a * fade));
    shapes.setBlending(false);
}

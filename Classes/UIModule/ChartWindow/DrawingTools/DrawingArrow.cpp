/*
 * Draws a two-point segment with an arrow head. refreshGeometry works out the two head ends from
 * the point positions and stores them, and draw strokes the shaft and joins each stored end to
 * point 1.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingArrow.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

DrawingArrow::DrawingArrow() : DrawingLine(DRAW_ARROW, 2)
{
    setHandleAllowed(true);
}

void DrawingArrow::refreshGeometry(bool xChanged)
{
    DrawingLine::refreshGeometry(xChanged);
    // With one point placed there is no direction to build a head from.
    if (m_points.size() != 2)
        return;
    const auto heads = DrawingFigures::arrowHeads(m_points[0].position, m_points[1].position, kHeadLength);
    m_headEnds[0] = heads[0];
    m_headEnds[1] = heads[1];
}

void DrawingArrow::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    beginDraw();
    drawLine(m_points[0].position, m_points[1].position);
    for (const Vec2& end : m_headEnds)
        drawLine(end, m_points[1].position);
    endDraw();
}

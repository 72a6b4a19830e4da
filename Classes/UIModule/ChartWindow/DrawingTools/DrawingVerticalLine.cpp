/*
 * Draws a vertical line at the x of its single point and picks it by horizontal distance.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingVerticalLine.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

DrawingVerticalLine::DrawingVerticalLine() : DrawingSinglePoint(DRAW_VERTICAL_LINE) {}

void DrawingVerticalLine::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 1)
        return;
    const float x = m_points[0].position.x;
    drawLine(Vec2(x, 0), Vec2(x, kTop));
}

bool DrawingVerticalLine::pickAt(const Vec2& point)
{
    return pickAlong(point, true);
}

void DrawingVerticalLine::moveToPointer(const Vec2& point)
{
    // The point keeps its time, so this move changes only its price and the line stays at its bar.
    setPoint(0, m_points[0].time, getView()->yToPrice(point.y));
}

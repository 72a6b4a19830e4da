/*
 * Draws a level at its single point's height from x 0 to the view's right edge. When the pointer
 * moves it, only the point's time follows.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHorizontalLine.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

DrawingHorizontalLine::DrawingHorizontalLine() : DrawingSinglePoint(DRAW_HORIZONTAL_LINE) {}

float DrawingHorizontalLine::getEndX() const
{
    // Both sides must be above 0: a size of 0 x 600 still gives 9999.
    return m_viewSize.width > 0 && m_viewSize.height > 0 ? m_viewSize.width : kFarEnd;
}

void DrawingHorizontalLine::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 1)
        return;
    const float y = m_points[0].position.y;
    drawLine(Vec2(0, y), Vec2(getEndX(), y));
}

bool DrawingHorizontalLine::pickAt(const Vec2& point)
{
    return pickAlong(point, false);
}

void DrawingHorizontalLine::moveToPointer(const Vec2& point)
{
    uint32_t time = 0;
    // The old price is written back, and an x without a time changes nothing.
    if (timeAtX(getView(), point.x, getView()->getMinutesPerBar(), &time))
        setPoint(0, time, m_points[0].price);
}

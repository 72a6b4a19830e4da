/*
 * Draws and hit-tests a ray whose end is computed once per refresh. refreshGeometry stores
 * m_farEnd, and both draw and hitTest read it, so the line that is seen and the line that can be
 * picked stay the same.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRay.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

DrawingRay::DrawingRay() : DrawingLine(DRAW_RAY, 2)
{
    setHandleAllowed(true);
}

void DrawingRay::refreshGeometry(bool xChanged)
{
    // The base goes first. From points (0, 0) and (3, 4) the direction is (0.6, 0.8), which puts
    // the far end near (59999, 79999).
    DrawingLine::refreshGeometry(xChanged);
    if (m_points.size() != 2)
        return;
    // Two equal points give no direction: the ray ends where it starts.
    m_farEnd = m_points[0].position + (m_points[1].position - m_points[0].position).getNormalized() * kReach;
}

void DrawingRay::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    beginDraw();
    drawLine(m_points[0].position, m_farEnd);
    endDraw();
}

bool DrawingRay::hitTest(const Vec2& point) const
{
    return m_points.size() == 2 &&
           DrawingGeometry::hitsSegment(point, m_points[0].position, m_farEnd, kPickReach * Quorvan::UIScale);
}

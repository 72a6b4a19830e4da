/*
 * Keeps a two-point rectangle's corners, fills and outlines it, and tests the pointer against it.
 * refreshGeometry stores the corners that hitTest and the outline use, so it must run after a
 * point moves. The whole area can be picked, not just the edges.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRect.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

using namespace engine;

DrawingRect::DrawingRect() : DrawingRect(DRAW_RECT) {}

DrawingRect::DrawingRect(int type) : DrawingLine(type, 2)
{
    setHandleAllowed(true);
}

// Only the price is replaced; the time stays as passed.
void DrawingRect::snapSecondPoint(uint32_t* time, float* price) const
{
    *price = priceAt45Degrees(*time, *price);
}

void DrawingRect::refreshGeometry(bool xChanged)
{
    DrawingLine::refreshGeometry(xChanged);
    if (m_points.size() != 2)
        return;
    m_corners = DrawingFigures::rectangleCorners(m_points[0].position, m_points[1].position);
}

bool DrawingRect::hitTest(const Vec2& point) const
{
    return m_points.size() == 2 && DrawingGeometry::pointInPolygon(m_corners.data(), int(m_corners.size()), point);
}

// Reads both points unchecked, so the caller makes sure of them. DRAW_RECT gets the fixed yellow;
// a subclass with another type gets its own colour at the yellow's alpha.
void DrawingRect::fill() const
{
    const Color4F& colour = getColor();
    const bool outlined = getType() == DRAW_RECT;
    beginFill();
    fillRect(m_points[0].position, m_points[1].position,
             outlined ? DrawingFigures::kYellowFill : Color4F(colour.r, colour.g, colour.b, DrawingFigures::kYellowFill.a));
    endFill();
}

void DrawingRect::draw(const Mat4& /*transform*/)
{
    if (m_points.size() != 2)
        return;
    // The fill goes first so that it does not cover the outline.
    fill();
    drawPolyline(m_corners.data(), int(m_corners.size()), true);
}

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingArrow.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <cmath>

using namespace engine;

namespace {

// The tip turned about the tail by these angles gives the strokes' directions.
constexpr float kHeadTurns[] = {2, -2};

Vec2 rotated(const Vec2& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

}  // namespace

DrawingArrow::DrawingArrow() : DrawingLine(DRAW_ARROW, 2)
{
    setHandleAllowed(true);
}

void DrawingArrow::refreshGeometry(bool xChanged)
{
    DrawingLine::refreshGeometry(xChanged);
    if (m_points.size() != 2)
        return;
    const Vec2& tail = m_points[0].position;
    const Vec2& tip = m_points[1].position;
    for (int i = 0; i < 2; ++i) {
        const Vec2 turned = rotated(tip - tail, kHeadTurns[i]) + tail;
        m_headEnds[i] = tip + (turned - tip).getNormalized() * kHeadLength;
    }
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

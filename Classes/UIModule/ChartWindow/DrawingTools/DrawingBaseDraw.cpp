#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/LineDrawing.h"
#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

namespace {

constexpr unsigned int kFilledCircleSegments = 50;

}  // namespace

void DrawingBase::beginDraw()
{
    beginLineDrawing();
}

void DrawingBase::endDraw()
{
    endLineDrawing();
}

void DrawingBase::applyStrokeStyle() const
{
    DrawPrimitives::setDrawColor4F(m_colour.r, m_colour.g, m_colour.b, m_colour.a);
    DrawPrimitives::setLineWidth(m_lineWidth * Quorvan::UIScale);
}

void DrawingBase::drawLine(const Vec2& a, const Vec2& b) const
{
    applyStrokeStyle();
    DrawPrimitives::drawLine(a, b);
}

void DrawingBase::drawPolyline(const Vec2* points, int count, bool closed) const
{
    if (points == nullptr || count < 2)
        return;
    applyStrokeStyle();
    DrawPrimitives::drawPoly(points, unsigned(count), closed);
}

void DrawingBase::drawLines(const Vec2* points, int count) const
{
    if (points == nullptr || count < 2)
        return;
    applyStrokeStyle();
    DrawPrimitives::drawLines(points, unsigned(count));
}

void DrawingBase::drawCircleOutline(const Vec2& centre, float radius, float angle, int segments, bool lineToCentre,
                                    float scaleX, float scaleY) const
{
    if (segments <= 0)
        return;
    applyStrokeStyle();
    DrawPrimitives::drawCircle(centre, radius, angle, unsigned(segments), lineToCentre, scaleX, scaleY);
}

void DrawingBase::fillTriangles(const Vec2* points, int count, const Color4F& colour)
{
    if (points != nullptr && count >= 3)
        DrawPrimitives::drawTriangles(points, unsigned(count), colour);
}

void DrawingBase::fillPolygon(const Vec2* points, int count, const Color4F& colour)
{
    if (points != nullptr && count >= 3)
        DrawPrimitives::drawSolidPoly(points, unsigned(count), colour);
}

void DrawingBase::fillRect(const Vec2& a, const Vec2& b, const Color4F& colour)
{
    DrawPrimitives::drawSolidRect(a, b, colour);
}

void DrawingBase::fillCircle(const Vec2& centre, float radius, const Color4F& colour)
{
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    DrawPrimitives::drawSolidCircle(centre, radius, 0, kFilledCircleSegments, 1, 1);
}

void DrawingBase::beginFill()
{
    DrawPrimitives::setAlphaBlending(true);
}

void DrawingBase::endFill()
{
    DrawPrimitives::setAlphaBlending(false);
}

void DrawingBase::strokeLine(const Vec2& a, const Vec2& b, const Color4F& colour, float width)
{
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    DrawPrimitives::setLineWidth(width);
    DrawPrimitives::drawLine(a, b);
}

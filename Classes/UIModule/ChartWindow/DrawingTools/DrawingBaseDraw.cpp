/*
 * Routes the drawing tools' lines, fills and GL state changes into a ShapeGathering. During a
 * GatheredPass this is the view's gathering, which holds them until it is flushed; otherwise it is
 * one shared gathering, flushed at the end of each helper. The pass under way is a file-wide
 * pointer that the pass object sets and restores. Tools bracket their shapes with beginDraw and
 * endDraw, or with beginFill and endFill for fills alone.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingBase.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"
#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

namespace {

constexpr unsigned int kFilledCircleSegments = 50;

// The gathering of the pass under way, if any; outside a pass each shape
// and state goes through the immediate one and is drawn at once.
ShapeGathering* s_pass = nullptr;

ShapeGathering& immediate()
{
    // Created on the first call and shared by all tools that draw outside a pass.
    static ShapeGathering gathering;
    return gathering;
}

ShapeGathering& shapes()
{
    return s_pass != nullptr ? *s_pass : immediate();
}

// The helpers that add a shape or a state end with this, so outside a pass it takes effect before
// they return.
void drawnUnlessGathered()
{
    if (s_pass == nullptr)
        immediate().flush();
}

}  // namespace

DrawingBase::GatheredPass::GatheredPass(ShapeGathering& shapes) : m_outer(s_pass)
{
    // What the outer pass has gathered is drawn first, so it stays beneath the inner pass's
    // shapes. A nested pass on the same gathering just goes on adding.
    if (m_outer != nullptr && m_outer != &shapes)
        m_outer->flush();
    s_pass = &shapes;
}

DrawingBase::GatheredPass::~GatheredPass()
{
    // Nothing is flushed here: drawing the shapes is left to their owner. Nested passes must end
    // in reverse order of their start.
    s_pass = m_outer;
}

void DrawingBase::drawDirectly()
{
    shapes().flush();
}

void DrawingBase::beginDraw()
{
    ShapeGathering& gathering = shapes();
    gathering.setBlending(true);
    gathering.setPointSmooth(true);
    gathering.setLineSmooth(true);
    drawnUnlessGathered();
}

void DrawingBase::endDraw()
{
    ShapeGathering& gathering = shapes();
    gathering.setPointSmooth(false);
    gathering.setLineSmooth(false);
    gathering.setBlending(false);
    drawnUnlessGathered();
}

void DrawingBase::beginFill()
{
    shapes().setBlending(true);
    drawnUnlessGathered();
}

void DrawingBase::endFill()
{
    shapes().setBlending(false);
    drawnUnlessGathered();
}

float DrawingBase::strokeWidth() const
{
    // A width of 2.0 at a UI scale of 1.5 gives a GL width of 3.
    return m_lineWidth * Quorvan::UIScale;
}

void DrawingBase::drawLine(const Vec2& a, const Vec2& b) const
{
    strokeLine(a, b, m_colour, strokeWidth());
}

void DrawingBase::drawPolyline(const Vec2* points, int count, bool closed) const
{
    strokePolyline(points, count, closed, m_colour, strokeWidth());
}

void DrawingBase::drawLines(const Vec2* points, int count) const
{
    if (points == nullptr || count < 2)
        return;
    ShapeGathering& gathering = shapes();
    gathering.setLineWidth(strokeWidth());
    gathering.addLines(points, size_t(count), m_colour);
    drawnUnlessGathered();
}

void DrawingBase::drawCircleOutline(const Vec2& centre, float radius, float angle, int segments, bool lineToCentre,
                                    float scaleX, float scaleY) const
{
    if (segments <= 0)
        return;
    const std::vector<Vec2> points =
        DrawPrimitives::circlePoints(centre, radius, angle, unsigned(segments), scaleX, scaleY);
    // The ring takes segments + 1 points, its end meeting its start, so the polyline stays open;
    // the centre follows as one more point. With 50 segments that is 51 points, or 52 with the
    // line to the centre.
    strokePolyline(points.data(), lineToCentre ? segments + 2 : segments + 1, false, m_colour, strokeWidth());
}

void DrawingBase::fillTriangles(const Vec2* points, int count, const Color4F& colour)
{
    if (points == nullptr || count < 3)
        return;
    shapes().addTriangles(points, size_t(count), colour);
    drawnUnlessGathered();
}

void DrawingBase::fillPolygon(const Vec2* points, int count, const Color4F& colour)
{
    if (points == nullptr || count < 3)
        return;
    // The fan's triangles all share the first point, so the outline should be convex, as the
    // rectangle and circle below are.
    shapes().addFan(points, size_t(count), colour);
    drawnUnlessGathered();
}

void DrawingBase::fillRect(const Vec2& a, const Vec2& b, const Color4F& colour)
{
    // The corners run round the edge: a (0, 0) and b (4, 2) give (0, 0), (4, 0), (4, 2), (0, 2).
    const Vec2 corners[] = {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
    fillPolygon(corners, 4, colour);
}

void DrawingBase::fillCircle(const Vec2& centre, float radius, const Color4F& colour)
{
    const std::vector<Vec2> points = DrawPrimitives::circlePoints(centre, radius, 0, kFilledCircleSegments, 1, 1);
    fillPolygon(points.data(), int(kFilledCircleSegments + 1), colour);
}

void DrawingBase::strokeLine(const Vec2& a, const Vec2& b, const Color4F& colour, float width)
{
    const Vec2 points[] = {a, b};
    ShapeGathering& gathering = shapes();
    gathering.setLineWidth(width);
    gathering.addLines(points, 2, colour);
    drawnUnlessGathered();
}

void DrawingBase::strokePolyline(const Vec2* points, int count, bool closed, const Color4F& colour, float width)
{
    if (points == nullptr || count < 2)
        return;
    ShapeGathering& gathering = shapes();
    gathering.setLineWidth(width);
    gathering.addPolyline(points, size_t(count), closed, colour);
    drawnUnlessGathered();
}

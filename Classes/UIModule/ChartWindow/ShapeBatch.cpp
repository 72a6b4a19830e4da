/*
 * Collects coloured points and hands them to DrawPrimitives in one call. The kind set at
 * construction decides how draw reads them, so it must fit the add methods used. Drawing keeps the
 * points, and clear starts a new pass.
 */
#include "Classes/UIModule/ChartWindow/ShapeBatch.h"

using namespace engine;

void ShapeBatch::push(const Vec2& point, const Color4F& colour)
{
    m_points.push_back({point, colour});
}

void ShapeBatch::add(const Vec2* points, size_t count, const Color4F& colour)
{
    for (size_t i = 0; i < count; ++i)
        push(points[i], colour);
}

void ShapeBatch::addLine(const Vec2& from, const Vec2& to, const Color4F& colour)
{
    push(from, colour);
    push(to, colour);
}

void ShapeBatch::addPolyline(const Vec2* points, size_t count, const Color4F& colour)
{
    // Inner points go in twice because lines are read in pairs: 4 points give 3 segments and 6
    // entries, and fewer than 2 give none.
    for (size_t i = 1; i < count; ++i)
        addLine(points[i - 1], points[i], colour);
}

// As a fan of the four corners, which a filled polygon of them is: the same
// two triangles.
void ShapeBatch::addRect(const Vec2& corner, const Vec2& opposite, const Color4F& colour)
{
    const Vec2 corners[] = {corner, Vec2(opposite.x, corner.y), opposite, Vec2(corner.x, opposite.y)};
    for (int i : {0, 1, 2, 0, 2, 3})
        push(corners[i], colour);
}

void ShapeBatch::draw() const
{
    if (m_points.empty())
        return;
    if (m_kind == kLines)
        DrawPrimitives::drawColoredLines(m_points.data(), unsigned(m_points.size()));
    else
        DrawPrimitives::drawColoredTriangles(m_points.data(), unsigned(m_points.size()));
}

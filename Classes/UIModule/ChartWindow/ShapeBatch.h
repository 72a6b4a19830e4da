#pragma once

#include "engine/renderer/DrawPrimitives.h"

#include <cstddef>
#include <vector>

// Lines or filled triangles of several colours gathered over one draw pass
// of a chart view and drawn in one call: a view draws its grid, its candles
// or an indicator's bars without a call per line or per bar. Shapes drawn
// later cover earlier ones, as single calls in the same order would.
class ShapeBatch {
public:
    enum Kind { kLines, kTriangles };

    explicit ShapeBatch(Kind kind) : m_kind(kind) {}

    void clear() { m_points.clear(); }
    bool empty() const { return m_points.empty(); }
    size_t size() const { return m_points.size(); }
    // Lines: pairs of points; triangles: every three points; in one colour.
    void add(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    void add(const std::vector<engine::Vec2>& points, const engine::Color4F& colour)
    {
        add(points.data(), points.size(), colour);
    }
    void addLine(const engine::Vec2& from, const engine::Vec2& to, const engine::Color4F& colour);
    // The segments of an open line through the points (lines only).
    void addPolyline(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    // The rectangle between two corners, filled (triangles only).
    void addRect(const engine::Vec2& corner, const engine::Vec2& opposite, const engine::Color4F& colour);
    // One draw call with the current line width and blending; none when empty.
    void draw() const;

private:
    void push(const engine::Vec2& point, const engine::Color4F& colour);

    Kind m_kind;
    std::vector<engine::DrawPrimitives::ColoredPoint> m_points;
};

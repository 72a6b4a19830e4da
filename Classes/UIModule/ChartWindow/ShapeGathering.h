#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/DrawPrimitives.h"

#include <cstddef>
#include <vector>

// The lines and filled triangles of a draw pass, each in its own colour,
// drawn at the flush as coloured triangles in as few calls as keep what
// covers what. A line becomes triangles when it is added (engine's
// LineQuads: as wide as the line width set here, sharp or with a soft edge
// as smoothing is set here), so lines and fills are one kind of shape; all
// the shapes of a pass are one call, unless a translucent shape drawn
// without blending (under the view's own blend function) asks for another,
// which a shape joins only where nothing drawn between the two comes near it
// on the screen. A chart view's grid, bars, drawings and price lines, or an
// indicator pane's bars and lines, are gathered into one.
class ShapeGathering {
public:
    // The state of the shapes added from now on. A gathering starts with
    // blending and smoothing off and lines one pixel wide.
    void setBlending(bool on) { m_state.blending = on; }
    void setLineSmooth(bool on) { m_state.lineSmooth = on; }
    void setPointSmooth(bool on) { m_state.pointSmooth = on; }
    // In window pixels.
    void setLineWidth(float width) { m_state.lineWidth = width; }

    // Pairs of points.
    void addLines(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    void addLine(const engine::Vec2& from, const engine::Vec2& to, const engine::Color4F& colour);
    // The segments of a line through the points, closed back to the first.
    void addPolyline(const engine::Vec2* points, size_t count, bool closed, const engine::Color4F& colour);
    // Every three points one triangle.
    void addTriangles(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    // A convex polygon, filled as a fan about its first point.
    void addFan(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    // The rectangle between two corners, filled.
    void addRect(const engine::Vec2& corner, const engine::Vec2& opposite, const engine::Color4F& colour);

    bool empty() const { return m_shapes.empty(); }
    // Draws what was gathered, then sets the GL state last set here (the
    // blending, and the smoothing and width of GL's own lines), which the
    // drawing after the flush finds as if every shape had been drawn at
    // once.
    void flush();

private:
    struct State {
        bool blending = false;
        bool lineSmooth = false;
        bool pointSmooth = false;
        float lineWidth = 1;
    };
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& other, float margin) const;
    };
    static Box boxOf(const engine::Vec2* points, size_t count);
    struct Shape {
        bool blending;
        // Drawn the same with blending on or off: opaque and sharp.
        bool anyBlending;
        size_t first;
        size_t count;
        Box box;
    };
    struct Run;

    // Whether any pixel of one shape can lie within margin points of the
    // other's: their triangles taken one by one, so that shapes whose boxes
    // meet but whose triangles stay apart do not.
    bool comesNear(const Shape& a, const Shape& b, float margin) const;
    // A shape of triangles already in m_points from first on.
    void addShape(size_t first, bool soft, const engine::Color4F& colour);
    static bool joins(const Run& run, const Shape& shape);
    std::vector<Run> gather(float margin) const;

    State m_state;
    std::vector<Shape> m_shapes;
    std::vector<engine::DrawPrimitives::ColoredPoint> m_points;
    // The points' positions alone, for telling which shapes come near.
    std::vector<engine::Vec2> m_positions;
};

#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/DrawPrimitives.h"

#include <cstddef>
#include <limits>
#include <vector>

// The lines and filled triangles of a draw pass, each in its own colour and
// under the GL state it was drawn with (blending, line smoothing, line
// width), drawn at the flush in as few calls as keep what covers what: a
// shape joins an earlier call whose state it can be drawn with only when
// nothing drawn between the two comes near it on the screen. The drawing
// tools of a view draw through one, so that ten drawings are a few calls.
class ShapeGathering {
public:
    // The state of the shapes added from now on. A gathering starts with
    // blending and smoothing off, as every chart view's pass leaves them,
    // and the line width GL has (not set by the flush until set here).
    void setBlending(bool on) { m_state.blending = on; }
    void setLineSmooth(bool on) { m_state.lineSmooth = on; }
    void setPointSmooth(bool on) { m_state.pointSmooth = on; }
    void setLineWidth(float width) { m_state.lineWidth = width; }

    // Pairs of points.
    void addLines(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    // The segments of a line through the points, closed back to the first.
    void addPolyline(const engine::Vec2* points, size_t count, bool closed, const engine::Color4F& colour);
    // Every three points one triangle.
    void addTriangles(const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    // A convex polygon, filled as a fan about its first point.
    void addFan(const engine::Vec2* points, size_t count, const engine::Color4F& colour);

    bool empty() const { return m_shapes.empty(); }
    // Draws what was gathered, then sets the GL state last set here, which
    // the drawing after the flush finds as if every shape had been drawn
    // at once.
    void flush();

private:
    struct State {
        bool blending = false;
        bool lineSmooth = false;
        bool pointSmooth = false;
        float lineWidth = std::numeric_limits<float>::quiet_NaN();
    };
    struct Box {
        float x0, y0, x1, y1;
        bool meets(const Box& other, float margin) const;
    };
    static Box boxOf(const engine::Vec2* points, size_t count);
    struct Shape {
        bool lines;
        State state;
        // Drawn the same with blending on or off: opaque and sharp.
        bool anyBlending;
        size_t first;
        size_t count;
        Box box;
    };
    struct Run;

    // Whether any pixel of one shape can lie within margin points of the
    // other's: their lines and triangles taken one by one, so that shapes
    // whose boxes meet but whose lines and triangles stay apart do not.
    bool comesNear(const Shape& a, const Shape& b, float margin) const;
    void add(bool lines, const engine::Vec2* points, size_t count, const engine::Color4F& colour);
    void push(const engine::Vec2& point, const engine::Color4F& colour);
    static bool joins(const Run& run, const Shape& shape);
    // How far in the pass's points a shape's pixels can reach past its
    // points: a line's half width and its smoothing, in pixels.
    float reach(const Shape& shape, float pointsPerPixel) const;
    std::vector<Run> gather(float pointsPerPixel) const;

    State m_state;
    std::vector<Shape> m_shapes;
    std::vector<engine::DrawPrimitives::ColoredPoint> m_points;
    // The points' positions alone, for telling which shapes come near.
    std::vector<engine::Vec2> m_positions;
};

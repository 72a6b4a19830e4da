#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Mat4.h"
#include "engine/core/Vec2.h"
#include "engine/renderer/PixelBox.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class FrameRecord;

// Lines, points and filled shapes in one colour, drawn at once on the
// current context with the current view's model-view matrix: call them from
// a custom command's callback. Each call is one draw call, counted in the
// current view's renderer.
namespace DrawPrimitives {

// A point of the shapes whose parts each take a colour of their own.
struct ColoredPoint {
    Vec2 point;
    Color4F color;
};

void drawPoint(const Vec2& point);
void drawLine(const Vec2& origin, const Vec2& destination);
// A dashed line: the 16 bits of the pattern, lowest first and each repeated
// for factor units of the line's length, say where it is drawn; the pattern
// starts again at the origin.
void drawStippledLine(const Vec2& origin, const Vec2& destination, int factor, uint16_t pattern);
// Pairs of points.
void drawLines(const Vec2* points, unsigned int numberOfPoints);
// The outline of the rectangle between two corners.
void drawRect(const Vec2& origin, const Vec2& destination);
void drawPoly(const Vec2* points, unsigned int numberOfPoints, bool closePolygon);
// The filled shapes take their own colour; the draw colour stays.
void drawSolidPoly(const Vec2* points, unsigned int numberOfPoints, const Color4F& color);
void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& color);
// Every three points are one triangle.
void drawTriangles(const Vec2* points, unsigned int numberOfPoints, const Color4F& color);
// Many triangles of several colours in one draw call, every three points
// one triangle, each vertex in its own colour (lines among them as
// LineQuads makes them). Later triangles are drawn over earlier ones, as
// separate calls in that order would draw them.
void drawColoredTriangles(const ColoredPoint* points, unsigned int numberOfPoints);
// Angles in radians; the segments run around from the angle.
void drawCircle(const Vec2& center, float radius, float angle, unsigned int segments, bool drawLineToCenter,
                float scaleX, float scaleY);
// The points drawCircle and drawSolidCircle draw through: around the
// ellipse from the angle, the first repeated at the end, then the centre.
std::vector<Vec2> circlePoints(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                               float scaleY);
void drawSolidCircle(const Vec2& center, float radius, float angle, unsigned int segments, float scaleX,
                     float scaleY);
void drawQuadBezier(const Vec2& origin, const Vec2& control, const Vec2& destination, unsigned int segments);

void setDrawColor4F(float r, float g, float b, float a);
// In points: scaled by the content scale factor.
void setPointSize(float pointSize);

// The width of the lines drawn from now on, in pixels.
void setLineWidth(float width);
// Smooth (antialiased) lines and points, which need alpha blending.
void setLineSmooth(bool on);
void setPointSmooth(bool on);
// On: blending by the source's alpha; off: the current view's default blend
// function again.
void setAlphaBlending(bool on);

// Lets go of the program; the next drawing takes it up again.
void free();

// The calls a Recording kept, to be drawn again as they were made without
// running the code that made them: a view whose shapes take work to make
// makes them once a frame, however many boxes of the window the frame draws
// again.
class CallList {
public:
    void clear();
    bool empty() const { return m_calls.empty(); }
    // Makes the calls again in their order, each shape with the model-view
    // it was made with; with a box, only the shapes that can touch its
    // pixels (every state setting still runs).
    void draw(const PixelBox* within = nullptr) const;

    // For the drawing calls themselves.
    void addShape(unsigned int mode, const void* points, size_t size, unsigned int count, const Color4F& color,
                  float pointSize, bool colored, const Mat4& modelView, const PixelBox& area);
    void addState(uint8_t kind, float value);

private:
    struct Call {
        // A state set (kind above 0) or a shape.
        uint8_t state = 0;
        float value = 0;
        unsigned int mode = 0;
        bool colored = false;
        size_t pointsAt = 0;
        unsigned int count = 0;
        Color4F color;
        float pointSize = 1;
        Mat4 modelView;
        // The window pixels the shape can touch.
        PixelBox area;
    };
    std::vector<Call> m_calls;
    std::vector<unsigned char> m_points;
};

// While one lives, the calls above write what they would draw and the state
// they would set into the record instead of drawing, and into the list when
// one is given: a custom command's describer runs its drawing code under
// one, so that a frame whose primitives did not change is not drawn again.
class Recording {
public:
    explicit Recording(FrameRecord& record, CallList* calls = nullptr);
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

private:
    FrameRecord* m_previous;
    CallList* m_previousCalls;
};
// Whether a Recording lives: drawing code that also talks to GL itself
// leaves GL alone meanwhile.
bool isRecording();

}  // namespace DrawPrimitives

}  // namespace engine

#include "Classes/UIModule/ChartWindow/ShapeGathering.h"

#include "engine/core/CurrentGLView.h"
#include "engine/core/DirectorServices.h"
#include "engine/core/Mat4.h"
#include "engine/scene/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

constexpr float kUnknown = std::numeric_limits<float>::infinity();
// Pixels past its points that a shape may colour besides a line's half
// width: the rounding of its edges and a smoothed line's soft fringe.
constexpr float kSlackPixels = 2;

// Points of the pass per window pixel along the finer of the two axes;
// infinite when the window or its matrices do not say.
float pointsPerPixel()
{
    GLView* view = getCurrentGLView();
    const DirectorServices* director = getDirectorServices();
    if (view == nullptr || director == nullptr)
        return kUnknown;
    const Viewport& viewport = Camera::getDefaultViewport(view);
    if (viewport.width <= 1 || viewport.height <= 1)
        return kUnknown;
    Mat4 transform;
    Mat4::multiply(director->getMatrixForView(view, MatrixStackType::MATRIX_STACK_PROJECTION),
                   director->getMatrixForView(view, MatrixStackType::MATRIX_STACK_MODELVIEW), &transform);
    const float* m = transform.m;
    // The pass is flat: w at its origin holds across it.
    const float w = m[15];
    const float halfWidth = viewport.width / 2;
    const float halfHeight = viewport.height / 2;
    const float alongX = std::hypot(m[0] * halfWidth, m[1] * halfHeight) / std::fabs(w);
    const float alongY = std::hypot(m[4] * halfWidth, m[5] * halfHeight) / std::fabs(w);
    const float finer = std::min(alongX, alongY);
    if (!std::isfinite(finer) || finer <= 0 || m[3] != 0 || m[7] != 0)
        return kUnknown;
    return 1 / finer;
}

float cross(const Vec2& o, const Vec2& a, const Vec2& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

float distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b)
{
    const Vec2 ab = b - a;
    const float length = ab.x * ab.x + ab.y * ab.y;
    const float t = length > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f) : 0;
    return p.distance(a + ab * t);
}

bool segmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    const float abc = cross(a, b, c);
    const float abd = cross(a, b, d);
    const float cda = cross(c, d, a);
    const float cdb = cross(c, d, b);
    return ((abc > 0 && abd < 0) || (abc < 0 && abd > 0)) && ((cda > 0 && cdb < 0) || (cda < 0 && cdb > 0));
}

float segmentDistance(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d)
{
    if (segmentsCross(a, b, c, d))
        return 0;
    return std::min(std::min(distanceToSegment(a, c, d), distanceToSegment(b, c, d)),
                    std::min(distanceToSegment(c, a, b), distanceToSegment(d, a, b)));
}

// Inside or on the edge of a triangle of either winding; never inside a
// triangle without area (its edges answer for it).
bool insideTriangle(const Vec2& p, const Vec2* t)
{
    const float d0 = cross(t[0], t[1], p);
    const float d1 = cross(t[1], t[2], p);
    const float d2 = cross(t[2], t[0], p);
    const bool negative = d0 < 0 || d1 < 0 || d2 < 0;
    const bool positive = d0 > 0 || d1 > 0 || d2 > 0;
    return !(negative && positive) && cross(t[0], t[1], t[2]) != 0;
}

// A line (two points) or a triangle (three) within margin of another.
bool primitivesNear(const Vec2* a, size_t aCount, const Vec2* b, size_t bCount, float margin)
{
    for (size_t i = 0; i < aCount; ++i)
        if (bCount == 3 && insideTriangle(a[i], b))
            return true;
    for (size_t i = 0; i < bCount; ++i)
        if (aCount == 3 && insideTriangle(b[i], a))
            return true;
    const size_t aEdges = aCount == 2 ? 1 : 3;
    const size_t bEdges = bCount == 2 ? 1 : 3;
    for (size_t i = 0; i < aEdges; ++i)
        for (size_t j = 0; j < bEdges; ++j)
            if (segmentDistance(a[i], a[(i + 1) % aCount], b[j], b[(j + 1) % bCount]) <= margin)
                return true;
    return false;
}

}  // namespace

struct ShapeGathering::Run {
    bool lines;
    // -1 while every shape of the run draws the same either way.
    int blending;
    bool lineSmooth;
    float lineWidth;
    std::vector<size_t> shapes;
};

bool ShapeGathering::Box::meets(const Box& other, float margin) const
{
    return x0 - margin <= other.x1 && other.x0 <= x1 + margin && y0 - margin <= other.y1 &&
           other.y0 <= y1 + margin;
}

ShapeGathering::Box ShapeGathering::boxOf(const Vec2* points, size_t count)
{
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (size_t i = 1; i < count; ++i)
        box = {std::min(box.x0, points[i].x), std::min(box.y0, points[i].y), std::max(box.x1, points[i].x),
               std::max(box.y1, points[i].y)};
    return box;
}

void ShapeGathering::push(const Vec2& point, const Color4F& colour)
{
    m_points.push_back({point, colour});
    m_positions.push_back(point);
    Box& box = m_shapes.back().box;
    box = {std::min(box.x0, point.x), std::min(box.y0, point.y), std::max(box.x1, point.x),
           std::max(box.y1, point.y)};
}

void ShapeGathering::add(bool lines, const Vec2* points, size_t count, const Color4F& colour)
{
    const size_t whole = lines ? count / 2 * 2 : count / 3 * 3;
    // Blended in, a shape without any opacity leaves every pixel as it was.
    if (points == nullptr || whole == 0 || (m_state.blending && colour.a <= 0))
        return;
    const bool opaque = colour.a >= 1;
    const float far = std::numeric_limits<float>::max();
    m_shapes.push_back({lines, m_state, opaque && !(lines && m_state.lineSmooth), m_points.size(), whole,
                        {far, far, -far, -far}});
    for (size_t i = 0; i < whole; ++i)
        push(points[i], colour);
}

void ShapeGathering::addLines(const Vec2* points, size_t count, const Color4F& colour)
{
    add(true, points, count, colour);
}

void ShapeGathering::addPolyline(const Vec2* points, size_t count, bool closed, const Color4F& colour)
{
    if (points == nullptr || count < 2)
        return;
    std::vector<Vec2> segments;
    segments.reserve(2 * count);
    for (size_t i = 1; i < count; ++i)
        segments.insert(segments.end(), {points[i - 1], points[i]});
    if (closed)
        segments.insert(segments.end(), {points[count - 1], points[0]});
    add(true, segments.data(), segments.size(), colour);
}

void ShapeGathering::addTriangles(const Vec2* points, size_t count, const Color4F& colour)
{
    add(false, points, count, colour);
}

// The fan's triangles as GL makes them: the first point, each next pair.
void ShapeGathering::addFan(const Vec2* points, size_t count, const Color4F& colour)
{
    if (points == nullptr || count < 3)
        return;
    std::vector<Vec2> triangles;
    triangles.reserve(3 * (count - 2));
    for (size_t i = 1; i + 1 < count; ++i)
        triangles.insert(triangles.end(), {points[0], points[i], points[i + 1]});
    add(false, triangles.data(), triangles.size(), colour);
}

bool ShapeGathering::joins(const Run& run, const Shape& shape)
{
    if (run.lines != shape.lines)
        return false;
    if (!shape.anyBlending && run.blending >= 0 && run.blending != int(shape.state.blending))
        return false;
    const float width = shape.state.lineWidth;
    const bool sameWidth = run.lineWidth == width || (std::isnan(run.lineWidth) && std::isnan(width));
    return !shape.lines || (run.lineSmooth == shape.state.lineSmooth && sameWidth);
}

bool ShapeGathering::comesNear(const Shape& a, const Shape& b, float margin) const
{
    if (!a.box.meets(b.box, margin))
        return false;
    // Unknown reach: the boxes are all that can be told.
    if (std::isinf(margin))
        return true;
    const size_t aStep = a.lines ? 2 : 3;
    const size_t bStep = b.lines ? 2 : 3;
    const Vec2* aPoints = &m_positions[a.first];
    const Vec2* bPoints = &m_positions[b.first];
    for (size_t i = 0; i < a.count; i += aStep) {
        const Box aBox = boxOf(aPoints + i, aStep);
        if (!aBox.meets(b.box, margin))
            continue;
        for (size_t j = 0; j < b.count; j += bStep)
            if (aBox.meets(boxOf(bPoints + j, bStep), margin) &&
                primitivesNear(aPoints + i, aStep, bPoints + j, bStep, margin))
                return true;
    }
    return false;
}

float ShapeGathering::reach(const Shape& shape, float pointsPerPixel) const
{
    if (std::isinf(pointsPerPixel))
        return kUnknown;
    const float width = std::isnan(shape.state.lineWidth) ? kUnknown : shape.state.lineWidth;
    return (kSlackPixels + (shape.lines ? width / 2 : 0)) * pointsPerPixel;
}

// Each shape goes into the latest run it can join that no shape of a later
// run comes near: drawn there, it covers and is covered by what it was
// before. Otherwise it starts a run of its own at the end.
std::vector<ShapeGathering::Run> ShapeGathering::gather(float pointsPerPixel) const
{
    std::vector<Run> runs;
    for (size_t index = 0; index < m_shapes.size(); ++index) {
        const Shape& shape = m_shapes[index];
        const float shapeReach = reach(shape, pointsPerPixel);
        Run* target = nullptr;
        for (size_t r = runs.size(); r-- > 0 && target == nullptr;) {
            if (joins(runs[r], shape)) {
                target = &runs[r];
                break;
            }
            const bool near = std::any_of(runs[r].shapes.begin(), runs[r].shapes.end(), [&](size_t other) {
                const Shape& drawn = m_shapes[other];
                return comesNear(drawn, shape, shapeReach + reach(drawn, pointsPerPixel));
            });
            if (near)
                break;
        }
        if (target == nullptr) {
            runs.push_back({shape.lines, -1, shape.state.lineSmooth, shape.state.lineWidth, {}});
            target = &runs.back();
        }
        if (!shape.anyBlending)
            target->blending = int(shape.state.blending);
        target->shapes.push_back(index);
    }
    return runs;
}

void ShapeGathering::flush()
{
    const std::vector<Run> runs = gather(pointsPerPixel());
    std::vector<DrawPrimitives::ColoredPoint> points;
    for (const Run& run : runs) {
        points.clear();
        for (size_t index : run.shapes) {
            const Shape& shape = m_shapes[index];
            points.insert(points.end(), m_points.begin() + long(shape.first),
                          m_points.begin() + long(shape.first + shape.count));
        }
        // GL's state before the flush is not known here: each run sets its
        // own, blending off for a run that draws the same either way.
        DrawPrimitives::setAlphaBlending(run.blending == 1);
        if (run.lines) {
            DrawPrimitives::setLineSmooth(run.lineSmooth);
            if (!std::isnan(run.lineWidth))
                DrawPrimitives::setLineWidth(run.lineWidth);
            DrawPrimitives::drawColoredLines(points.data(), unsigned(points.size()));
        } else {
            DrawPrimitives::drawColoredTriangles(points.data(), unsigned(points.size()));
        }
    }
    m_shapes.clear();
    m_points.clear();
    m_positions.clear();
    DrawPrimitives::setAlphaBlending(m_state.blending);
    DrawPrimitives::setLineSmooth(m_state.lineSmooth);
    DrawPrimitives::setPointSmooth(m_state.pointSmooth);
    if (!std::isnan(m_state.lineWidth))
        DrawPrimitives::setLineWidth(m_state.lineWidth);
}

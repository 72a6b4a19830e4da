#include "Classes/UIModule/ChartWindow/ShapeGathering.h"

#include "engine/renderer/LineQuads.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Pixels past its triangles that a shape may colour: the rounding of
// their edges.
constexpr float kSlackPixels = 2;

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

// A triangle within margin of another.
bool trianglesNear(const Vec2* a, const Vec2* b, float margin)
{
    for (int i = 0; i < 3; ++i)
        if (insideTriangle(a[i], b) || insideTriangle(b[i], a))
            return true;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (segmentDistance(a[i], a[(i + 1) % 3], b[j], b[(j + 1) % 3]) <= margin)
                return true;
    return false;
}

}  // namespace

struct ShapeGathering::Run {
    // -1 while every shape of the run draws the same either way.
    int blending;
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

// A soft-edged line fades through its vertices' opacity, which only
// blending shows; an opaque sharp shape is the same pixels either way.
void ShapeGathering::addShape(size_t first, bool soft, const Color4F& colour)
{
    if (m_points.size() == first)
        return;
    const bool blending = m_state.blending || soft;
    const size_t count = m_points.size() - first;
    for (size_t i = first; i < m_points.size(); ++i)
        m_positions.push_back(m_points[i].point);
    m_shapes.push_back({blending, colour.a >= 1 && !soft, first, count, boxOf(&m_positions[first], count)});
}

void ShapeGathering::addLines(const Vec2* points, size_t count, const Color4F& colour)
{
    // Blended in, a shape without any opacity leaves every pixel as it was.
    if (points == nullptr || count < 2 || (m_state.blending && colour.a <= 0))
        return;
    const size_t first = m_points.size();
    const LineQuads quads(m_state.lineWidth, m_state.lineSmooth);
    for (size_t i = 0; i + 1 < count; i += 2)
        quads.append(points[i], points[i + 1], colour, m_points);
    addShape(first, m_state.lineSmooth, colour);
}

void ShapeGathering::addLine(const Vec2& from, const Vec2& to, const Color4F& colour)
{
    const Vec2 points[] = {from, to};
    addLines(points, 2, colour);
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
    addLines(segments.data(), segments.size(), colour);
}

void ShapeGathering::addTriangles(const Vec2* points, size_t count, const Color4F& colour)
{
    const size_t whole = count / 3 * 3;
    if (points == nullptr || whole == 0 || (m_state.blending && colour.a <= 0))
        return;
    const size_t first = m_points.size();
    for (size_t i = 0; i < whole; ++i)
        m_points.push_back({points[i], colour});
    addShape(first, false, colour);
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
    addTriangles(triangles.data(), triangles.size(), colour);
}

void ShapeGathering::addRect(const Vec2& corner, const Vec2& opposite, const Color4F& colour)
{
    const Vec2 corners[] = {corner, Vec2(opposite.x, corner.y), opposite, Vec2(corner.x, opposite.y)};
    addFan(corners, 4, colour);
}

bool ShapeGathering::joins(const Run& run, const Shape& shape)
{
    return shape.anyBlending || run.blending < 0 || run.blending == int(shape.blending);
}

bool ShapeGathering::comesNear(const Shape& a, const Shape& b, float margin) const
{
    if (!a.box.meets(b.box, margin))
        return false;
    // Unknown reach: the boxes are all that can be told.
    if (std::isinf(margin))
        return true;
    const Vec2* aPoints = &m_positions[a.first];
    const Vec2* bPoints = &m_positions[b.first];
    for (size_t i = 0; i < a.count; i += 3) {
        const Box aBox = boxOf(aPoints + i, 3);
        if (!aBox.meets(b.box, margin))
            continue;
        for (size_t j = 0; j < b.count; j += 3)
            if (aBox.meets(boxOf(bPoints + j, 3), margin) && trianglesNear(aPoints + i, bPoints + j, margin))
                return true;
    }
    return false;
}

// Each shape goes into the latest run it can join that no shape of a later
// run comes within margin of: drawn there, it covers and is covered by what
// it was before. Otherwise it starts a run of its own at the end.
std::vector<ShapeGathering::Run> ShapeGathering::gather(float margin) const
{
    std::vector<Run> runs;
    for (size_t index = 0; index < m_shapes.size(); ++index) {
        const Shape& shape = m_shapes[index];
        Run* target = nullptr;
        for (size_t r = runs.size(); r-- > 0;) {
            if (joins(runs[r], shape)) {
                target = &runs[r];
                break;
            }
            const bool near = std::any_of(runs[r].shapes.begin(), runs[r].shapes.end(),
                                          [&](size_t other) { return comesNear(m_shapes[other], shape, margin); });
            if (near)
                break;
        }
        if (target == nullptr) {
            runs.push_back({-1, {}});
            target = &runs.back();
        }
        if (!shape.anyBlending)
            target->blending = int(shape.blending);
        target->shapes.push_back(index);
    }
    return runs;
}

void ShapeGathering::flush()
{
    const float pointsPerPixel = LineQuads(1, false).pointsPerPixel();
    const float margin =
        pointsPerPixel > 0 ? 2 * kSlackPixels * pointsPerPixel : std::numeric_limits<float>::infinity();
    const std::vector<Run> runs = gather(margin);
    std::vector<DrawPrimitives::ColoredPoint> points;
    for (const Run& run : runs) {
        points.clear();
        for (size_t index : run.shapes) {
            const Shape& shape = m_shapes[index];
            points.insert(points.end(), m_points.begin() + long(shape.first),
                          m_points.begin() + long(shape.first + shape.count));
        }
        // GL's state before the flush is not known here: each run sets its
        // own, blending on for a run that draws the same either way, the
        // one state every soft edge shares.
        DrawPrimitives::setAlphaBlending(run.blending != 0);
        DrawPrimitives::drawColoredTriangles(points.data(), unsigned(points.size()));
    }
    m_shapes.clear();
    m_points.clear();
    m_positions.clear();
    DrawPrimitives::setAlphaBlending(m_state.blending);
    DrawPrimitives::setLineSmooth(m_state.lineSmooth);
    DrawPrimitives::setPointSmooth(m_state.pointSmooth);
    DrawPrimitives::setLineWidth(m_state.lineWidth);
}

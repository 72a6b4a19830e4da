/*
 * Answers the distance, direction and inside questions behind picking and angle snapping.
 * hitsSegment rests on distanceToSegment, and snapToAngle chains angleBetween, snapAngle and
 * rotateAround. Distances and directions are worked out in double and narrowed to float at the
 * end, while pointInPolygon stays in float.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;

namespace DrawingGeometry {

namespace {

constexpr double kPi = 3.14159265358979323846;

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

}  // namespace

bool distanceToSegment(const Vec2& p, const Vec2& a, const Vec2& b, float* distance)
{
    const double ab = length(double(b.x) - a.x, double(b.y) - a.y);
    const double pa = length(double(p.x) - a.x, double(p.y) - a.y);
    const double pb = length(double(p.x) - b.x, double(p.y) - b.y);
    // A point on an end counts as no hit, so a caller that wants the ends picked has to test them
    // itself. The check on ab also keeps the division below away from zero.
    if (ab < kSamePoint || pa < kSamePoint || pb < kSamePoint)
        return false;
    // A right or obtuse angle at either end puts the foot of the
    // perpendicular outside the segment.
    const double atA = (double(p.x) - a.x) * (double(b.x) - a.x) + (double(p.y) - a.y) * (double(b.y) - a.y);
    const double atB = (double(p.x) - b.x) * (double(a.x) - b.x) + (double(p.y) - b.y) * (double(a.y) - b.y);
    if (atA <= 0 || atB <= 0)
        return false;
    const double s = (ab + pa + pb) / 2;
    // Rounding can push the product slightly below zero when p is almost on the line, and the
    // clamp keeps the root from becoming NaN. For sides ab 5, pa 3 and pb 4, s is 6, the area 6
    // and the distance 2.4.
    const double area = std::sqrt(std::max(0.0, s * (s - ab) * (s - pa) * (s - pb)));
    if (distance != nullptr)
        *distance = float(2 * area / ab);
    return true;
}

bool hitsSegment(const Vec2& p, const Vec2& a, const Vec2& b, float reach)
{
    float distance = 0;
    return distanceToSegment(p, a, b, &distance) && distance < reach;
}

float angleBetween(const Vec2& from, const Vec2& to)
{
    const double dx = double(to.x) - from.x;
    const double dy = double(to.y) - from.y;
    if (dy == 0)
        return dx < 0 ? 180.0f : 0.0f;
    if (dx == 0)
        return dy > 0 ? 90.0f : 270.0f;
    double degrees = std::atan2(dy, dx) * 180 / kPi;
    // atan2 gives negative angles below the x axis: a step of (1, -1) yields -45, returned as 315.
    if (degrees < 0)
        degrees += 360;
    return float(degrees);
}

Vec2 rotateAround(const Vec2& centre, float distance, float degrees)
{
    const double radians = double(degrees) * kPi / 180;
    return Vec2(float(centre.x + distance * std::cos(radians)), float(centre.y + distance * std::sin(radians)));
}

int snapAngle(float degrees)
{
    // 44.9 is cut to 44 and gives 30, while 45 gives 60. From 345 up the result is 360, not 0,
    // which rotateAround treats as the same direction.
    return (int(degrees) + 15) / 30 * 30;
}

Vec2 snapToAngle(const Vec2& anchor, const Vec2& pointer)
{
    const float distance = float(length(double(pointer.x) - anchor.x, double(pointer.y) - anchor.y));
    return rotateAround(anchor, distance, float(snapAngle(angleBetween(anchor, pointer))));
}

bool pointInPolygon(const Vec2* vertices, int count, const Vec2& p)
{
    if (vertices == nullptr || count < 3)
        return false;
    bool inside = false;
    // j trails i by one and starts at the last vertex, so the closing edge is tested too.
    for (int i = 0, j = count - 1; i < count; j = i++) {
        const Vec2& vi = vertices[i];
        const Vec2& vj = vertices[j];
        // The first test passes only for edges whose ends lie on different sides of p's height, so
        // the division never meets a zero. An end exactly at that height counts as below, which
        // stops a shared vertex from being counted twice.
        if ((vi.y > p.y) != (vj.y > p.y) && p.x < (vj.x - vi.x) * (p.y - vi.y) / (vj.y - vi.y) + vi.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace DrawingGeometry

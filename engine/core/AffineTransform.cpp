/*
 * Maps points and rectangles through 2D affine transforms, and joins, inverts or extracts such
 * transforms. Rectangles go corner by corner through the point function; results come back as new
 * values and no state is shared.
 */
#include "engine/core/AffineTransform.h"

#include "engine/core/Mat4.h"
#include "engine/core/Rect.h"

#include <algorithm>

namespace engine {

Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t)
{
    const double x = double(t.a) * point.x + double(t.c) * point.y + t.tx;
    const double y = double(t.b) * point.x + double(t.d) * point.y + t.ty;
    return Vec2(float(x), float(y));
}

// A turned rectangle gives its upright bounding box: the quarter turn {0, 1, -1, 0, 0, 0} takes
// origin (0, 0), size 2 x 1 to origin (-1, 0), size 1 x 2.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t)
{
    const float left = rect.origin.x;
    const float bottom = rect.origin.y;
    const float right = rect.getMaxX();
    const float top = rect.getMaxY();
    const Vec2 corners[4] = {
        PointApplyAffineTransform(Vec2(left, top), t),
        PointApplyAffineTransform(Vec2(right, top), t),
        PointApplyAffineTransform(Vec2(left, bottom), t),
        PointApplyAffineTransform(Vec2(right, bottom), t),
    };
    // Starting from a corner instead of zero keeps (0, 0) from being drawn into the box.
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2)
{
    // The offset of t1 goes through t2 as well: a move by (1, 0) and then a doubling give tx = 2.
    return {t1.a * t2.a + t1.b * t2.c,
            t1.a * t2.b + t1.b * t2.d,
            t1.c * t2.a + t1.d * t2.c,
            t1.c * t2.b + t1.d * t2.d,
            t1.tx * t2.a + t1.ty * t2.c + t2.tx,
            t1.tx * t2.b + t1.ty * t2.d + t2.ty};
}

AffineTransform AffineTransformInvert(const AffineTransform& t)
{
    // Holds the reciprocal of the determinant, which must not be zero.
    const float determinant = 1 / (t.a * t.d - t.b * t.c);
    return {determinant * t.d,
            -determinant * t.b,
            -determinant * t.c,
            determinant * t.a,
            determinant * (t.c * t.ty - t.d * t.tx),
            determinant * (t.b * t.tx - t.a * t.ty)};
}

AffineTransform GLToCGAffine(const Mat4& m)
{
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

}  // namespace engine

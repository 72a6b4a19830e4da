#pragma once

namespace engine {

class Mat4;
class Rect;
class Vec2;

// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct AffineTransform {
    float a, b, c, d;
    float tx, ty;

    static const AffineTransform IDENTITY;
};

inline constexpr AffineTransform AffineTransform::IDENTITY{1, 0, 0, 1, 0, 0};

// The point through the transform, computed in double precision.
Vec2 PointApplyAffineTransform(const Vec2& point, const AffineTransform& t);
// The smallest rectangle holding the four transformed corners.
Rect RectApplyAffineTransform(const Rect& rect, const AffineTransform& t);
// t1 first, then t2.
AffineTransform AffineTransformConcat(const AffineTransform& t1, const AffineTransform& t2);
AffineTransform AffineTransformInvert(const AffineTransform& t);
// The x/y part of a 4x4 matrix.
AffineTransform GLToCGAffine(const Mat4& m);

}  // namespace engine

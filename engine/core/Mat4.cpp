/*
 * Builds, combines, inverts and takes apart 4x4 transforms, where the element at a given row and
 * column is m[column * 4 + row]. The create functions fill a matrix supplied by the caller; the
 * product operators all end in the static multiply(), and the transformVector() overloads in the
 * one taking a Vec4 and a destination. determinant() and inverse() share the 2x2 products held in
 * Minors, and decompose() uses the determinant's sign to detect mirroring before it derives a
 * quaternion.
 */
#include "engine/core/Mat4.h"

#include "engine/core/MathTolerance.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec4.h"

#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Multiplying degrees by kHalfPi / 180 converts to radians and halves in one step: 60 degrees
// become 0.5236, which is 30 degrees.
constexpr float kHalfPi = 1.57079632679489661923f;
// Angles this close to a multiple of a right angle count as one.
constexpr float kAngleTolerance = 1e-6f;

void setZero(Mat4* dst) { memset(dst->m, 0, sizeof dst->m); }

// Rotation of an orthonormal basis (the columns of a rotation matrix).
Quaternion rotationOfBasis(const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis)
{
    // For a unit quaternion the diagonal sum plus 1 equals 4 * w * w, so s is 1 / (4w) and the
    // differences of opposite elements give x, y and z. The identity has trace 4, s = 0.25 and w =
    // 1. Near a half turn w approaches zero and cannot be divided by, so the other branches start
    // from the component with the largest diagonal element. A half turn about x has the diagonal
    // 1, -1, -1: trace is 0, s is 0.25 and x is 1.
    Quaternion q;
    float trace = xAxis.x + yAxis.y + zAxis.z + 1.0f;
    if (trace > kAngleTolerance) {
        float s = 0.5f / std::sqrt(trace);
        q.w = 0.25f / s;
        q.x = (yAxis.z - zAxis.y) * s;
        q.y = (zAxis.x - xAxis.z) * s;
        q.z = (xAxis.y - yAxis.x) * s;
    } else if (xAxis.x > yAxis.y && xAxis.x > zAxis.z) {
        float s = 0.5f / std::sqrt(1.0f + xAxis.x - yAxis.y - zAxis.z);
        q.w = (yAxis.z - zAxis.y) * s;
        q.x = 0.25f / s;
        q.y = (yAxis.x + xAxis.y) * s;
        q.z = (zAxis.x + xAxis.z) * s;
    } else if (yAxis.y > zAxis.z) {
        float s = 0.5f / std::sqrt(1.0f + yAxis.y - xAxis.x - zAxis.z);
        q.w = (zAxis.x - xAxis.z) * s;
        q.x = (yAxis.x + xAxis.y) * s;
        q.y = 0.25f / s;
        q.z = (zAxis.y + yAxis.z) * s;
    } else {
        float s = 0.5f / std::sqrt(1.0f + zAxis.z - xAxis.x - yAxis.y);
        q.w = (xAxis.y - yAxis.x) * s;
        q.x = (zAxis.x + xAxis.z) * s;
        q.y = (zAxis.y + yAxis.z) * s;
        q.z = 0.25f / s;
    }
    return q;
}

// The 2x2 minors of the first two and of the last two columns, from which
// the determinant and the adjugate are made.
struct Minors {
    // Both arrays list the row pairs in the same order: 01, 02, 03, 12, 13, 23. The determinant
    // and inverse() depend on that order.
    float a[6];
    float b[6];

    explicit Minors(const float* m)
        : a{m[0] * m[5] - m[1] * m[4], m[0] * m[6] - m[2] * m[4], m[0] * m[7] - m[3] * m[4],
            m[1] * m[6] - m[2] * m[5], m[1] * m[7] - m[3] * m[5], m[2] * m[7] - m[3] * m[6]},
          b{m[8] * m[13] - m[9] * m[12], m[8] * m[14] - m[10] * m[12], m[8] * m[15] - m[11] * m[12],
            m[9] * m[14] - m[10] * m[13], m[9] * m[15] - m[11] * m[13], m[10] * m[15] - m[11] * m[14]}
    {
    }

    // Each minor of the first two columns is multiplied by the one of the last two that uses the
    // other two rows, with alternating signs by row pair. For a scale of 2, 3, 4 only a[0] * b[5]
    // = 6 * 4 = 24 remains.
    float determinant() const { return a[0] * b[5] - a[1] * b[4] + a[2] * b[3] + a[3] * b[2] - a[4] * b[1] + a[5] * b[0]; }
};

float length(const Vec3& v) { return std::sqrt(v.dot(v)); }

}  // namespace

// The z axis points from the target back to the eye, so the view looks along negative z. The up
// vector need not be perpendicular to it, as yAxis is recomputed, but it must not be parallel to
// it, or the cross product has no direction.
void Mat4::createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst)
{
    Vec3 upAxis = up;
    upAxis.normalize();
    Vec3 zAxis;
    Vec3::subtract(eye, target, &zAxis);
    zAxis.normalize();
    Vec3 xAxis;
    Vec3::cross(upAxis, zAxis, &xAxis);
    xAxis.normalize();
    Vec3 yAxis;
    Vec3::cross(zAxis, xAxis, &yAxis);
    yAxis.normalize();

    // The axes are written as rows, which transposes and thereby inverts the camera's rotation;
    // the dot products then move the eye to the origin. With the eye at (0, 0, 5), the target at
    // the origin and up along y, the axes are the identity's and m[14] is -5.
    float* m = dst->m;
    m[0] = xAxis.x;
    m[1] = yAxis.x;
    m[2] = zAxis.x;
    m[3] = 0;
    m[4] = xAxis.y;
    m[5] = yAxis.y;
    m[6] = zAxis.y;
    m[7] = 0;
    m[8] = xAxis.z;
    m[9] = yAxis.z;
    m[10] = zAxis.z;
    m[11] = 0;
    m[12] = -xAxis.dot(eye);
    m[13] = -yAxis.dot(eye);
    m[14] = -zAxis.dot(eye);
    m[15] = 1;
}

void Mat4::createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ, float upX,
                        float upY, float upZ, Mat4* dst)
{
    createLookAt(Vec3(eyeX, eyeY, eyeZ), Vec3(targetX, targetY, targetZ), Vec3(upX, upY, upZ), dst);
}

// Maps the box onto -1 to 1 on each axis, with z = -zNear going to -1 and z = -zFar to 1. For left
// 0 and right 800, m[0] is 0.0025 and m[12] is -1, so x = 0 gives -1 and x = 800 gives 1. The two
// bounds of each pair must differ, as their difference is a divisor.
void Mat4::createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear, float zFar,
                                       Mat4* dst)
{
    setZero(dst);
    dst->m[0] = 2 / (right - left);
    dst->m[5] = 2 / (top - bottom);
    dst->m[10] = 2 / (zNear - zFar);
    dst->m[12] = (left + right) / (left - right);
    dst->m[13] = (bottom + top) / (bottom - top);
    dst->m[14] = (zNear + zFar) / (zNear - zFar);
    dst->m[15] = 1;
}

void Mat4::createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst)
{
    float halfAngle = fieldOfView * (kHalfPi / 180.0f);
    // An angle slightly below a multiple of a right angle leaves a remainder close to kHalfPi
    // rather than to zero, so both ends are tested. At 0 degrees the tangent is zero and f would
    // be infinite; at 180 the half angle's tangent has no finite value.
    float offRightAngle = std::fabs(std::fmod(halfAngle, kHalfPi));
    if (offRightAngle < kAngleTolerance || kHalfPi - offRightAngle < kAngleTolerance)
        return;
    float f = 1.0f / std::tan(halfAngle);
    setZero(dst);
    dst->m[0] = f / aspectRatio;
    dst->m[5] = f;
    dst->m[10] = -(zNear + zFar) / (zFar - zNear);
    // Puts -z into the resulting w, so that the later division by w shrinks things with distance.
    // A point at z = -zNear gets z = -zNear and w = zNear, which is -1 after the division.
    dst->m[11] = -1;
    dst->m[14] = -2 * zFar * zNear / (zFar - zNear);
}

// Expects a unit quaternion; another length would also bring in scaling or distortion. A quarter
// turn about z has z = w = 0.7071, so zz and wz are 1, m[0] is 0, m[1] is 1 and m[4] is -1: the x
// axis turns onto y.
void Mat4::createRotation(const Quaternion& q, Mat4* dst)
{
    float x2 = q.x + q.x, y2 = q.y + q.y, z2 = q.z + q.z;
    float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;

    float* m = dst->m;
    m[0] = 1 - yy - zz;
    m[1] = xy + wz;
    m[2] = xz - wy;
    m[3] = 0;
    m[4] = xy - wz;
    m[5] = 1 - xx - zz;
    m[6] = yz + wx;
    m[7] = 0;
    m[8] = xz + wy;
    m[9] = yz - wx;
    m[10] = 1 - xx - yy;
    m[11] = 0;
    m[12] = 0;
    m[13] = 0;
    m[14] = 0;
    m[15] = 1;
}

void Mat4::createTranslation(const Vec3& translation, Mat4* dst)
{
    createTranslation(translation.x, translation.y, translation.z, dst);
}

void Mat4::createTranslation(float x, float y, float z, Mat4* dst)
{
    *dst = IDENTITY;
    dst->m[12] = x;
    dst->m[13] = y;
    dst->m[14] = z;
}

float Mat4::determinant() const { return Minors(m).determinant(); }

// Divides the adjugate by the determinant. A uniform scale of 2 has determinant 8 and r[0] = 2 * 2
// = 4, which gives 0.5.
bool Mat4::inverse()
{
    Minors minors(m);
    const float* a = minors.a;
    const float* b = minors.b;
    float det = minors.determinant();
    if (std::fabs(det) <= kMathTolerance)
        return false;

    // Collected in a separate matrix because the later elements still read the old values of m.
    Mat4 adjugate;
    float* r = adjugate.m;
    r[0] = m[5] * b[5] - m[6] * b[4] + m[7] * b[3];
    r[1] = -m[1] * b[5] + m[2] * b[4] - m[3] * b[3];
    r[2] = m[13] * a[5] - m[14] * a[4] + m[15] * a[3];
    r[3] = -m[9] * a[5] + m[10] * a[4] - m[11] * a[3];
    r[4] = -m[4] * b[5] + m[6] * b[2] - m[7] * b[1];
    r[5] = m[0] * b[5] - m[2] * b[2] + m[3] * b[1];
    r[6] = -m[12] * a[5] + m[14] * a[2] - m[15] * a[1];
    r[7] = m[8] * a[5] - m[10] * a[2] + m[11] * a[1];
    r[8] = m[4] * b[4] - m[5] * b[2] + m[7] * b[0];
    r[9] = -m[0] * b[4] + m[1] * b[2] - m[3] * b[0];
    r[10] = m[12] * a[4] - m[13] * a[2] + m[15] * a[0];
    r[11] = -m[8] * a[4] + m[9] * a[2] - m[11] * a[0];
    r[12] = -m[4] * b[3] + m[5] * b[1] - m[6] * b[0];
    r[13] = m[0] * b[3] - m[1] * b[1] + m[2] * b[0];
    r[14] = -m[12] * a[3] + m[13] * a[1] - m[14] * a[0];
    r[15] = m[8] * a[3] - m[9] * a[1] + m[10] * a[0];

    float scale = 1.0f / det;
    for (int i = 0; i < 16; ++i)
        m[i] = r[i] * scale;
    return true;
}

Mat4 Mat4::getInversed() const
{
    Mat4 copy(*this);
    copy.inverse();
    return copy;
}

void Mat4::transpose()
{
    for (int column = 0; column < 4; ++column) {
        // Starts beyond the diagonal so that each pair is swapped once; starting at 0 would swap
        // the pairs back again.
        for (int row = column + 1; row < 4; ++row) {
            float t = m[column * 4 + row];
            m[column * 4 + row] = m[row * 4 + column];
            m[row * 4 + column] = t;
        }
    }
}

bool Mat4::decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const
{
    if (translation)
        *translation = Vec3(m[12], m[13], m[14]);
    if (!scale && !rotation)
        return true;

    Vec3 xAxis(m[0], m[1], m[2]);
    Vec3 yAxis(m[4], m[5], m[6]);
    Vec3 zAxis(m[8], m[9], m[10]);
    float scaleX = length(xAxis);
    float scaleY = length(yAxis);
    float scaleZ = length(zAxis);
    // A mirrored basis is taken as a negative scale along z.
    if (determinant() < 0)
        scaleZ = -scaleZ;
    // Scale and translation are written before the test for a vanishing scale, so they are filled
    // in even when the result is false; the rotation is then left untouched.
    if (scale)
        *scale = Vec3(scaleX, scaleY, scaleZ);
    if (!rotation)
        return true;

    if (std::fabs(scaleX) < kMathTolerance || std::fabs(scaleY) < kMathTolerance ||
        std::fabs(scaleZ) < kMathTolerance)
        return false;
    // Dividing by the signed scale also turns the z axis round in a mirrored matrix, so the basis
    // becomes a proper rotation. A mirror along x, with the diagonal -1, 1, 1, thus comes out as
    // scale (1, 1, -1) and a half turn about y.
    xAxis = Vec3(xAxis.x / scaleX, xAxis.y / scaleX, xAxis.z / scaleX);
    yAxis = Vec3(yAxis.x / scaleY, yAxis.y / scaleY, yAxis.z / scaleY);
    zAxis = Vec3(zAxis.x / scaleZ, zAxis.y / scaleZ, zAxis.z / scaleZ);
    *rotation = rotationOfBasis(xAxis, yAxis, zAxis);
    return true;
}

bool Mat4::getRotation(Quaternion* rotation) const { return decompose(nullptr, rotation, nullptr); }

void Mat4::multiply(const Mat4& other) { multiply(*this, other, this); }

void Mat4::multiply(const Mat4& first, const Mat4& second, Mat4* dst)
{
    // The product is gathered locally, since dst may be one of the operands still being read.
    float product[16];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += first.m[k * 4 + row] * second.m[column * 4 + k];
            product[column * 4 + row] = sum;
        }
    }
    memcpy(dst->m, product, sizeof product);
}

// Being an exact float comparison, it treats 0 and -0 as equal, and a matrix holding a NaN as
// different even from itself.
bool Mat4::operator==(const Mat4& other) const
{
    for (int i = 0; i < 16; ++i) {
        if (m[i] != other.m[i])
            return false;
    }
    return true;
}

Mat4 Mat4::operator*(const Mat4& other) const
{
    Mat4 product;
    multiply(*this, other, &product);
    return product;
}

Mat4& Mat4::operator*=(const Mat4& other)
{
    multiply(other);
    return *this;
}

void Mat4::transformVector(Vec4* vector) const { transformVector(*vector, vector); }

void Mat4::transformVector(const Vec4& v, Vec4* dst) const
{
    // Every input is read before dst, which may be v, is written.
    Vec4 out(v.x * m[0] + v.y * m[4] + v.z * m[8] + v.w * m[12],
             v.x * m[1] + v.y * m[5] + v.z * m[9] + v.w * m[13],
             v.x * m[2] + v.y * m[6] + v.z * m[10] + v.w * m[14],
             v.x * m[3] + v.y * m[7] + v.z * m[11] + v.w * m[15]);
    *dst = out;
}

// Pass w = 1 for a point and w = 0 for a direction, which the translation then leaves alone. The
// resulting w is dropped without dividing by it.
void Mat4::transformVector(float x, float y, float z, float w, Vec3* dst) const
{
    Vec4 out;
    transformVector(Vec4(x, y, z, w), &out);
    *dst = Vec3(out.x, out.y, out.z);
}

}  // namespace engine

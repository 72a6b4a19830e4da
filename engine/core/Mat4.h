#pragma once

namespace engine {

class Quaternion;
class Vec3;
class Vec4;

// A 4x4 matrix of floats in column-major order: m[12], m[13], m[14] hold the
// translation. Products apply the right-hand operand to a vector first.
class Mat4 {
public:
    float m[16];

    static const Mat4 IDENTITY;

    // The identity.
    constexpr Mat4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

    void setIdentity() { *this = IDENTITY; }

    // A view matrix from the eye looking at the target.
    static void createLookAt(const Vec3& eye, const Vec3& target, const Vec3& up, Mat4* dst);
    static void createLookAt(float eyeX, float eyeY, float eyeZ, float targetX, float targetY, float targetZ,
                             float upX, float upY, float upZ, Mat4* dst);
    static void createOrthographicOffCenter(float left, float right, float bottom, float top, float zNear,
                                            float zFar, Mat4* dst);
    // Field of view in degrees. A half angle at a multiple of a right angle
    // has no projection: dst is then left untouched.
    static void createPerspective(float fieldOfView, float aspectRatio, float zNear, float zFar, Mat4* dst);
    static void createRotation(const Quaternion& rotation, Mat4* dst);
    static void createTranslation(const Vec3& translation, Mat4* dst);
    static void createTranslation(float x, float y, float z, Mat4* dst);

    float determinant() const;
    // Replaces the matrix by its inverse; false, with the matrix unchanged,
    // when it has none (absolute determinant at most 2e-37).
    bool inverse();
    // An inverted copy (the matrix itself when it has no inverse).
    Mat4 getInversed() const;
    void transpose();

    // Splits into scale, rotation and translation; any output may be null.
    // False when a rotation is asked for and a scale is (near) zero.
    bool decompose(Vec3* scale, Quaternion* rotation, Vec3* translation) const;
    bool getRotation(Quaternion* rotation) const;

    // this = this x other.
    void multiply(const Mat4& other);
    // dst = first x second; dst may be either operand.
    static void multiply(const Mat4& first, const Mat4& second, Mat4* dst);
    Mat4 operator*(const Mat4& other) const;
    Mat4& operator*=(const Mat4& other);
    // Element by element, exactly.
    bool operator==(const Mat4& other) const;
    bool operator!=(const Mat4& other) const { return !(*this == other); }

    void transformVector(Vec4* vector) const;
    void transformVector(const Vec4& vector, Vec4* dst) const;
    // The x, y, z of this x (x, y, z, w).
    void transformVector(float x, float y, float z, float w, Vec3* dst) const;
};

inline constexpr Mat4 Mat4::IDENTITY{};

}  // namespace engine

/*
 * Checks the 4x4 matrix against values worked out by hand: construction, products, inversion,
 * projections, view matrices and splitting into scale, rotation and translation. Expected matrices
 * are written row by row through fromRows, which reorders them into the column-by-column storage
 * of m, and expectNear then compares the sixteen elements. A tolerance of 0 demands exact equality
 * and is used where the arithmetic has no rounding to forgive. Several tests also push a point or
 * direction through the matrix, so that the meaning is checked as well as the layout.
 */
#include "engine/core/Mat4.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Vec3.h"
#include "engine/core/Vec4.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A matrix from its rows as one writes it on paper.
Mat4 fromRows(std::initializer_list<float> rows)
{
    Mat4 matrix;
    int i = 0;
    for (float value : rows) {
        // Column i % 4 picks the group of four and row i / 4 the place in it. The fourth value
        // written (i = 3, row 0, column 3) lands in m[12], the x translation.
        matrix.m[(i % 4) * 4 + i / 4] = value;
        ++i;
    }
    return matrix;
}

void expectNear(const Mat4& actual, const Mat4& expected, float tolerance = 1e-5f)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

TEST(Mat4, DefaultIsTheIdentity)
{
    Mat4 matrix;
    expectNear(matrix, fromRows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), 0);
    // Spoils one element first, since setIdentity on a fresh matrix would pass even if it did
    // nothing.
    matrix.m[3] = 5;
    matrix.setIdentity();
    expectNear(matrix, Mat4::IDENTITY, 0);
}

TEST(Mat4, TranslationLivesInElementsTwelveToFourteen)
{
    Mat4 translation;
    Mat4::createTranslation(Vec3(1, 2, 3), &translation);
    EXPECT_EQ(translation.m[12], 1);
    EXPECT_EQ(translation.m[13], 2);
    EXPECT_EQ(translation.m[14], 3);
    Vec3 moved;
    translation.transformVector(10, 20, 30, 1, &moved);
    EXPECT_EQ(moved.x, 11);
    EXPECT_EQ(moved.y, 22);
    EXPECT_EQ(moved.z, 33);
    // Directions (w = 0) do not move.
    translation.transformVector(10, 20, 30, 0, &moved);
    // With w = 0 the translation column is multiplied by zero, so x stays 10 instead of becoming
    // 11.
    EXPECT_EQ(moved.x, 10);
}

TEST(Mat4, MultiplyAppliesTheRightOperandFirst)
{
    Mat4 translate;
    Mat4::createTranslation(5, 0, 0, &translate);
    Mat4 scale = fromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    Vec4 point(1, 1, 1, 1);
    (translate * scale).transformVector(&point);
    // 1 * 2 + 5 = 7; the opposite order would give (1 + 5) * 2 = 12.
    EXPECT_EQ(point.x, 7);  // scaled, then moved
    EXPECT_EQ(point.y, 2);

    Mat4 product = translate;
    // The member form puts its argument on the right: product becomes product * scale, the same
    // order as the operator.
    product.multiply(scale);
    expectNear(product, translate * scale, 0);
    // Writing the result straight into product while still reading from it would corrupt later
    // elements, so multiply has to cope with a destination that is also an operand.
    Mat4::multiply(scale, product, &product);  // destination is an operand
    expectNear(product, scale * translate * scale, 0);
    product = scale;
    product *= translate;
    expectNear(product, scale * translate, 0);
}

TEST(Mat4, InverseOfAnInvertibleMatrix)
{
    const Mat4 matrix = fromRows({2, 0, 1, 4, 1, 3, 0, -1, 0, 1, 1, 2, 1, 0, 0, 1});
    // Expanding along the last row gives 7 - 5 = 2, far enough from zero to invert.
    EXPECT_NEAR(matrix.determinant(), 2, 1e-5f);
    Mat4 inverse = matrix;
    // inverse() works in place and reports success; the ASSERT stops the test here because the
    // products below mean nothing after a failure.
    ASSERT_TRUE(inverse.inverse());
    expectNear(matrix * inverse, Mat4::IDENTITY);
    expectNear(inverse * matrix, Mat4::IDENTITY);
    expectNear(matrix.getInversed(), inverse, 0);
}

TEST(Mat4, SingularMatrixIsLeftUnchanged)
{
    // The second row is twice the first, which makes the determinant exactly zero.
    const Mat4 singular = fromRows({1, 2, 3, 4, 2, 4, 6, 8, 0, 1, 0, 1, 1, 0, 0, 1});
    EXPECT_EQ(singular.determinant(), 0);
    Mat4 copy = singular;
    EXPECT_FALSE(copy.inverse());
    expectNear(copy, singular, 0);
    // So is one whose determinant is only just above zero but not above 2e-37.
    Mat4 tiny = fromRows({1e-10f, 0, 0, 0, 0, 1e-10f, 0, 0, 0, 0, 1e-10f, 0, 0, 0, 0, 1e-10f});
    // The determinant is the product of the diagonal, about 1e-40, so the inverse is refused
    // although no row depends on another.
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny.m[0], 1e-10f);
}

TEST(Mat4, Transpose)
{
    Mat4 matrix = fromRows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    matrix.transpose();
    expectNear(matrix, fromRows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), 0);
}

TEST(Mat4, OrthographicOffCenter)
{
    Mat4 matrix;
    Mat4::createOrthographicOffCenter(0, 800, 0, 600, -1024, 1024, &matrix);
    // x and y scale by 2 / width and 2 / height and shift by -1, which maps 0..800 to -1..1. The z
    // factor is 2 / (near - far) = 2 / -2048, and its offset vanishes because near and far lie
    // symmetrically about 0.
    Mat4 expected = fromRows({2.0f / 800, 0, 0, -1, 0, 2.0f / 600, 0, -1, 0, 0, 2.0f / -2048, 0, 0, 0, 0, 1});
    expectNear(matrix, expected, 1e-7f);
    Vec4 corner(800, 600, 0, 1);
    matrix.transformVector(&corner);
    EXPECT_NEAR(corner.x, 1, 1e-6f);
    EXPECT_NEAR(corner.y, 1, 1e-6f);
}

TEST(Mat4, Perspective)
{
    Mat4 matrix;
    Mat4::createPerspective(90, 2, 1, 3, &matrix);
    // Half of 90 degrees has tangent 1, so y scales by 1 and x by 1 / aspect = 0.5. Depth uses -(3
    // + 1) / (3 - 1) = -2 and -2 * 3 * 1 / (3 - 1) = -3. The -1 in the last row puts -z into w for
    // the perspective divide.
    Mat4 expected = fromRows({0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, -2, -3, 0, 0, -1, 0});
    expectNear(matrix, expected);
}

TEST(Mat4, PerspectiveAtAMultipleOfARightAngleLeavesTheOutputAlone)
{
    // Half of these angles is 0, 90, 180 or -90 degrees, where the tangent is zero or undefined
    // and no usable scale exists. The matrix of sevens shows that nothing was written.
    for (float fieldOfView : {0.0f, 180.0f, 360.0f, -180.0f}) {
        Mat4 matrix = fromRows({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7});
        Mat4::createPerspective(fieldOfView, 1.5f, 0.1f, 100, &matrix);
        for (float value : matrix.m)
            EXPECT_EQ(value, 7) << fieldOfView;
    }
}

TEST(Mat4, LookAtMovesTheEyeToTheOriginLookingDownMinusZ)
{
    Mat4 view;
    // The up vector has length 2 on purpose: it gives a direction, and its length must not scale
    // the view.
    Mat4::createLookAt(Vec3(0, 0, 10), Vec3(0, 0, 0), Vec3(0, 2, 0), &view);
    Mat4 expected;
    Mat4::createTranslation(0, 0, -10, &expected);
    expectNear(view, expected);

    Mat4::createLookAt(3, 4, 5, 3, 4, 0, 0, 1, 0, &view);
    Vec3 target;
    view.transformVector(3, 4, 0, 1, &target);
    EXPECT_NEAR(target.x, 0, 1e-6f);
    EXPECT_NEAR(target.y, 0, 1e-6f);
    // The target lies 5 units in front of the eye, and in front means negative z.
    EXPECT_NEAR(target.z, -5, 1e-6f);

    // Looking along +x: the view's x axis is the world's +z.
    Mat4::createLookAt(Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 1, 0), &view);
    Vec3 side;
    view.transformVector(0, 0, 1, 0, &side);
    EXPECT_NEAR(side.x, 1, 1e-6f);
    EXPECT_NEAR(side.z, 0, 1e-6f);
}

TEST(Mat4, RotationAndDecomposition)
{
    const float half = 0.5f * 1.2f;  // 1.2 radians about z
    // A quaternion holds the sine and cosine of half the angle, hence 0.6 for a turn of 1.2
    // radians.
    const Quaternion rotation(0, 0, std::sin(half), std::cos(half));
    Mat4 rotate;
    Mat4::createRotation(rotation, &rotate);
    Vec3 x;
    rotate.transformVector(1, 0, 0, 0, &x);
    EXPECT_NEAR(x.x, std::cos(1.2f), 1e-6f);
    EXPECT_NEAR(x.y, std::sin(1.2f), 1e-6f);

    Mat4 translate;
    Mat4::createTranslation(1, 2, 3, &translate);
    Mat4 scale = fromRows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, -4, 0, 0, 0, 0, 1});
    // Scale applies first, so it stretches the columns of the rotation: their lengths 2, 3 and 4
    // are the scale without its sign.
    const Mat4 combined = translate * rotate * scale;

    Vec3 s, t;
    Quaternion r;
    ASSERT_TRUE(combined.decompose(&s, &r, &t));
    EXPECT_NEAR(s.x, 2, 1e-5f);
    EXPECT_NEAR(s.y, 3, 1e-5f);
    EXPECT_NEAR(s.z, -4, 1e-5f);  // the mirror shows as a negative z scale
    EXPECT_NEAR(t.x, 1, 0);
    EXPECT_NEAR(t.z, 3, 0);
    // A quaternion and its negation describe the same turn, so comparing components also fixes the
    // sign: w must come back positive, as cos(0.6) is.
    EXPECT_NEAR(r.x, rotation.x, 1e-5f);
    EXPECT_NEAR(r.y, rotation.y, 1e-5f);
    EXPECT_NEAR(r.z, rotation.z, 1e-5f);
    EXPECT_NEAR(r.w, rotation.w, 1e-5f);

    Quaternion only;
    ASSERT_TRUE(rotate.getRotation(&only));
    EXPECT_NEAR(only.z, rotation.z, 1e-6f);
}

TEST(Mat4, RotationsOfEveryBranchRoundTrip)
{
    // Half turns about each axis and a general rotation reach every case of
    // the matrix-to-rotation conversion.
    const float c = std::sqrt(0.5f);
    const Quaternion rotations[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0.5f, 0.5f, 0.5f, 0.5f},
                                    {c, 0, 0, c}};
    for (const Quaternion& q : rotations) {
        Mat4 matrix;
        Mat4::createRotation(q, &matrix);
        Quaternion back;
        ASSERT_TRUE(matrix.getRotation(&back));
        Mat4 rebuilt;
        Mat4::createRotation(back, &rebuilt);
        // Compares the rebuilt matrices and not the quaternions, because back may be the negation
        // of q and still be right.
        expectNear(rebuilt, matrix);
    }
}

TEST(Mat4, DecomposeRefusesAZeroScaleOnlyWhenARotationIsWanted)
{
    // The y column is zero, so that axis has lost its direction and no rotation can be recovered
    // from it.
    const Mat4 flat = fromRows({1, 0, 0, 5, 0, 0, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1});
    Quaternion rotation;
    EXPECT_FALSE(flat.getRotation(&rotation));
    Vec3 scale, translation;
    // Passing nullptr for the rotation skips that part; scale and translation can still be read.
    EXPECT_TRUE(flat.decompose(&scale, nullptr, &translation));
    EXPECT_EQ(scale.y, 0);
    EXPECT_EQ(translation.y, 6);
}

}  // namespace

/*
 * Checks the vector, size, rectangle and colour value types by comparing results with numbers
 * worked out by hand. Each test builds its own operands, so nothing passes from one test to the
 * next and their order is free. Within a test, though, later lines often depend on what earlier
 * mutating calls left in the same object. Besides plain arithmetic, the tests pin down the edge
 * rules that callers depend on: inclusive borders, tolerance in equals, normalising a zero vector,
 * and the way float colours become bytes.
 */
#include "engine/core/AffineTransform.h"
#include "engine/core/Color4B.h"
#include "engine/core/Color4F.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec3.h"
#include "engine/core/Viewport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace engine;

namespace {

TEST(Vec2, ArithmeticAndNamedOperations)
{
    Vec2 a(1, 2);
    Vec2 b(3, -4);
    EXPECT_EQ(a + b, Vec2(4, -2));
    EXPECT_EQ(a - b, Vec2(-2, 6));
    EXPECT_EQ(-a, Vec2(-1, -2));
    EXPECT_EQ(a * 2, Vec2(2, 4));
    EXPECT_EQ(b / 2, Vec2(1.5f, -2));
    // From here the calls change a itself, and each check relies on the previous one: (1, 2)
    // becomes (4, -2), subtracting b brings back (1, 2), scaling by 3 gives (3, 6), and dividing
    // by 3 restores (1, 2).
    a.add(b);
    EXPECT_EQ(a, Vec2(4, -2));
    a.subtract(b);
    a.scale(3);
    EXPECT_EQ(a, Vec2(3, 6));
    a.divide(3);
    EXPECT_EQ(a, Vec2(1, 2));
    a.setZero();
    EXPECT_EQ(a, Vec2::ZERO);
}

TEST(Vec2, EqualsToleratesLessThanOneEpsilon)
{
    const Vec2 base(1, 1);
    // In float arithmetic 1 + FLT_EPSILON / 2 rounds back to 1, while 1 - FLT_EPSILON / 2 is a
    // float of its own, so the difference to be tolerated here is the one in y.
    EXPECT_TRUE(base.equals(Vec2(1 + FLT_EPSILON / 2, 1 - FLT_EPSILON / 2)));
    EXPECT_FALSE(base.equals(Vec2(1 + 2 * FLT_EPSILON, 1)));
    EXPECT_FALSE(base.equals(Vec2(1, 1.001f)));
    EXPECT_TRUE(Size(2, 3).equals(Size(2, 3 + FLT_EPSILON / 2)));
}

TEST(Vec2, LengthDistanceAndNormalize)
{
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(0, 0).distance(Vec2(3, 4)), 5);
    EXPECT_FLOAT_EQ(Vec2(1, 1).distance(Vec2(-2, 5)), 5);

    // A zero vector has no direction and must come back as zero instead of NaN from 0 / 0. The
    // square of 1e-38f underflows to zero in float, so that input is expected back unchanged too.
    const std::pair<Vec2, Vec2> cases[] = {
        {Vec2(3, 4), Vec2(0.6f, 0.8f)},
        {Vec2(0, 0), Vec2(0, 0)},
        {Vec2(1, 0), Vec2(1, 0)},
        {Vec2(0, -2), Vec2(0, -1)},
        {Vec2(1e-38f, 0), Vec2(1e-38f, 0)},  // too short to have a direction
    };
    for (const auto& [in, expected] : cases) {
        Vec2 v = in;
        v.normalize();
        EXPECT_FLOAT_EQ(v.x, expected.x);
        EXPECT_FLOAT_EQ(v.y, expected.y);
        // getNormalized works on the const input and returns a new vector, which has to agree with
        // what normalize did in place.
        Vec2 copy = in.getNormalized();
        EXPECT_EQ(copy, v);
    }
}

TEST(Size, ConvertsToAndFromVec2)
{
    Size size(Vec2(2, 3));
    EXPECT_EQ(size, Size(2, 3));
    EXPECT_EQ(Vec2(size), Vec2(2, 3));
    EXPECT_EQ(size * 2 - Size(1, 1), Size(3, 5));
    EXPECT_EQ(size / 2 + Size(1, 1), Size(2, 2.5f));
    size.setZero();
    EXPECT_EQ(size, Size::ZERO);
}

TEST(Rect, ContainsPointIncludesEdgesAndCorners)
{
    const Rect rect(10, 20, 30, 40);
    EXPECT_EQ(rect.getMaxX(), 40);
    EXPECT_EQ(rect.getMaxY(), 60);
    // The rectangle spans x 10 to 40 and y 20 to 60. The list holds its four corners, a point on
    // the bottom edge, one on the left edge, and the centre.
    for (Vec2 inside : {Vec2(10, 20), Vec2(40, 60), Vec2(10, 60), Vec2(40, 20), Vec2(25, 20), Vec2(10, 30),
                        Vec2(25, 40)})
        EXPECT_TRUE(rect.containsPoint(inside)) << inside.x << "," << inside.y;
    // Each of these points misses a different side by 0.01 and is within range on the other axis,
    // so each of the four comparisons is tested alone.
    for (Vec2 outside : {Vec2(9.99f, 30), Vec2(40.01f, 30), Vec2(25, 19.99f), Vec2(25, 60.01f)})
        EXPECT_FALSE(rect.containsPoint(outside)) << outside.x << "," << outside.y;
}

TEST(Rect, RectanglesThatTouchIntersect)
{
    const Rect rect(0, 0, 10, 10);
    EXPECT_TRUE(rect.intersectsRect(Rect(10, 0, 5, 5)));   // shared edge
    EXPECT_TRUE(rect.intersectsRect(Rect(-5, 10, 5, 5)));  // shared corner
    EXPECT_TRUE(rect.intersectsRect(Rect(2, 2, 2, 2)));    // inside
    EXPECT_FALSE(rect.intersectsRect(Rect(10.5f, 0, 5, 5)));
    EXPECT_FALSE(rect.intersectsRect(Rect(0, -6, 5, 5)));
    // The same pair as two lines up with the roles swapped, because the answer must not depend on
    // which rectangle is asked.
    EXPECT_FALSE(Rect(10.5f, 0, 5, 5).intersectsRect(rect));
}

TEST(Rect, ConstructionSettersAndEquality)
{
    Rect rect(Vec2(1, 2), Size(3, 4));
    EXPECT_TRUE(rect.equals(Rect(1, 2, 3, 4)));
    EXPECT_TRUE(rect.equals(Rect(1, 2 + FLT_EPSILON / 2, 3, 4)));
    EXPECT_FALSE(rect.equals(Rect(1, 2, 3, 4.1f)));
    rect.setRect(5, 6, 7, 8);
    EXPECT_TRUE(rect.equals(Rect(5, 6, 7, 8)));
    rect.setZero();
    EXPECT_TRUE(rect.equals(Rect::ZERO));
    EXPECT_TRUE(Rect().equals(Rect::ZERO));
}

TEST(Vec3, DotCrossSubtractNormalize)
{
    Vec3 out;
    Vec3::cross(Vec3::UNIT_X, Vec3::UNIT_Y, &out);
    EXPECT_EQ(out.x, 0);
    EXPECT_EQ(out.y, 0);
    EXPECT_EQ(out.z, 1);
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3. Swapping the operands would
    // flip the signs.
    Vec3::cross(Vec3(1, 2, 3), Vec3(4, 5, 6), &out);
    EXPECT_EQ(out.x, -3);
    EXPECT_EQ(out.y, 6);
    EXPECT_EQ(out.z, -3);
    Vec3::subtract(Vec3(1, 2, 3), Vec3(4, 6, 8), &out);
    EXPECT_EQ(out.x, -3);
    EXPECT_EQ(out.y, -4);
    EXPECT_EQ(out.z, -5);
    EXPECT_EQ(Vec3(1, 2, 3).dot(Vec3(4, 5, 6)), 32);
    EXPECT_EQ(Vec3::dot(Vec3::NEGATIVE_UNIT_Z, Vec3::UNIT_Z), -1);

    Vec3 v(0, 3, 4);
    v.normalize();
    EXPECT_FLOAT_EQ(v.y, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
    v.setZero();
    v.normalize();
    // If normalising zero divided by its length, the sum would be NaN, which compares unequal to 0
    // and fails here.
    EXPECT_EQ(v.x + v.y + v.z, 0);
    v.set(Vec3::UNIT_Y);
    EXPECT_EQ(v.y, 1);
}

TEST(Constants, GeometryDefaults)
{
    const Viewport viewport;
    EXPECT_EQ(viewport.left, 0);
    EXPECT_EQ(viewport.bottom, 0);
    EXPECT_EQ(viewport.width, 1);
    EXPECT_EQ(viewport.height, 1);
    const AffineTransform& identity = AffineTransform::IDENTITY;
    EXPECT_EQ(identity.a, 1);
    EXPECT_EQ(identity.b + identity.c + identity.tx + identity.ty, 0);
    EXPECT_EQ(identity.d, 1);
    EXPECT_EQ(Vec3::NEGATIVE_UNIT_X.x, -1);
    EXPECT_EQ(Vec3::NEGATIVE_UNIT_Y.y, -1);
}

TEST(Colour, Constants)
{
    EXPECT_EQ(Color3B::WHITE, Color3B(255, 255, 255));
    EXPECT_EQ(Color3B::ORANGE, Color3B(255, 127, 0));
    EXPECT_EQ(Color3B::GRAY, Color3B(166, 166, 166));
    EXPECT_EQ(Color3B::MAGENTA, Color3B(255, 0, 255));
    EXPECT_EQ(Color4B(), Color4B(0, 0, 0, 0));
    EXPECT_EQ(Color4F(), Color4F(0, 0, 0, 0));
}

TEST(Colour, FloatToByteTruncates)
{
    EXPECT_EQ(Color3B::fromColor4F(Color4F(0.5f, 0.999f, 1.0f, 1.0f)), Color3B(127, 254, 255));
    EXPECT_EQ(Color4B::fromColor4F(Color4F(0.5f, 0.999f, 1.0f, 0.2f)), Color4B(127, 254, 255, 51));
    // Out of the nominal range the channel is held at the byte's ends.
    EXPECT_EQ(Color4B::fromColor4F(Color4F(1.5f, -0.5f, NAN, 1)), Color4B(255, 0, 0, 255));
}

TEST(Colour, Conversions)
{
    Color3B c(10, 20, 30);
    EXPECT_EQ(Color4B::fromColor3B(c, 40), Color4B(10, 20, 30, 40));
    EXPECT_EQ(Color3B::fromColor4B(Color4B(1, 2, 3, 4)), Color3B(1, 2, 3));
    // Bytes are divided by 255, so 51 becomes 0.2. A Color3B has no alpha, hence the separate
    // argument, which is already a float.
    EXPECT_EQ(Color4F::fromColor3B(Color3B(255, 0, 51), 0.5f), Color4F(1, 0, 0.2f, 0.5f));
    EXPECT_EQ(Color4F::fromColor4B(Color4B(255, 0, 0, 255)), Color4F(1, 0, 0, 1));
    c.setZero();
    EXPECT_TRUE(c.equals(Color3B::BLACK));
    EXPECT_TRUE(c != Color3B::WHITE);
}

TEST(Colour, MixedEqualityConvertsTheOtherSide)
{
    EXPECT_TRUE(Color4B(255, 0, 0, 255) == Color4F(1, 0, 0, 1));
    EXPECT_TRUE(Color4F(1, 0, 0, 1) == Color4B(255, 0, 0, 255));
    // From the byte side the float colour is truncated to bytes first.
    EXPECT_TRUE(Color4B(254, 0, 0, 255) == Color4F(0.999f, 0, 0, 1));
    // With the float colour on the left, the bytes are turned into floats: 254 / 255 is about
    // 0.996, which is not 0.999. The same two colours are therefore equal in one order and unequal
    // in the other, and != follows the same rule.
    EXPECT_FALSE(Color4F(0.999f, 0, 0, 1) == Color4B(254, 0, 0, 255));
    EXPECT_TRUE(Color4F(0.999f, 0, 0, 1) != Color4B(254, 0, 0, 255));
    EXPECT_FALSE(Color4B(254, 0, 0, 255) != Color4F(0.999f, 0, 0, 1));
    EXPECT_TRUE(Color4B(1, 2, 3, 4) != Color4B(1, 2, 3, 5));
    EXPECT_TRUE(Color4F(0.5f, 0, 0, 1) != Color4F(0.5f, 0, 0, 0.99f));
}

}  // namespace

// The derived figures of the shape and level tools.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Compares each axis by itself; the default tolerance allows for expected values rounded to two
// decimals, such as 126.67.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 0.01f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace

TEST(DrawingFigures, FibonacciLevelsRunFromTheSecondPointPastTheFirst)
{
    // A level is the second price plus the ratio times the distance to the first: 0 gives 100,
    // 0.236 gives 102.36, 1 gives 110 and 1.618 gives 116.18. The table needs an entry for each
    // ratio in kFibRatios, in the same order.
    const float expected[] = {100, 102.36f, 103.82f, 105, 106.18f, 107.86f, 110, 116.18f, 126.18f, 136.18f};
    for (size_t i = 0; i < DrawingFigures::kFibRatios.size(); ++i)
        EXPECT_NEAR(DrawingFigures::levelAt(110, 100, DrawingFigures::kFibRatios[i]), expected[i], 0.001f) << i;
}

TEST(DrawingFigures, GannRaysPassThroughFractionsOfTheBoxToTheSecondPoint)
{
    const auto through = DrawingFigures::gannThroughPoints(Vec2(100, 100), Vec2(180, 260));
    // The box is 80 by 160. The first four points cut its far horizontal edge at 1/8, 1/4, 1/3 and
    // 1/2 of the width, the fifth is the corner, and the last four cut the far vertical edge at
    // 1/2, 1/3, 1/4 and 1/8 of the height.
    const Vec2 expected[] = {Vec2(110, 260), Vec2(120, 260), Vec2(126.67f, 260), Vec2(140, 260), Vec2(180, 260),
                             Vec2(180, 180), Vec2(180, 153.33f), Vec2(180, 140), Vec2(180, 120)};
    for (size_t i = 0; i < through.size(); ++i)
        expectNear(through[i], expected[i]);
}

TEST(DrawingFigures, AFlatFanHasItsLastFourRaysOnTheRayThroughTheSecondPoint)
{
    const Vec2 p0(100, 200);
    const Vec2 p1(300, 200);
    const auto through = DrawingFigures::gannThroughPoints(p0, p1);
    // With no height, any fraction of it is zero, so points 5 to 8 fall on the second point, which
    // is entry 4.
    const Vec2 middle = DrawingFigures::farEnd(p0, through[4], 99999);
    for (size_t i = 5; i < through.size(); ++i)
        expectNear(DrawingFigures::farEnd(p0, through[i], 99999), middle);
}

TEST(DrawingFigures, AFarEndLiesAtTheLengthOrOnItsStartForOnePoint)
{
    // The direction (3, 4) has length 5, so a length of 10 adds (6, 8). Two equal points give no
    // direction, and the start is returned.
    expectNear(DrawingFigures::farEnd(Vec2(10, 10), Vec2(13, 14), 10), Vec2(16, 18));
    expectNear(DrawingFigures::farEnd(Vec2(10, 10), Vec2(10, 10), 10), Vec2(10, 10));
}

TEST(DrawingFigures, ArrowHeadsAreTwelvePixelsAtAboutThirtyThreeDegreesFromTheShaft)
{
    const Vec2 tail(0, 0);
    const Vec2 tip(100, 0);
    const auto heads = DrawingFigures::arrowHeads(tail, tip, 12);
    // About 0.571 radians or 32.7 degrees: each stroke goes back some 10.1 along the shaft and 6.5
    // to its side.
    const float expectedAngle = float(M_PI / 2 - 1);
    for (const Vec2& head : heads) {
        EXPECT_NEAR(head.distance(tip), 12, 0.001f);
        EXPECT_LT(head.x, tip.x) << "the strokes point back along the shaft";
        EXPECT_NEAR(std::atan2(std::fabs(head.y), tip.x - head.x), expectedAngle, 0.001f);
    }
    EXPECT_NEAR(heads[0].y, -heads[1].y, 0.001f) << "one stroke on each side";
}

TEST(DrawingFigures, AnEllipseOutlineHasSeventyNineVerticesOnTheEllipse)
{
    const Vec2 centre(300, 200);
    const float a = 80;
    const float b = 30;
    const float angle = float(M_PI / 6);
    const auto outline = DrawingFigures::ellipseOutline(centre, a, b, angle);
    ASSERT_EQ(outline.size(), 79u);
    expectNear(outline.front(), centre + Vec2(a * std::cos(angle), a * std::sin(angle)), 0.05f);
    for (const Vec2& vertex : outline) {
        // Back into the ellipse's own axes.
        const Vec2 d = vertex - centre;
        // Turning back by the angle gives u along the axis of length a and v along that of b,
        // where the ellipse equation must come to 1.
        const float u = d.x * std::cos(angle) + d.y * std::sin(angle);
        const float v = -d.x * std::sin(angle) + d.y * std::cos(angle);
        EXPECT_NEAR(u * u / (a * a) + v * v / (b * b), 1, 0.001f);
    }
}

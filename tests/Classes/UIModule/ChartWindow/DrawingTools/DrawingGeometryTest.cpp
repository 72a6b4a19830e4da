// The drawing tools' plane geometry: the segment test, directions, the
// 30-degree snapping and the even-odd polygon test.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Vec2;
using namespace DrawingGeometry;

// Points whose foot on the line falls on an end or outside the segment must be refused, so the
// ends themselves never count as part of the line. The two right-angle rows pin that boundary, and
// a segment whose ends coincide is refused as well.
TEST(DrawingGeometryTest, TheDistanceToASegmentCountsOnlyWhereThePointProjectsInsideIt)
{
    struct Case {
        Vec2 p, a, b;
        bool projects;
        float distance;
        const char* what;
    };
    // Worked row: (0, 10) against the diagonal to (10, 10) has its foot at (5, 5), so the distance
    // is the root of 50, about 7.071. Rows that do not project carry a 0 that is never compared.
    const Case cases[] = {
        {{5, 3}, {0, 0}, {10, 0}, true, 3, "above the middle"},
        {{5, -4}, {0, 0}, {10, 0}, true, 4, "below the middle"},
        {{2, 2}, {0, 0}, {10, 10}, true, 0, "on a diagonal"},
        {{0, 10}, {0, 0}, {10, 10}, true, 7.0710678f, "beside a diagonal"},
        {{0, 0}, {0, 0}, {10, 0}, false, 0, "exactly on an end"},
        {{10.000001f, 0}, {0, 0}, {10, 0}, false, 0, "within a hair of an end"},
        {{0, 5}, {0, 0}, {10, 0}, false, 0, "a right angle at the first end"},
        {{10, 5}, {0, 0}, {10, 0}, false, 0, "a right angle at the second end"},
        {{-1, 1}, {0, 0}, {10, 0}, false, 0, "an obtuse angle before the segment"},
        {{12, 1}, {0, 0}, {10, 0}, false, 0, "an obtuse angle after the segment"},
        {{3, 3}, {4, 4}, {4, 4}, false, 0, "a segment of one point"},
    };
    for (const Case& c : cases) {
        // Starts at -1, which no row expects, so a call that returns true without writing the
        // distance fails the check below.
        float distance = -1;
        EXPECT_EQ(distanceToSegment(c.p, c.a, c.b, &distance), c.projects) << c.what;
        if (c.projects) {
            EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        }
    }
}

TEST(DrawingGeometryTest, ASegmentIsHitOnlyCloserThanTheReach)
{
    // The reach is exclusive: 19.9 away is a hit and exactly 20 is not.
    EXPECT_TRUE(hitsSegment({50, 19.9f}, {0, 0}, {100, 0}, 20));
    EXPECT_FALSE(hitsSegment({50, 20}, {0, 0}, {100, 0}, 20));
    EXPECT_FALSE(hitsSegment({100, 0}, {0, 0}, {100, 0}, 20)) << "an end is the control point's, not the line's";
    // Only about 5.1 from the end and well within the reach of 20, but past x = 100, so the
    // projection test refuses it.
    EXPECT_FALSE(hitsSegment({105, 1}, {0, 0}, {100, 0}, 20));
}

TEST(DrawingGeometryTest, DirectionsRunCounterClockwiseAndAreExactAlongTheAxes)
{
    struct Case {
        Vec2 to;
        float degrees;
    };
    // The last row lies a hair below the positive x axis and must wrap to just under 360 instead
    // of giving a small negative angle. A zero-length direction counts as 0 degrees.
    const Case cases[] = {
        {{10, 0}, 0},       {{0, 10}, 90},      {{-10, 0}, 180},     {{0, -10}, 270},     {{10, 10}, 45},
        {{-10, 10}, 135},   {{-10, -10}, 225},  {{10, -10}, 315},    {{0, 0}, 0},         {{1, -1e-6f}, 359.9999f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(angleBetween({0, 0}, c.to), c.degrees, 1e-3f) << c.to.x << "," << c.to.y;
    // Compared exactly, not within a tolerance, and from a start other than the origin: straight
    // up must be 90 and straight left 180 to the last bit.
    EXPECT_EQ(angleBetween({3, 3}, {3, 9}), 90.0f);
    EXPECT_EQ(angleBetween({3, 3}, {-7, 3}), 180.0f);
}

TEST(DrawingGeometryTest, AnglesSnapToTheNearestThirtyDegreesFromWholeDegrees)
{
    // A half step goes up, so 15 gives 30 and 45 gives 60. Rounding to the nearest whole degree
    // first would break the 14.99 row, since 15 would snap to 30. From 345 on the result is 360,
    // not 0.
    const std::pair<float, int> cases[] = {{0, 0},     {1.72f, 0},   {14.99f, 0}, {15, 30},   {44.9f, 30},
                                           {45, 60},   {50, 60},     {90, 90},    {200, 210}, {344.9f, 330},
                                           {345, 360}, {359.9f, 360}};
    for (const auto& [degrees, snapped] : cases)
        EXPECT_EQ(snapAngle(degrees), snapped) << degrees;
}

TEST(DrawingGeometryTest, SnappingTurnsThePointerAboutTheAnchorAndKeepsItsDistance)
{
    const Vec2 anchor(200, 100);
    // The offset (100, 3) points at about 1.72 degrees, which snaps to 0. The point keeps its full
    // distance, about 100.045, and not just the 100 of its x offset.
    const Vec2 level = snapToAngle(anchor, anchor + Vec2(100, 3));
    EXPECT_EQ(level.y, anchor.y) << "100 right and 3 up lands level";
    EXPECT_NEAR(level.x - anchor.x, std::sqrt(100.0f * 100 + 9), 1e-3f);

    // Builds a point 80 away at 50 degrees, which is nearer to 60 than to 30; the turned point
    // must still be 80 away.
    const float radians = 50 * 3.14159265f / 180;
    const Vec2 fifty = anchor + Vec2(80 * std::cos(radians), 80 * std::sin(radians));
    const Vec2 sixty = snapToAngle(anchor, fifty);
    EXPECT_NEAR(angleBetween(anchor, sixty), 60, 1e-3f);
    EXPECT_NEAR(anchor.distance(sixty), 80, 1e-3f);

    // The arguments are a radius and then an angle in degrees: 10 at 90 degrees lands straight
    // above the anchor.
    EXPECT_NEAR(rotateAround(anchor, 10, 90).x, anchor.x, 1e-4f);
    EXPECT_NEAR(rotateAround(anchor, 10, 90).y, anchor.y + 10, 1e-4f);
}

TEST(DrawingGeometryTest, PointsInPolygonsFollowTheEvenOddRule)
{
    // The corners are listed once, without repeating the first, so the edge from the last back to
    // the first is implied.
    const Vec2 square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // A "U": the notch between its arms is outside.
    const Vec2 notched[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    // A star drawn in one stroke: its centre is crossed twice, so outside.
    const Vec2 star[] = {{50, 100}, {80, 0}, {0, 60}, {100, 60}, {20, 0}};
    struct Case {
        const Vec2* vertices;
        int count;
        Vec2 p;
        bool inside;
        const char* what;
    };
    // A line going right from the notch point (15, 20) crosses the edges at x = 20 and x = 30, an
    // even count, so it is outside; from (5, 20) it crosses three edges and is inside. The last
    // row passes only two of the square's corners through the count.
    const Case cases[] = {
        {square, 4, {5, 5}, true, "square centre"},
        {square, 4, {15, 5}, false, "right of the square"},
        {square, 4, {5, -1}, false, "below the square"},
        {notched, 8, {5, 20}, true, "left arm"},
        {notched, 8, {15, 20}, false, "the notch"},
        {notched, 8, {15, 5}, true, "the base"},
        {star, 5, {50, 40}, false, "the star's centre"},
        {star, 5, {50, 80}, true, "the star's top point"},
        {square, 2, {5, 5}, false, "two vertices are no polygon"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pointInPolygon(c.vertices, c.count, c.p), c.inside) << c.what;
}

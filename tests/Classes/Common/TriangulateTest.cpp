/*
 * Cuts polygons into triangles and checks the result by geometry rather than by a fixed list,
 * since several divisions of one shape are right. The helper expectCovers combines count, winding,
 * position and total area. The tests feed it squares and concave shapes in both directions, then
 * try input that cannot be divided completely. The last test goes below process to the corner
 * check that decides whether a triangle may be cut off.
 */
#include "Classes/Common/Triangulate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Vec2;

namespace {

// Three consecutive points make one triangle, so triangle 1 is points 3, 4 and 5.
std::vector<Vec2> triangle(const std::vector<Vec2>& points, size_t index)
{
    return {points[3 * index], points[3 * index + 1], points[3 * index + 2]};
}

// Crossings of a ray to the right: odd means inside.
bool insidePolygon(const std::vector<Vec2>& polygon, const Vec2& p)
{
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2& a = polygon[i];
        const Vec2& b = polygon[j];
        // The edge counts only if its ends lie on different sides of the height of p. That leaves
        // out level edges, so the division by b.y - a.y is never by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// The triangles are counter-clockwise, lie inside the polygon and cover it.
void expectCovers(const std::vector<Vec2>& polygon, const std::vector<Vec2>& triangles)
{
    // Dividing a polygon of n points gives n - 2 triangles: 2 for a square, 4 for the L with six
    // corners.
    ASSERT_EQ(triangles.size(), 3 * (polygon.size() - 2));
    float covered = 0;
    for (size_t t = 0; t < triangles.size() / 3; ++t) {
        std::vector<Vec2> corners = triangle(triangles, t);
        float area = Triangulate::area(corners);
        // The area carries a sign, positive for counter-clockwise corners, so this checks the
        // winding as well.
        EXPECT_GT(area, 0.0f) << "triangle " << t;
        covered += area;
        Vec2 centre((corners[0].x + corners[1].x + corners[2].x) / 3, (corners[0].y + corners[1].y + corners[2].y) / 3);
        EXPECT_TRUE(insidePolygon(polygon, centre)) << "triangle " << t;
    }
    // A clockwise polygon has negative area while its triangles are positive, hence the absolute
    // value. Overlaps or gaps would normally change the sum.
    EXPECT_NEAR(covered, std::fabs(Triangulate::area(polygon)), 1e-5);
}

TEST(Triangulate, SquareEitherWay)
{
    const std::vector<Vec2> counterClockwise = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const std::vector<Vec2> clockwise = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    EXPECT_FLOAT_EQ(Triangulate::area(counterClockwise), 1.0f);
    EXPECT_FLOAT_EQ(Triangulate::area(clockwise), -1.0f);
    for (const auto& square : {counterClockwise, clockwise}) {
        std::vector<Vec2> out;
        EXPECT_TRUE(Triangulate::process(square, out));
        expectCovers(square, out);
    }
}

TEST(Triangulate, ConcaveShapes)
{
    const std::vector<Vec2> shapes[] = {
        {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}},                  // L, reflex corner (1, 1)
        {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}},  // U
        {{0, 0}, {3, 1}, {6, 0}, {5, 3}, {6, 6}, {3, 5}, {0, 6}, {1, 3}},  // four-pointed star
    };
    for (const auto& shape : shapes) {
        std::vector<Vec2> out;
        EXPECT_TRUE(Triangulate::process(shape, out));
        expectCovers(shape, out);
        std::vector<Vec2> reversed(shape.rbegin(), shape.rend());
        // Emptied so that the count covers the second run alone.
        out.clear();
        EXPECT_TRUE(Triangulate::process(reversed, out));
        expectCovers(reversed, out);
    }
}

TEST(Triangulate, TooFewPointsOrCollinear)
{
    // Starts with a point in it, to show that refusing too few points leaves the output as it was.
    std::vector<Vec2> out = {{9, 9}};
    EXPECT_FALSE(Triangulate::process({{0, 0}, {1, 1}}, out));
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    // Three points on one line enclose no area, so there is no triangle to cut.
    EXPECT_FALSE(Triangulate::process({{0, 0}, {1, 1}, {2, 2}}, out));
    EXPECT_TRUE(out.empty());
}

TEST(Triangulate, SelfIntersectingGivesUpKeepingWhatItFound)
{
    // A figure eight: two loops that cross at (2, 1).
    const std::vector<Vec2> eight = {{0, 0}, {1, 0}, {3, 2}, {4, 2}, {4, 0}, {3, 0}, {1, 2}, {0, 2}};
    std::vector<Vec2> out;
    EXPECT_FALSE(Triangulate::process(eight, out));
    // A false result can still come with triangles in the output, so callers must look at the
    // return value and not at whether the output is empty.
    EXPECT_FALSE(out.empty());
    EXPECT_EQ(out.size() % 3, 0u);
}

TEST(Triangulate, CornerOnTheCandidateEdgeCountsAsInside)
{
    // D lies on the diagonal A-C, so the first candidate A, B, C is no ear.
    const Vec2 a(0, 0), b(2, 0), c(2, 2), d(1, 1);
    EXPECT_TRUE(Triangulate::insideTriangle(a, b, c, d));
    // A triangle's own corner counts as inside too, so a search for blocking points has to pass
    // over the three corners themselves.
    EXPECT_TRUE(Triangulate::insideTriangle(a, b, c, a));
    EXPECT_FALSE(Triangulate::insideTriangle(a, b, c, Vec2(0.5f, 1.0f)));
    // The list starts at B, so positions 3, 0, 1 name A, B, C and positions 0, 1, 2 name B, C, D.
    const std::vector<Vec2> contour = {b, c, d, a};
    const std::vector<int> indices = {0, 1, 2, 3};
    // D blocks the first candidate by lying on its edge; cutting B off there would leave A, C and
    // D on one line with no area.
    EXPECT_FALSE(Triangulate::snip(contour, 3, 0, 1, 4, indices));
    EXPECT_TRUE(Triangulate::snip(contour, 0, 1, 2, 4, indices));

    std::vector<Vec2> out;
    EXPECT_TRUE(Triangulate::process(contour, out));
    ASSERT_EQ(out.size(), 6u);
    // B, C, D goes first because A lies outside it; the rest is D, A, B, and both have area 1.
    EXPECT_EQ(triangle(out, 0), std::vector<Vec2>({b, c, d}));
    EXPECT_EQ(triangle(out, 1), std::vector<Vec2>({d, a, b}));
}

}  // namespace

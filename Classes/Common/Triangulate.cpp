/*
 * Clips ears on a list of contour indices, so the contour itself stays unchanged. process orders
 * the indices by the sign of area, then moves a window of three neighbouring corners round the
 * list and asks snip about each; snip uses insideTriangle on the other corners. An accepted ear
 * goes to the output and its middle corner leaves the list.
 */
#include "Classes/Common/Triangulate.h"

#include <cstddef>

using engine::Vec2;

namespace {

// Below this doubled triangle area a corner counts as reflex or flat.
constexpr float kConvexEpsilon = 1e-10f;

float cross(float x1, float y1, float x2, float y2) { return x1 * y2 - y1 * x2; }

// The contour point at a position of the index array.
const Vec2& corner(const std::vector<Vec2>& contour, const std::vector<int>& indices, int position)
{
    return contour[size_t(indices[size_t(position)])];
}

}  // namespace

float Triangulate::area(const std::vector<Vec2>& contour)
{
    float doubled = 0.0f;
    // p trails q by one and starts at the last point, so the closing edge is counted too. The unit
    // square sums to 2, which halves to 1.
    for (size_t p = contour.size() - 1, q = 0; q < contour.size(); p = q++)
        doubled += contour[p].x * contour[q].y - contour[q].x * contour[p].y;
    return doubled * 0.5f;
}

bool Triangulate::insideTriangle(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& p)
{
    // P is inside when it lies on or to the left of all three edges, walked counter-clockwise.
    return cross(c.x - b.x, c.y - b.y, p.x - b.x, p.y - b.y) >= 0.0f &&
           cross(a.x - c.x, a.y - c.y, p.x - c.x, p.y - c.y) >= 0.0f &&
           cross(b.x - a.x, b.y - a.y, p.x - a.x, p.y - a.y) >= 0.0f;
}

bool Triangulate::snip(const std::vector<Vec2>& contour, int u, int v, int w, int count,
                       const std::vector<int>& indices)
{
    const Vec2& a = corner(contour, indices, u);
    const Vec2& b = corner(contour, indices, v);
    const Vec2& c = corner(contour, indices, w);
    if (cross(b.x - a.x, b.y - a.y, c.x - a.x, c.y - a.y) < kConvexEpsilon)
        return false;
    for (int p = 0; p < count; ++p) {
        if (p != u && p != v && p != w && insideTriangle(a, b, c, corner(contour, indices, p)))
            return false;
    }
    return true;
}

bool Triangulate::process(const std::vector<Vec2>& contour, std::vector<Vec2>& output)
{
    int n = int(contour.size());
    if (n < 3)
        return false;

    // Walk the corners counter-clockwise whichever way the contour runs.
    std::vector<int> indices(size_t(n), 0);
    bool counterClockwise = area(contour) > 0.0f;
    for (int i = 0; i < n; ++i)
        indices[size_t(i)] = counterClockwise ? i : n - 1 - i;

    int remaining = n;
    // Failed ear tests allowed in a row before giving up.
    int attempts = 2 * remaining;
    // With four corners the first window is 3, 0, 1 and a failed test moves it on to 0, 1, 2.
    // After a cut the next corner has slid into position v, or v equals remaining and u wraps to
    // 0.
    for (int v = n - 1; remaining > 2;) {
        if (attempts < 1)
            return false;
        int u = v < remaining ? v : 0;
        v = u + 1 < remaining ? u + 1 : 0;
        int w = v + 1 < remaining ? v + 1 : 0;
        if (snip(contour, u, v, w, remaining, indices)) {
            output.push_back(corner(contour, indices, u));
            output.push_back(corner(contour, indices, v));
            output.push_back(corner(contour, indices, w));
            indices.erase(indices.begin() + v);
            --remaining;
            // A cut can turn other corners into ears, so the allowance starts afresh at two rounds
            // of the shorter list.
            attempts = 2 * remaining;
        } else {
            --attempts;
        }
    }
    return true;
}

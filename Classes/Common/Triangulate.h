#pragma once

#include "engine/core/Vec2.h"

#include <vector>

// Cuts simple polygons into triangles for filled drawing, by ear clipping:
// it keeps finding a convex corner whose triangle holds no other corner,
// emits that triangle and cuts the corner off.
class Triangulate {
public:
    // Appends the triangles of the contour (points in order around the
    // polygon, either direction) to the output, three counter-clockwise points
    // each; n points give n - 2 triangles. False for fewer than 3 points
    // (nothing appended) or when the polygon cannot be cut because it crosses
    // itself or is degenerate (the triangles found so far stay appended).
    static bool process(const std::vector<engine::Vec2>& contour, std::vector<engine::Vec2>& output);

    // The signed area, positive for a counter-clockwise contour.
    static float area(const std::vector<engine::Vec2>& contour);

    // Whether P lies in the triangle A, B, C (counter-clockwise); points on an
    // edge or a corner count as inside.
    static bool insideTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                               const engine::Vec2& p);

    // Whether the corners at positions u, v, w of the index array (the first
    // `count` entries are the corners not yet cut off) form an ear: the
    // corner at v is convex and no other remaining corner lies in the triangle.
    static bool snip(const std::vector<engine::Vec2>& contour, int u, int v, int w, int count,
                     const std::vector<int>& indices);
};

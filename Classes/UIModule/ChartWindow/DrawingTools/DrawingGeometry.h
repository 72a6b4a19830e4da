#pragma once

#include "engine/core/Vec2.h"

// The plane geometry of the drawing tools, in view coordinates: pure
// functions, no view and no state.
namespace DrawingGeometry {

// Points this close count as one.
constexpr double kSamePoint = 0.00001;

// The distance from p to the segment ab, when p projects strictly inside it:
// false for a degenerate segment, for p on an end, and where the angle at a
// or at b is 90 degrees or more. The distance comes from the triangle's area
// by Heron's formula (2 x area / |ab|).
bool distanceToSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, float* distance);
// Whether p projects onto the segment and lies closer to it than reach.
bool hitsSegment(const engine::Vec2& p, const engine::Vec2& a, const engine::Vec2& b, float reach);
// The direction from one point to another in degrees, 0 to below 360,
// counter-clockwise from the positive x axis; exactly 0, 90, 180 and 270
// along the axes (0 for two equal points).
float angleBetween(const engine::Vec2& from, const engine::Vec2& to);
// The point at the distance from the centre in the direction of the angle
// (degrees, counter-clockwise from the positive x axis).
engine::Vec2 rotateAround(const engine::Vec2& centre, float distance, float degrees);
// The angle rounded to the nearest multiple of 30 degrees: the whole
// degrees plus 15, divided by 30 with the remainder dropped, times 30.
int snapAngle(float degrees);
// The pointer turned about the anchor onto the nearest multiple of 30
// degrees, its distance from the anchor kept.
engine::Vec2 snapToAngle(const engine::Vec2& anchor, const engine::Vec2& pointer);
// Even-odd ray casting; false for fewer than three vertices.
bool pointInPolygon(const engine::Vec2* vertices, int count, const engine::Vec2& p);

}  // namespace DrawingGeometry

#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec2.h"

#include <array>
#include <vector>

// The derived figures of the shape, range and level tools in view
// coordinates: pure functions and their tables, no view and no state.
namespace DrawingFigures {

// The fills of the shapes: red (ellipse, circle, polygon) and yellow
// (rectangle, ranges), both at 15 %.
constexpr engine::Color4F kRedFill(0.7f, 0.1f, 0.1f, 0.15f);
constexpr engine::Color4F kYellowFill(0.7f, 0.7f, 0.1f, 0.15f);

// The Fibonacci ratios, level 0 at the second point, 1 at the first.
constexpr int kFibLevels = 10;
extern const std::array<float, kFibLevels> kFibRatios;
// The fan's rays: through the horizontal of the second point (0 to 3),
// through the second point (4), through its vertical (5 to 8).
constexpr int kGannRays = 9;
extern const std::array<float, kGannRays> kGannRatios;
extern const std::array<const char*, kGannRays> kGannTexts;
// The fills between levels and between rays; every second one is clear.
constexpr int kBands = 9;
extern const std::array<engine::Color4F, kBands> kBandColours;

// The corners of the rectangle that two opposite corners span, in order
// around it from the first.
std::array<engine::Vec2, 4> rectangleCorners(const engine::Vec2& a, const engine::Vec2& b);
// Where a ratio's level lies between the second value (ratio 0) and the
// first (ratio 1), beyond the first above 1.
float levelAt(float first, float second, float ratio);
// The points the fan's rays pass through.
std::array<engine::Vec2, kGannRays> gannThroughPoints(const engine::Vec2& p0, const engine::Vec2& p1);
// The point at the length from `from` towards `through`; `from` itself when
// the two coincide.
engine::Vec2 farEnd(const engine::Vec2& from, const engine::Vec2& through, float length);
// The ends of an arrow's two head strokes of the length: the shaft turned by
// +2 and -2 radians about the tail gives each stroke's direction from the
// tip.
std::array<engine::Vec2, 2> arrowHeads(const engine::Vec2& tail, const engine::Vec2& tip, float length);
// The outline of the ellipse of half axes a (at the angle, radians) and b
// about the centre: the vertex at 2 pi, then those at 0.08, 0.16, ... up to
// 2 pi, the angle summed in single precision (79 vertices).
std::vector<engine::Vec2> ellipseOutline(const engine::Vec2& centre, float a, float b, float angle);

}  // namespace DrawingFigures

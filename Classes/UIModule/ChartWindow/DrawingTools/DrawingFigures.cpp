/*
 * Computes corners, levels, rays, arrow heads and ellipse outlines from plain coordinates. farEnd
 * is the shared step: it sets a point at a given distance along a direction, and arrowHeads uses
 * it for both strokes. Callers keep the results themselves and must ask again when their points
 * change.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFigures.h"

#include <cmath>

using namespace engine;

namespace DrawingFigures {

const std::array<float, kFibLevels> kFibRatios = {0, 0.236f, 0.382f, 0.5f, 0.618f, 0.786f, 1, 1.618f, 2.618f, 3.618f};
// The ratios rise to 1 at index 4 and fall again, matching gannThroughPoints, which applies the
// first four to the width and the last four to the height.
const std::array<float, kGannRays> kGannRatios = {0.125f, 0.25f, 0.333333f, 0.5f, 1, 0.5f, 0.333333f, 0.25f, 0.125f};
const std::array<const char*, kGannRays> kGannTexts = {"1/8", "1/4", "1/3", "1/2", "1/1",
                                                       "1/2", "1/3", "1/4", "1/8"};
const std::array<Color4F, kBands> kBandColours = {
    Color4F(0.93f, 0.41f, 0.25f, 0.13f), Color4F(0.97f, 0.71f, 0.32f, 0), Color4F(0.71f, 0.83f, 0.40f, 0.13f),
    Color4F(0.49f, 0.81f, 0.96f, 0),     Color4F(0.98f, 0.80f, 0.54f, 0.13f), Color4F(0.77f, 0.42f, 0.43f, 0),
    Color4F(0.95f, 0.61f, 0.46f, 0.13f), Color4F(0.54f, 0.44f, 0.53f, 0),     Color4F(0.95f, 0.62f, 0.76f, 0.13f)};

std::array<Vec2, 4> rectangleCorners(const Vec2& a, const Vec2& b)
{
    return {a, Vec2(b.x, a.y), b, Vec2(a.x, b.y)};
}

float levelAt(float first, float second, float ratio)
{
    return second + ratio * (first - second);
}

// For p0 (0, 0) and p1 (80, 40), ray 0 passes through (10, 40), ray 4 through (80, 40) and ray 8
// through (80, 5).
std::array<Vec2, kGannRays> gannThroughPoints(const Vec2& p0, const Vec2& p1)
{
    const Vec2 d = p1 - p0;
    std::array<Vec2, kGannRays> through;
    for (int i = 0; i < 4; ++i)
        through[size_t(i)] = Vec2(p0.x + kGannRatios[size_t(i)] * d.x, p1.y);
    through[4] = p1;
    for (int i = 5; i < kGannRays; ++i)
        through[size_t(i)] = Vec2(p1.x, p0.y + kGannRatios[size_t(i)] * d.y);
    return through;
}

Vec2 farEnd(const Vec2& from, const Vec2& through, float length)
{
    const Vec2 d = through - from;
    const float norm = d.length();
    // Two equal points have no direction, and the division below would be by zero. An arrow of no
    // length therefore gets both head ends on its tip.
    if (norm <= 0)
        return from;
    return from + d * (length / norm);
}

std::array<Vec2, 2> arrowHeads(const Vec2& tail, const Vec2& tip, float length)
{
    const Vec2 d = tip - tail;
    std::array<Vec2, 2> heads;
    for (size_t i = 0; i < 2; ++i) {
        // Tail, tip and turned tip form a triangle with two equal sides and 2 radians (about 115
        // degrees) between them, so each head stroke makes about 33 degrees with the shaft,
        // however long the shaft is.
        const float angle = i == 0 ? 2.0f : -2.0f;
        const Vec2 turned(d.x * std::cos(angle) - d.y * std::sin(angle), d.x * std::sin(angle) + d.y * std::cos(angle));
        heads[i] = farEnd(tip, tail + turned, length);
    }
    return heads;
}

std::vector<Vec2> ellipseOutline(const Vec2& centre, float a, float b, float angle)
{
    constexpr float kTwoPi = 6.2831853f;
    constexpr float kStep = 0.08f;
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    std::vector<Vec2> outline;
    auto add = [&](float t) {
        const float x = a * std::cos(t);
        const float y = b * std::sin(t);
        outline.emplace_back(centre.x + x * c - y * s, centre.y + x * s + y * c);
    };
    // The summed steps end near 6.24, just short of a full turn; this first vertex at 2 pi is
    // where a closed outline joins up.
    add(kTwoPi);
    for (float t = kStep; t <= kTwoPi; t += kStep)
        add(t);
    return outline;
}

}  // namespace DrawingFigures

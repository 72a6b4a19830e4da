/*
 * Builds a glyph's signed distance field from two unsigned transforms, one of the coverage and one
 * of its inverse. For each, computeGradient estimates the edge direction at partly covered pixels,
 * edtaa3 seeds those pixels with sub-pixel distances, and its sweeps spread the nearest edge pixel
 * as an offset from neighbour to neighbour until nothing improves. edgeDistance and distanceToEdge
 * turn coverage and offsets into distances. The work is done in doubles and becomes bytes only at
 * the end.
 */
#include "engine/scene/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kSqrt2 = 1.4142136;
// A pixel with no edge in reach.
constexpr double kFar = 1000000.0;
// A candidate must be nearer by more than this to replace a distance.
constexpr double kEpsilon = 1e-3;

// How far each pixel lies outside the edge of the coverage (pixels inside
// count 0).
std::vector<double> distancesOutside(const std::vector<double>& img, int width, int height)
{
    std::vector<double> gx;
    std::vector<double> gy;
    DistanceField::computeGradient(img, width, height, gx, gy);
    std::vector<short> distx;
    std::vector<short> disty;
    std::vector<double> dist;
    DistanceField::edtaa3(img, gx, gy, width, height, distx, disty, dist);
    // Edge pixels more than half covered come out negative. They count 0 here, since the transform
    // of the inverted coverage measures them: axis-aligned coverage 0.75 gives -0.25 here and 0.25
    // there.
    for (double& d : dist)
        d = std::max(d, 0.0);
    return dist;
}

}  // namespace

std::vector<unsigned char> DistanceField::makeDistanceMap(const unsigned char* img, int width, int height)
{
    const int outWidth = width + 2 * Spread;
    const int outHeight = height + 2 * Spread;
    const size_t pixels = size_t(outWidth) * size_t(outHeight);
    // The margin starts with coverage 0, which also keeps glyph pixels off the border that
    // computeGradient skips.
    std::vector<double> coverage(pixels, 0.0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            coverage[size_t(y + Spread) * size_t(outWidth) + size_t(x + Spread)] = img[y * width + x] / 255.0;
    }
    const std::vector<double> outside = distancesOutside(coverage, outWidth, outHeight);
    // Inverting the coverage swaps inside and outside, so the same transform now measures the
    // distances within the glyph.
    for (double& c : coverage)
        c = 1 - c;
    const std::vector<double> inside = distancesOutside(coverage, outWidth, outHeight);

    std::vector<unsigned char> out(pixels);
    for (size_t i = 0; i < pixels; ++i) {
        // A pixel next to a hard vertical edge lies 0.5 away: 120 outside, 136 inside. The clamp
        // is reached 8 pixels outside (0) and just under 8 inside (255). An empty bitmap has no
        // edge, so its huge distances give 0 everywhere.
        const double value = 128 - (outside[i] - inside[i]) * 16;
        out[i] = static_cast<unsigned char>(std::clamp(value, 0.0, 255.0));
    }
    return out;
}

void DistanceField::computeGradient(const std::vector<double>& img, int width, int height, std::vector<double>& gx,
                                    std::vector<double>& gy)
{
    gx.assign(img.size(), 0.0);
    gy.assign(img.size(), 0.0);
    // The outermost rows and columns lack some of the 8 neighbours and keep a zero gradient.
    for (int y = 1; y < height - 1; ++y) {
        for (int x = 1; x < width - 1; ++x) {
            const int k = y * width + x;
            if (!(img[k] > 0 && img[k] < 1))
                continue;
            // Sobel-like weights over the 8 neighbours, symmetric in x and y.
            const double aboveLeft = img[k - width - 1];
            const double above = img[k - width];
            const double aboveRight = img[k - width + 1];
            const double left = img[k - 1];
            const double right = img[k + 1];
            const double belowLeft = img[k + width - 1];
            const double below = img[k + width];
            const double belowRight = img[k + width + 1];
            // Right minus left, and below minus above in the next line, so the vector points
            // towards higher coverage.
            double x1 = -aboveLeft - kSqrt2 * left - belowLeft + aboveRight + kSqrt2 * right + belowRight;
            double y1 = -aboveLeft - kSqrt2 * above - aboveRight + belowLeft + kSqrt2 * below + belowRight;
            const double length = std::sqrt(x1 * x1 + y1 * y1);
            // Evenly surrounded pixels, such as a lone dot, have no direction; the zero gradient
            // stays and edgeDistance falls back to 0.5 - a.
            if (length > 0) {
                x1 /= length;
                y1 /= length;
            }
            gx[k] = x1;
            gy[k] = y1;
        }
    }
}

// Treats the edge as a straight line crossing a unit pixel and finds how far from the centre it
// must lie to leave the area a covered. Positive means that the centre is outside, negative that
// it is inside.
double DistanceField::edgeDistance(double gx, double gy, double a)
{
    // For an edge parallel to a pixel side the area grows linearly: coverage 0.25 gives 0.25,
    // coverage 0.75 gives -0.25. A zero gradient takes this way too.
    if (gx == 0 || gy == 0)
        return 0.5 - a;
    const double length = std::sqrt(gx * gx + gy * gy);
    if (length > 0) {
        gx /= length;
        gy /= length;
    }
    // By symmetry all directions fold into one octant with gx >= gy, which also keeps the division
    // below away from zero.
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy)
        std::swap(gx, gy);
    // The area covered when the line just passes through a corner. Below it the covered part is a
    // triangle, above 1 - a1 the uncovered part is one, and between them the area is linear. On a
    // diagonal a1 is 0.5, and a = 0.125 gives about 0.707 - 0.354 = 0.354.
    const double a1 = 0.5 * gy / gx;
    if (a < a1)
        return 0.5 * (gx + gy) - std::sqrt(2 * gx * gy * a);
    if (a < 1 - a1)
        return (0.5 - a) * gx;
    return -0.5 * (gx + gy) + std::sqrt(2 * gx * gy * (1 - a));
}

double DistanceField::distanceToEdge(const std::vector<double>& img, const std::vector<double>& gx,
                                     const std::vector<double>& gy, int width, int index, int dx, int dy)
{
    // Steps back from the pixel by the offset: index 12 at width 5 with offset (1, 1) leads to 12
    // - 1 - 5 = 6.
    const long closest = long(index) - dx - long(dy) * width;
    if (closest < 0 || size_t(closest) >= img.size())
        return kFar;
    const double a = std::clamp(img[size_t(closest)], 0.0, 1.0);
    // The offset led to an uncovered pixel, which has no edge to measure to; the candidate loses
    // against any real distance.
    if (a == 0)
        return kFar;
    const double length = std::sqrt(double(dx) * dx + double(dy) * dy);
    if (length == 0)
        return edgeDistance(gx[size_t(closest)], gy[size_t(closest)], a);
    // Away from the edge pixel, the direction of the offset stands in for the gradient. Offset (3,
    // 4) to a half covered pixel gives 5 + 0 = 5.
    return length + edgeDistance(dx, dy, a);
}

void DistanceField::edtaa3(const std::vector<double>& img, const std::vector<double>& gx,
                           const std::vector<double>& gy, int width, int height, std::vector<short>& distx,
                           std::vector<short>& disty, std::vector<double>& dist)
{
    const size_t pixels = img.size();
    distx.assign(pixels, 0);
    disty.assign(pixels, 0);
    dist.assign(pixels, 0.0);
    // Seeds: uncovered pixels start far away, partly covered ones at their own edge distance,
    // fully covered ones at 0.
    for (size_t i = 0; i < pixels; ++i) {
        if (img[i] <= 0)
            dist[i] = kFar;
        else if (img[i] < 1)
            dist[i] = edgeDistance(gx[i], gy[i], img[i]);
    }
    if (width <= 0 || height <= 0)
        return;

    bool changed = false;
    // Offers pixel i the edge pixel that neighbour c leads to, one step
    // further (stepX, stepY) towards i.
    auto test = [&](int i, int c, int stepX, int stepY) {
        const int newX = distx[size_t(c)] + stepX;
        const int newY = disty[size_t(c)] + stepY;
        const double newDist = distanceToEdge(img, gx, gy, width, i, newX, newY);
        // Each accepted candidate must gain more than the epsilon, so rounding noise cannot keep
        // the outer loop running for ever.
        if (newDist < dist[size_t(i)] - kEpsilon) {
            distx[size_t(i)] = short(newX);
            disty[size_t(i)] = short(newY);
            dist[size_t(i)] = newDist;
            changed = true;
        }
    };
    // Pixels at or below 0 are inside, or at least half covered, and keep their seed.
    auto open = [&](int i) { return dist[size_t(i)] > 0; };

    const int w = width;
    // One pair of sweeps may leave a pixel with a neighbour's outdated offset, so both repeat
    // until a full round changes nothing.
    do {
        changed = false;
        // Top to bottom: from above and the left, then from the right.
        for (int y = 1; y < height; ++y) {
            int i = y * w;
            if (open(i)) {
                test(i, i - w, 0, 1);
                if (w > 1)
                    test(i, i - w + 1, -1, 1);
            }
            ++i;
            for (int x = 1; x < w - 1; ++x, ++i) {
                if (!open(i))
                    continue;
                test(i, i - 1, 1, 0);
                test(i, i - w - 1, 1, 1);
                test(i, i - w, 0, 1);
                test(i, i - w + 1, -1, 1);
            }
            if (w > 1 && open(i)) {
                test(i, i - 1, 1, 0);
                test(i, i - w - 1, 1, 1);
                test(i, i - w, 0, 1);
            }
            // The pass above carried offsets rightwards only; this one carries them back to the
            // left within the same row.
            for (i = y * w + w - 2; i >= y * w; --i) {
                if (open(i))
                    test(i, i + 1, -1, 0);
            }
        }
        // Bottom to top: from below and the right, then from the left.
        for (int y = height - 2; y >= 0; --y) {
            int i = y * w + w - 1;
            if (open(i)) {
                test(i, i + w, 0, -1);
                if (w > 1)
                    test(i, i + w - 1, 1, -1);
            }
            --i;
            for (int x = w - 2; x > 0; --x, --i) {
                if (!open(i))
                    continue;
                test(i, i + 1, -1, 0);
                test(i, i + w + 1, -1, -1);
                test(i, i + w, 0, -1);
                test(i, i + w - 1, 1, -1);
            }
            if (w > 1 && open(i)) {
                test(i, i + 1, -1, 0);
                test(i, i + w + 1, -1, -1);
                test(i, i + w, 0, -1);
            }
            for (i = y * w + 1; i < y * w + w; ++i) {
                if (open(i))
                    test(i, i - 1, 1, 0);
            }
        }
    } while (changed);
}

}  // namespace engine

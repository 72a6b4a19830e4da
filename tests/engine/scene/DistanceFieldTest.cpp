/*
 * Checks how coverage bitmaps turn into distance fields, from the finished map down to the
 * gradient and edge-distance steps it is based on. makeDistanceMap adds three pixels on all four
 * sides, so a w by h bitmap gives (w + 6) by (h + 6) bytes, stored row by row. In them 128 marks
 * the edge, higher values lie inside the shape and lower ones outside.
 */
#include "engine/scene/DistanceField.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::DistanceField;

namespace {

TEST(DistanceField, OnePixelGivesASevenBySevenFieldPeakingAtItsPlace)
{
    const unsigned char pixel = 255;
    const std::vector<unsigned char> field = DistanceField::makeDistanceMap(&pixel, 1, 1);
    ASSERT_EQ(field.size(), 49u);
    // The margin moves the bitmap's only pixel to column 3, row 3. Its centre lies half a pixel
    // inside the shape, just above 128.
    const int peak = field[3 * 7 + 3];
    EXPECT_GT(peak, 128);
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 7; ++x) {
            if (x != 3 || y != 3) {
                EXPECT_LT(field[size_t(y * 7 + x)], 128) << x << ", " << y;
            }
            // Mirror images across both axes.
            EXPECT_EQ(field[size_t(y * 7 + x)], field[size_t(y * 7 + 6 - x)]) << x << ", " << y;
            EXPECT_EQ(field[size_t(y * 7 + x)], field[size_t((6 - y) * 7 + x)]) << x << ", " << y;
        }
    }
}

TEST(DistanceField, AnEmptyBitmapHasNoEdgeAndGivesZeros)
{
    const std::vector<unsigned char> empty(4 * 3, 0);
    const std::vector<unsigned char> field = DistanceField::makeDistanceMap(empty.data(), 4, 3);
    ASSERT_EQ(field.size(), size_t(10 * 9));
    for (unsigned char value : field)
        ASSERT_EQ(value, 0);
}

TEST(DistanceField, ValuesFallSixteenPerPixelOutwardAndRiseInward)
{
    const int side = 20;
    const std::vector<unsigned char> block(side * side, 255);
    const std::vector<unsigned char> field = DistanceField::makeDistanceMap(block.data(), side, side);
    const int width = side + 6;
    // Takes field coordinates, in which the block covers 3 to 22 on both axes. At (13, 13) the
    // nearest side is 9.5 pixels away, and 128 + 9.5 * 16 = 280 passes a byte's range.
    auto at = [&](int x, int y) { return int(field[size_t(y * width + x)]); };
    // Far inside: clamped at the top.
    EXPECT_EQ(at(3 + 10, 3 + 10), 255);
    // Pixel centres 1.5, 0.5 outside and 0.5, 1.5 inside the left edge.
    EXPECT_NEAR(at(1, 13), 128 - 24, 2);
    EXPECT_NEAR(at(2, 13), 128 - 8, 2);
    EXPECT_NEAR(at(3, 13), 128 + 8, 2);
    EXPECT_NEAR(at(4, 13), 128 + 24, 2);
}

TEST(DistanceField, TheGradientOfAStraightEdgeIsPerpendicularToIt)
{
    // Columns: covered, covered, half, empty, empty; and the same turned.
    const double column[5] = {1, 1, 0.5, 0, 0};
    std::vector<double> vertical(25);
    std::vector<double> horizontal(25);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            vertical[size_t(y * 5 + x)] = column[x];
            horizontal[size_t(y * 5 + x)] = column[y];
        }
    }
    std::vector<double> gx;
    std::vector<double> gy;
    DistanceField::computeGradient(vertical, 5, 5, gx, gy);
    // Index 12 is the centre pixel (2, 2). The gradient points towards greater coverage, here to
    // the left, and has length 1.
    EXPECT_NEAR(gx[12], -1, 1e-9);
    EXPECT_NEAR(gy[12], 0, 1e-9);
    // Fully covered and border pixels get none.
    EXPECT_EQ(gx[11], 0);
    EXPECT_EQ(gx[2], 0);
    DistanceField::computeGradient(horizontal, 5, 5, gx, gy);
    EXPECT_NEAR(gx[12], 0, 1e-9);
    EXPECT_NEAR(gy[12], -1, 1e-9);
}

TEST(DistanceField, EdgeDistanceFollowsCoverageAndDirection)
{
    const double diagonal = std::sqrt(0.5);
    // Distances run from the pixel centre to the edge and are negative when the centre is covered.
    const struct {
        double gx, gy, coverage, distance;
    } cases[] = {
        // Along an axis: the edge lies where the coverage says.
        {1, 0, 0.5, 0},
        {0, -1, 0.25, 0.25},
        {1, 0, 1, -0.5},
        // Diagonal: half covered is on the edge; a corner sliver is far.
        {diagonal, diagonal, 0.5, 0},
        {-1, 1, 0.125, 0.5 * std::sqrt(2.0) - std::sqrt(0.125)},
    };
    // The last row's gradient is not of length 1. Its covered corner of area 0.125 reaches
    // sqrt(0.125) inward, and the centre is 0.5 * sqrt(2) from that corner, which leaves about
    // 0.354.
    for (const auto& c : cases)
        EXPECT_NEAR(DistanceField::edgeDistance(c.gx, c.gy, c.coverage), c.distance, 1e-9)
            << c.gx << ", " << c.gy << ", " << c.coverage;
}

}  // namespace

#pragma once

#include <vector>

namespace engine {

// Turns a glyph's coverage bitmap into a signed distance field, so that
// labels can draw sharp edges and glows at any scale: an anti-aliased
// Euclidean distance transform (gradient estimate at the edge pixels, edge
// distance from coverage and gradient, raster sweeps that pass on the
// nearest edge pixel). The outline lies at 128; each pixel outward lowers
// the value by 16, each pixel inward raises it by 16.
class DistanceField {
public:
    // Pixels the field reaches beyond the glyph on each side.
    static constexpr int Spread = 3;

    // The (width + 6) x (height + 6) field of a width x height bitmap of one
    // coverage byte per pixel, the glyph 3 pixels in from the left and top.
    static std::vector<unsigned char> makeDistanceMap(const unsigned char* img, int width, int height);

    // The normalised gradient of the interior pixels whose coverage lies
    // strictly between 0 and 1; 0 elsewhere.
    static void computeGradient(const std::vector<double>& img, int width, int height, std::vector<double>& gx,
                                std::vector<double>& gy);
    // Distance of every pixel to the edge, with the offset to the nearest
    // edge pixel (the pixel minus the offset).
    static void edtaa3(const std::vector<double>& img, const std::vector<double>& gx, const std::vector<double>& gy,
                       int width, int height, std::vector<short>& distx, std::vector<short>& disty,
                       std::vector<double>& dist);
    // The distance from a pixel's centre to the edge through it, from its
    // coverage and the direction of the gradient.
    static double edgeDistance(double gx, double gy, double a);
    // The distance of pixel `index` to the edge pixel at offset (dx, dy):
    // the offset's length plus that pixel's own edge distance.
    static double distanceToEdge(const std::vector<double>& img, const std::vector<double>& gx,
                                 const std::vector<double>& gy, int width, int index, int dx, int dy);
};

}  // namespace engine

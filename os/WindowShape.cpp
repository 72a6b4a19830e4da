/*
 * Rounds a window's corners by building its outline from rectangles and setting them as its
 * bounding shape.
 */
#include "os/WindowShape.h"

#include "os/DesktopDisplay.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace os {

bool setRoundedWindowShape(NativeWindow window, int width, int height, int radius)
{
    Display* display = desktopDisplay();
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !window || width <= 0 || height <= 0 || !XShapeQueryExtension(display, &eventBase, &errorBase))
        return false;
    XErrorTrap trap(display);
    // Opposite corners may not overlap: 100 by 20 with radius 15 is cut to 10.
    radius = std::clamp(radius, 0, std::min(width, height) / 2);
    // One band a row within the corners' height, narrowed by the circle,
    // and one rectangle for the rows between.
    std::vector<XRectangle> bands;
    for (int row = 0; row < radius; ++row) {
        // Measured from the middle of the pixel row. With radius 10, row 0 lies 9.5 from the
        // centre, so the inset is 10 - sqrt(100 - 90.25), rounded to 7.
        const double fromCentre = radius - row - 0.5;
        const int inset =
            static_cast<int>(std::lround(radius - std::sqrt(static_cast<double>(radius) * radius - fromCentre * fromCentre)));
        const auto band = [&](int y) {
            bands.push_back({static_cast<short>(inset), static_cast<short>(y),
                             static_cast<unsigned short>(width - 2 * inset), 1});
        };
        band(row);
        band(height - 1 - row);
    }
    // With radius 0 this is the only rectangle and covers the whole window.
    bands.push_back({0, static_cast<short>(radius), static_cast<unsigned short>(width),
                     static_cast<unsigned short>(height - 2 * radius)});
    // Unsorted, because top and bottom rows alternate in the list.
    XShapeCombineRectangles(display, window, ShapeBounding, 0, 0, bands.data(), static_cast<int>(bands.size()),
                            ShapeSet, Unsorted);
    return !trap.failed();
}

} // namespace os

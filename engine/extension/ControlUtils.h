#pragma once

#include "engine/core/Color3B.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace engine::extension {

// Hue in degrees (-1 for black, not a number for a grey), saturation and
// value 0 to 1.
struct HSV {
    double h = 0;
    double s = 0;
    double v = 0;
};

// Components 0 to 1.
struct RGBA {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;
};

// The colour conversions and sprite placing of the colour pickers.
class ControlUtils {
public:
    static HSV hsvFromRgb(double r, double g, double b);
    // Alpha 1. Without saturation a grey of the value; a hue of 360 or more,
    // below 0 or not a number counts as 0.
    static RGBA rgbFromHsv(double h, double s, double v);
    // Each component times 255, its integer part, kept within 0 to 255.
    static Color3B colourFromRgb(const RGBA& rgba);

    // The sprite of the frame, placed and added to the target; null (and
    // nothing added) when the frame cache does not know the name.
    static Sprite* addSpriteToTarget(const std::string& frameName, Node* target, const Vec2& position,
                                     const Vec2& anchor);

    ControlUtils() = delete;
};

}  // namespace engine::extension

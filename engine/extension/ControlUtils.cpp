#include "engine/extension/ControlUtils.h"

#include "engine/scene/Sprite.h"

#include <algorithm>

namespace engine::extension {

HSV ControlUtils::hsvFromRgb(double r, double g, double b)
{
    HSV out;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    out.v = max;
    if (max <= 0) {
        // Black has no hue.
        out.s = 0;
        out.h = -1;
        return out;
    }
    const double delta = max - min;
    out.s = delta / max;
    // A grey (delta 0) has no hue either: 0 / 0.
    if (r >= max)
        out.h = (g - b) / delta;
    else if (g >= max)
        out.h = (b - r) / delta + 2;
    else
        out.h = (r - g) / delta + 4;
    out.h *= 60;
    if (out.h < 0)
        out.h += 360;
    return out;
}

RGBA ControlUtils::rgbFromHsv(double h, double s, double v)
{
    RGBA out;
    out.a = 1;
    if (s <= 0) {
        // Without saturation the hue does not matter: a grey of the value.
        out.r = out.g = out.b = v;
        return out;
    }
    // Outside one turn (or without a hue) the colour starts at red; a
    // negative sector would make negative components.
    const double hh = (h >= 0 && h < 360) ? h / 60 : 0;
    const int i = int(hh);
    const double f = hh - i;
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    // Red, green and blue in each sixth of the turn.
    const double sectors[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    const double* rgb = sectors[std::min(i, 5)];
    out.r = rgb[0];
    out.g = rgb[1];
    out.b = rgb[2];
    return out;
}

Color3B ControlUtils::colourFromRgb(const RGBA& rgba)
{
    const auto byte = [](double component) {
        const double scaled = component * 255;
        // Not a number fails both tests and gives 0.
        if (!(scaled > 0))
            return uint8_t(0);
        return scaled >= 255 ? uint8_t(255) : uint8_t(scaled);
    };
    return Color3B(byte(rgba.r), byte(rgba.g), byte(rgba.b));
}

Sprite* ControlUtils::addSpriteToTarget(const std::string& frameName, Node* target, const Vec2& position,
                                        const Vec2& anchor)
{
    Sprite* sprite = Sprite::createWithSpriteFrameName(frameName);
    if (!sprite)
        return nullptr;
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    target->addChild(sprite);
    return sprite;
}

}  // namespace engine::extension

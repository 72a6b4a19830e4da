#pragma once

#include "engine/core/Color3B.h"
#include "engine/core/Size.h"
#include "engine/core/TextAlignment.h"

#include <string>

namespace engine {

struct FontShadow {
    bool shadowEnabled = false;
    Size shadowOffset;
    float shadowBlur = 0;
    float shadowOpacity = 0;
};

struct FontStroke {
    bool strokeEnabled = false;
    Color3B strokeColor{0, 0, 0};
    unsigned char strokeAlpha = 255;
    float strokeSize = 0;
};

// The style of a text drawn with a system font: what a label hands to the
// text renderer. A zero dimension means the text decides that size.
struct FontDefinition {
    std::string fontName;
    float fontSize = 0;
    TextHAlignment alignment = TextHAlignment::CENTER;
    TextVAlignment vertAlignment = TextVAlignment::TOP;
    Size dimensions;
    Color3B fontFillColor{255, 255, 255};
    unsigned char fontAlpha = 255;
    FontShadow shadow;
    FontStroke stroke;
    bool enableWrap = true;
    int overflow = 0;
};

}  // namespace engine

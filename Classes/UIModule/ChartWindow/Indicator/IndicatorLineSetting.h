#pragma once

#include "engine/core/Color4F.h"

#include <cstdint>

// One line of an indicator: its width in points (multiplied by the UI scale
// when drawn), its palette colour and its period, whose meaning each
// indicator gives. The colour always follows the palette index.
struct IndicatorLineSetting {
    IndicatorLineSetting();
    // Width 1, the palette colour of the index and the cycle.
    IndicatorLineSetting(int colorIndex, int cycle);

    // Takes the index into 0 to 11 and the palette colour with it.
    void setColorIndex(int index);
    // Takes the width into 1 to 3.
    void setWidth(float lineWidth);

    float width = 1.0f;
    int8_t colorIndex = 0;
    int16_t cycle = 0;
    engine::Color4F color;
};

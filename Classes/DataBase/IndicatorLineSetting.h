#pragma once

#include "engine/core/Color4F.h"

#include <cstdint>

// One line of an indicator, as the pane draws it and a layout record keeps
// it: its width in points (multiplied by the UI scale when drawn), its
// palette colour and its period, whose meaning each indicator gives. The
// colour always follows the palette index.
struct IndicatorLineSetting {
    // Width 1, palette colour 0, period 0.
    IndicatorLineSetting();
    // Width 1, the palette colour of the index and the period.
    IndicatorLineSetting(int index, int period);

    // Takes the index into 0 to 11 and the palette colour with it.
    void setColorIndex(int index);
    // Takes the width into 1 to 3.
    void setWidth(float width);

    float lineWidth = 1.0f;
    int8_t colorIndex = 0; // 0 to 11 into the indicator palette
    int16_t day = 0;       // the line's period parameter
    engine::Color4F color;
};

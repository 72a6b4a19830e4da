#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCtrlPoint.h"

#include <cstdint>
#include <string>
#include <vector>

// A stored drawing that is not a tool (yet): read while the view has no
// bars, or one that no tool class can rebuild. Every save writes it back
// unchanged. Its points carry only time and price.
struct DrawingToolRecord {
    bool locked = false;
    bool hidden = false;
    float lineWidth = 1;
    int16_t colorIndex = 0;
    int32_t type = 0;
    std::vector<DrawingCtrlPoint> points;
    // The text tools' text and their two values.
    std::string text;
    uint32_t textValue1 = 0;
    uint32_t textValue2 = 0;
    uint32_t id = 0;
    // The flag byte after the ellipse's points (type 8 only).
    bool extra = false;
};

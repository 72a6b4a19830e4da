#pragma once

#include "Classes/UIModule/ChartWindow/LineDrawing.h"

struct IndicatorLineSetting;

// The GL state of indicator lines, set from a render command's callback.
// The line's colour for the primitives and its width times the UI scale.
void applyLineSetting(const IndicatorLineSetting& setting);

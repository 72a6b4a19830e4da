/*
 * Keeps a line's palette index and width within bounds and looks the colour up from the clamped
 * index, so that the two agree.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorLineSetting.h"

#include "Classes/UIModule/ChartWindow/Indicator/IndicatorPalette.h"

#include <algorithm>

namespace {

constexpr float kMinWidth = 1.0f;
constexpr float kMaxWidth = 3.0f;

}  // namespace

IndicatorLineSetting::IndicatorLineSetting() : color(indicatorPaletteColor(0)) {}

// The cycle is stored in 16 bits without clamping and must fit them, 32767 at most.
IndicatorLineSetting::IndicatorLineSetting(int index, int lineCycle) : cycle(int16_t(lineCycle))
{
    setColorIndex(index);
}

void IndicatorLineSetting::setColorIndex(int index)
{
    colorIndex = int8_t(std::clamp(index, 0, kIndicatorPaletteSize - 1));
    color = indicatorPaletteColor(colorIndex);
}

void IndicatorLineSetting::setWidth(float lineWidth)
{
    width = std::clamp(lineWidth, kMinWidth, kMaxWidth);
}

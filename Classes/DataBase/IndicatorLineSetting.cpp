/*
 * Keeps the colour of an indicator line in step with its palette index by setting both in one
 * method, and limits index and width.
 */
#include "Classes/DataBase/IndicatorLineSetting.h"

#include "Classes/DataBase/IndicatorPalette.h"

#include <algorithm>

namespace {

constexpr float kMinWidth = 1.0f;
constexpr float kMaxWidth = 3.0f;

}  // namespace

IndicatorLineSetting::IndicatorLineSetting() : color(indicatorPaletteColor(0)) {}

IndicatorLineSetting::IndicatorLineSetting(int index, int period) : day(int16_t(period))
{
    setColorIndex(index);
}

void IndicatorLineSetting::setColorIndex(int index)
{
    // The clamped index picks the colour too: 15 stores 11 and the last palette colour.
    colorIndex = int8_t(std::clamp(index, 0, kIndicatorPaletteSize - 1));
    color = indicatorPaletteColor(colorIndex);
}

void IndicatorLineSetting::setWidth(float width)
{
    lineWidth = std::clamp(width, kMinWidth, kMaxWidth);
}

/*
 * Holds the fixed colour table and looks colours up by clamped index, so -1 gives the first entry
 * and 12 the last.
 */
#include "Classes/DataBase/IndicatorPalette.h"

#include <algorithm>

namespace {

// Layout records store the index, not the colour, so reordering entries would recolour saved
// lines.
const engine::Color4F kPalette[kIndicatorPaletteSize] = {
    {0.85f, 0.29f, 0.19f, 1.0f}, {1.0f, 0.47f, 0.0f, 1.0f},  {1.0f, 0.94f, 0.25f, 1.0f},
    {0.37f, 0.95f, 0.28f, 1.0f}, {0.09f, 0.85f, 0.9f, 1.0f}, {0.25f, 0.48f, 1.0f, 1.0f},
    {0.61f, 0.27f, 1.0f, 1.0f},  {1.0f, 1.0f, 1.0f, 1.0f},   {0.98f, 0.0f, 1.0f, 1.0f},
    {0.94f, 0.68f, 0.5f, 1.0f},  {0.62f, 0.62f, 0.62f, 1.0f}, {0.0f, 0.18f, 1.0f, 1.0f},
};

}  // namespace

const engine::Color4F& indicatorPaletteColor(int index)
{
    return kPalette[std::clamp(index, 0, kIndicatorPaletteSize - 1)];
}

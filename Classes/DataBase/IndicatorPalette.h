#pragma once

#include "engine/core/Color4F.h"

// The 12 colours of indicator lines and drawing tools.
constexpr int kIndicatorPaletteSize = 12;

// The colour of the palette index, the index taken into 0 to 11.
const engine::Color4F& indicatorPaletteColor(int index);

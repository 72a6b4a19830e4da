#pragma once

#include "engine/core/Color3B.h"

namespace engine {
struct Color4F;
}

// The 8-bit form in which candle colours pass between the stored records,
// the chart panes and their K-line views: red, green and blue each times
// 255, truncated toward zero, the low 8 bits kept (alpha dropped). Stored
// settings rely on the wrap: a blue of 182.0 is the byte 74.
engine::Color3B candleColourBytes(const engine::Color4F& colour);

#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>

namespace engine {
class Sprite;
}

// One control point of a drawing tool. Only its time and price are stored;
// the position (view coordinates) and the bar position (fractional bar
// index of the time) follow the view's layout.
struct DrawingCtrlPoint {
    engine::Vec2 position;
    // The start time of the bar it belongs to; beyond the first or last bar,
    // that bar's start time plus the bars beyond it x minutes per bar x 60.
    uint32_t time = 0;
    float price = 0;
    float barPosition = 0;
    int32_t flag = 0;
    // A child of the view, removed with the point's tool.
    engine::Sprite* sprite = nullptr;
    uint8_t spare = 0;
};

#pragma once

#include "engine/core/Vec2.h"

#include <string>

// A label of the K-line view's time axis as the indicator panes mirror it
// along their bottom margins.
struct KLineTimeLabel {
    std::string text;
    engine::Vec2 position;
    bool visible = false;
    float fontSize = 11;
};

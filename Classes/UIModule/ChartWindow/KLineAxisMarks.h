#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec2.h"

#include <string>

// A vertical grid line of the K-line view, rebuilt with its time axis: the
// indicator panes below it draw the same lines.
struct KLineGridLine {
    float x = 0;
    engine::Color4F color;
};

// A label of the K-line view's time axis as the indicator panes mirror it
// along their bottom margins.
struct KLineTimeLabel {
    std::string text;
    engine::Vec2 position;
    bool visible = false;
    float fontSize = 11;
};

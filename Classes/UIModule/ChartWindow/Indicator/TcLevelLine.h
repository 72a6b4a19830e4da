#pragma once

#include "engine/core/Color4F.h"

namespace engine {
class Label;
class Sprite;
}

// One level of the technical-analysis overlay (resistance 3 down to support
// 3): its price box on the pane's right edge with the price label inside,
// its price and screen height, and the width and colour of its line.
struct TcLevelLine {
    engine::Sprite* box = nullptr;
    engine::Label* label = nullptr;
    float y = 0;
    float price = 0;
    float width = 1.0f;
    engine::Color4F colour;
};

#pragma once

#include "engine/core/Color4F.h"
#include "engine/core/Vec2.h"

#include <vector>

// One open poly-line in view coordinates, drawn by a DrawLineNode.
struct PolylineRecord {
    PolylineRecord();

    std::vector<engine::Vec2> points;
    engine::Color4F colour{0, 0, 0, 0};
    float width;
};

#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

// The mark of an arrow pointing down.
class DrawingDownArrow : public DrawingLeftArrow {
public:
    DrawingDownArrow() : DrawingLeftArrow(DRAW_DOWN_ARROW) {}
    void createMarker() override { createMarkerFrom("arrow_down.png"); }
};

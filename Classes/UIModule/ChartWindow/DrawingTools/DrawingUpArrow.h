#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

// The mark of an arrow pointing up.
class DrawingUpArrow : public DrawingLeftArrow {
public:
    DrawingUpArrow() : DrawingLeftArrow(DRAW_UP_ARROW) {}
    void createMarker() override { createMarkerFrom("arrow_up.png"); }
};

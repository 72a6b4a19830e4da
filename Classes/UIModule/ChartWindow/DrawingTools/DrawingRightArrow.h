/*
 * Reuses DrawingLeftArrow whole, changing only the type id passed to it and the picture its marker
 * is made from.
 */
#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

// The mark of an arrow pointing right.
class DrawingRightArrow : public DrawingLeftArrow {
public:
    DrawingRightArrow() : DrawingLeftArrow(DRAW_RIGHT_ARROW) {}
    void createMarker() override { createMarkerFrom("arrow_right.png"); }
};

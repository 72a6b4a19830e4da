#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLeftArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

// The mark of a flag: a location pin.
class DrawingFlag : public DrawingLeftArrow {
public:
    DrawingFlag() : DrawingLeftArrow(DRAW_FLAG) {}
    void createMarker() override { createMarkerFrom("icon_location.png"); }
};

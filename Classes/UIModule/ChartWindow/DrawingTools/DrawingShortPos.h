#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLongPos.h"

// A short position: placed like the long one, its upper point is the stop
// and its lower point the target, its zones take the other colours, and
// its line starts one point wide whatever the current width.
class DrawingShortPos : public DrawingLongPos {
public:
    DrawingShortPos();
};

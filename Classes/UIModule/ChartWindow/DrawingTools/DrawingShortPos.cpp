/*
 * Configures DrawingLongPos for the short type; setting the width after the base constructor makes
 * it win.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShortPos.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

DrawingShortPos::DrawingShortPos() : DrawingLongPos(DRAW_SHORT_POSITION, 2, -1)
{
    setLineWidth(1.0f);
}

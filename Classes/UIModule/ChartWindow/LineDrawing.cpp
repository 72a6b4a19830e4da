/*
 * Turns blending and smoothing on for line drawing and off afterwards; the end call does not
 * restore earlier settings.
 */
#include "Classes/UIModule/ChartWindow/LineDrawing.h"

#include "Classes/UIModule/ChartWindow/ShapeGathering.h"

void beginLineDrawing(ShapeGathering& shapes)
{
    shapes.setBlending(true);
    shapes.setPointSmooth(true);
    shapes.setLineSmooth(true);
}

void endLineDrawing(ShapeGathering& shapes)
{
    shapes.setPointSmooth(false);
    shapes.setLineSmooth(false);
    shapes.setBlending(false);
}

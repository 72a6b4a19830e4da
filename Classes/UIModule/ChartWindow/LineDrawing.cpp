#include "Classes/UIModule/ChartWindow/LineDrawing.h"

#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

void beginLineDrawing()
{
    DrawPrimitives::setAlphaBlending(true);
    DrawPrimitives::setPointSmooth(true);
    DrawPrimitives::setLineSmooth(true);
}

void endLineDrawing()
{
    DrawPrimitives::setPointSmooth(false);
    DrawPrimitives::setLineSmooth(false);
    DrawPrimitives::setAlphaBlending(false);
}

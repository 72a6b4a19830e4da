/*
 * Sets the primitives' colour and line width from one line's setting; both stay in force until set
 * again, so call it before drawing each line.
 */
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorLineDrawing.h"

#include "Classes/Common/UIScale.h"
#include "Classes/DataBase/IndicatorLineSetting.h"
#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

void applyLineSetting(const IndicatorLineSetting& setting)
{
    const Color4F& colour = setting.color;
    DrawPrimitives::setDrawColor4F(colour.r, colour.g, colour.b, colour.a);
    DrawPrimitives::setLineWidth(setting.lineWidth * Quorvan::UIScale);
}

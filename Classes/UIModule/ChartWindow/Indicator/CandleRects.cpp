#include "Classes/UIModule/ChartWindow/Indicator/CandleRects.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/ShapeBatch.h"
#include "engine/renderer/DrawPrimitives.h"

using namespace engine;

void drawCandleRects(const DrawingKLine& view, const std::vector<CandleRect>& rects)
{
    ShapeBatch bars(ShapeBatch::kTriangles);
    for (const CandleRect& rect : rects)
        if (rect.colour < 3)
            bars.addRect(Vec2(rect.left, rect.bottom), Vec2(rect.right, rect.top), view.getCandleColor(rect.colour));
    DrawPrimitives::setAlphaBlending(true);
    bars.draw();
    DrawPrimitives::setAlphaBlending(false);
}

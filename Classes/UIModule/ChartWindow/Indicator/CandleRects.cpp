/*
 * Turns prepared bar rectangles into filled shapes, with blending on just for them.
 */
#include "Classes/UIModule/ChartWindow/Indicator/CandleRects.h"

#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/ShapeGathering.h"

using namespace engine;

void addCandleRects(const DrawingKLine& view, const std::vector<CandleRect>& rects, ShapeGathering& shapes)
{
    shapes.setBlending(true);
    // The test also skips kHidden, as 255 is not below 3, so getCandleColor gets 0 to 2.
    for (const CandleRect& rect : rects)
        if (rect.colour < 3)
            shapes.addRect(Vec2(rect.left, rect.bottom), Vec2(rect.right, rect.top), view.getCandleColor(rect.colour));
    shapes.setBlending(false);
}

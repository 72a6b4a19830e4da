/*
 * Ties drawing type ids to the classes that implement them. install has to run before a tool of
 * one of these types is asked for by its id. Most go through installDrawingTool, while the
 * highlighter sets a maker and nothing else.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShapeTools.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingCircle.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDataPriceRange.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFibRetracement.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingGannFan.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHighlighter.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNoSideRect.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygon.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolMakers.h"

namespace DrawingShapeTools {

void install()
{
    // The class and the id are given separately, so the compiler does not notice a mismatched
    // pair; the id must be the one the class passes to its base constructor.
    installDrawingTool<DrawingPolygon>(DRAW_POLYGON);
    installDrawingTool<DrawingCircle>(DRAW_CIRCLE);
    installDrawingTool<DrawingRect>(DRAW_RECT, 2);
    installDrawingTool<DrawingNoSideRect>(DRAW_NO_SIDE_RECT, 2);
    installDrawingTool<DrawingDataRange>(DRAW_DATA_RANGE, 2);
    installDrawingTool<DrawingPriceRange>(DRAW_PRICE_RANGE, 2);
    installDrawingTool<DrawingDataPriceRange>(DRAW_DATA_PRICE_RANGE, 2);
    installDrawingTool<DrawingFibRetracement>(DRAW_FIB_RETRACEMENT, 2);
    installDrawingTool<DrawingGannFan>(DRAW_GANN_FAN, 2);
    // Highlighter strokes are never stored, so never rebuilt.
    DrawingToolTypes::setMaker(DRAW_HIGHLIGHTER, [] { return new DrawingHighlighter; });
}

}  // namespace DrawingShapeTools

/*
 * Ties six type constants to their tool classes. The number after each type is the point count
 * that goes with it: 1 for the horizontal and vertical lines, 2 for the ray and the arrow, 3 for
 * the channel. The polygonal line has a range instead, from 2 up to SIZE_MAX, which sets no
 * practical limit.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHorizontalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingParallelLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygonalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRay.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolMakers.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingVerticalLine.h"

#include <cstdint>

void DrawingLineTools::install()
{
    installDrawingTool<DrawingHorizontalLine>(DRAW_HORIZONTAL_LINE, 1);
    installDrawingTool<DrawingVerticalLine>(DRAW_VERTICAL_LINE, 1);
    installDrawingTool<DrawingRay>(DRAW_RAY, 2);
    installDrawingTool<DrawingArrow>(DRAW_ARROW, 2);
    installDrawingTool<DrawingParallelLine>(DRAW_PARALLEL_LINE, 3);
    // A stored line has all its points: it is complete.
    installDrawingTool<DrawingPolygonalLine>(DRAW_POLYGONAL_LINE, 2, SIZE_MAX,
                                             [](DrawingPolygonalLine& line, const DrawingToolRecord&) { line.finish(); });
}

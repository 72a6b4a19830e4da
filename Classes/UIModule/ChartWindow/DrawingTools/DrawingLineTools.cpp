#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLineTools.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingHorizontalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingParallelLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPolygonalLine.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRay.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingVerticalLine.h"

#include <type_traits>

namespace {

// A tool of the class with exactly its points (or, with the range open,
// at least that many), rebuilt from the record on the view.
template <class Tool>
void installTool(int type, size_t points, bool atLeast = false)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, [points, atLeast](DrawingKLine& view, const DrawingToolRecord& record)
                                               -> DrawingBase* {
        if (atLeast ? record.points.size() < points : record.points.size() != points)
            return nullptr;
        auto* tool = new Tool;
        tool->rebuildFromRecord(&view, record);
        // A stored line has all its points: it is complete.
        if constexpr (std::is_same_v<Tool, DrawingPolygonalLine>)
            tool->finish();
        return tool;
    });
}

}  // namespace

void DrawingLineTools::install()
{
    installTool<DrawingHorizontalLine>(DRAW_HORIZONTAL_LINE, 1);
    installTool<DrawingVerticalLine>(DRAW_VERTICAL_LINE, 1);
    installTool<DrawingRay>(DRAW_RAY, 2);
    installTool<DrawingArrow>(DRAW_ARROW, 2);
    installTool<DrawingParallelLine>(DRAW_PARALLEL_LINE, 3);
    installTool<DrawingPolygonalLine>(DRAW_POLYGONAL_LINE, 2, true);
}

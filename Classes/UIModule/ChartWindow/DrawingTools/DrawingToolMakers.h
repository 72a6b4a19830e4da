#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <cstddef>

class DrawingKLine;

// Registers a tool class under its type id: new tools, and stored drawings
// of exactly the point count rebuilt through the shared rebuild, laid out
// on the view.
template <class Tool>
void installDrawingTool(int type, size_t points)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, [points](DrawingKLine& view, const DrawingToolRecord& record) {
        if (record.points.size() != points)
            return static_cast<DrawingBase*>(nullptr);
        auto* tool = new Tool;
        tool->rebuildFromRecord(&view, record);
        tool->relayout();
        return static_cast<DrawingBase*>(tool);
    });
}

// A class whose own step rebuilds its stored drawings.
template <class Tool>
void installDrawingTool(int type)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, &Tool::fromRecord);
}

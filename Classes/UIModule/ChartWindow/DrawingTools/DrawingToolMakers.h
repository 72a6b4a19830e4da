#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"

#include <cstddef>

class DrawingKLine;

// Registers a tool class under its type id: new tools, and stored drawings
// of fewest to most points rebuilt through the shared rebuild, then the
// class's own step with the record when it has one, laid out on the view.
template <class Tool>
void installDrawingTool(int type, size_t fewest, size_t most,
                        void (*after)(Tool&, const DrawingToolRecord&) = nullptr)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, [fewest, most, after](DrawingKLine& view, const DrawingToolRecord& record) {
        if (record.points.size() < fewest || record.points.size() > most)
            return static_cast<DrawingBase*>(nullptr);
        auto* tool = new Tool;
        tool->rebuildFromRecord(&view, record);
        if (after != nullptr)
            after(*tool, record);
        tool->relayout();
        return static_cast<DrawingBase*>(tool);
    });
}

// Stored drawings of exactly the point count.
template <class Tool>
void installDrawingTool(int type, size_t points)
{
    installDrawingTool<Tool>(type, points, points);
}

// A class whose own step rebuilds its stored drawings.
template <class Tool>
void installDrawingTool(int type)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, &Tool::fromRecord);
}

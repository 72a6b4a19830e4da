#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolManager.h"

#include <vector>

// Places a tool of the type as a user does: the pointer moves to each point
// before its press, until the tool is complete; a polygon ends through the
// drawing tip's confirm. The tool placed, or null when the type does not
// start.
inline DrawingBase* placeTool(DrawingToolManager& tools, int type, const std::vector<engine::Vec2>& points)
{
    if (!tools.startDrawing(type))
        return nullptr;
    DrawingBase* tool = tools.getCurrentTool();
    for (const engine::Vec2& point : points) {
        if (tools.getState() == DrawingToolManager::kIdle)
            break;
        tools.onHover(point);
        tools.onMouseDown(point);
        tools.onMouseUp(point);
    }
    if (tools.getState() != DrawingToolManager::kIdle)
        tools.onTipConfirm();
    return tool;
}

/*
 * Combines DrawingText's box and editing with DrawingViewFixed's handling of the place, under a
 * type id of its own.
 */
#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingText.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingViewFixed.h"

// A text fixed to its place of the view.
class DrawingTextAR : public DrawingViewFixed<DrawingText> {
public:
    DrawingTextAR() : DrawingViewFixed(DRAW_TEXT_AREA, DrawingTextLayout::kText) {}
    static DrawingBase* fromRecord(DrawingKLine& view, const DrawingToolRecord& record)
    {
        // Starts from a new, empty tool, which restore fills from the record.
        return restore(new DrawingTextAR, view, record);
    }
};

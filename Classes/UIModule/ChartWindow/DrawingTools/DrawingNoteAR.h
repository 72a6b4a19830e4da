/*
 * Combines the note's look and behaviour with the placement of DrawingViewFixed, adding only its
 * own tool type and the rebuild from a stored record.
 */
#pragma once

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNote.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingViewFixed.h"

// A note fixed to its place of the view.
class DrawingNoteAR : public DrawingViewFixed<DrawingNote> {
public:
    DrawingNoteAR() : DrawingViewFixed(DRAW_NOTE_AREA) {}
    static DrawingBase* fromRecord(DrawingKLine& view, const DrawingToolRecord& record)
    {
        return restore(new DrawingNoteAR, view, record);
    }
};

/*
 * Registers how each mark, text and position tool is made, both blank and from a stored record.
 * Most types go through installDrawingTool, and the text and the note also pass it takeText so
 * that their stored words and values are restored. The two position tools register both makers
 * with DrawingToolTypes directly, since their records have to go through
 * DrawingLongPos::createFromRecord.
 */
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingMarkTypes.h"

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingDownArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingFlag.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingLongPos.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNote.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingNoteAR.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingPriceLabel.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingRightArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingShortPos.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTextAR.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolMakers.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingUpArrow.h"

namespace {

// A stored text or note takes its text and values after the common rebuild.
template <class Tool>
void takeText(Tool& tool, const DrawingToolRecord& record)
{
    tool.setText(record.text);
    tool.setTextValues(record.textValue1, record.textValue2);
}

// Tool must derive from DrawingLongPos, because createFromRecord takes a pointer to that class.
// The new tool is handed over to it: for a record without exactly four points it deletes the tool
// and returns null, so this record maker can return null too.
template <class Tool>
void installPosition(int type)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, [](DrawingKLine& view, const DrawingToolRecord& record) {
        return DrawingLongPos::createFromRecord(new Tool, view, record);
    });
}

}  // namespace

void DrawingMarkTypes::install()
{
    installDrawingTool<DrawingLeftArrow>(DRAW_LEFT_ARROW, 1);
    installDrawingTool<DrawingUpArrow>(DRAW_UP_ARROW, 1);
    installDrawingTool<DrawingRightArrow>(DRAW_RIGHT_ARROW, 1);
    installDrawingTool<DrawingDownArrow>(DRAW_DOWN_ARROW, 1);
    installDrawingTool<DrawingFlag>(DRAW_FLAG, 1);
    installDrawingTool<DrawingText>(DRAW_TEXT, 1, 1, &takeText<DrawingText>);
    installDrawingTool<DrawingTextAR>(DRAW_TEXT_AREA);
    installDrawingTool<DrawingNote>(DRAW_NOTE, 1, 1, &takeText<DrawingNote>);
    installDrawingTool<DrawingNoteAR>(DRAW_NOTE_AREA);
    installDrawingTool<DrawingPriceLabel>(DRAW_PRICE_LABEL, 1);
    installPosition<DrawingLongPos>(DRAW_LONG_POSITION);
    installPosition<DrawingShortPos>(DRAW_SHORT_POSITION);
}

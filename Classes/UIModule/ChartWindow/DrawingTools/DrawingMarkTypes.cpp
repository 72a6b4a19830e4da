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
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolRecord.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingToolTypes.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingUpArrow.h"
#include "Classes/UIModule/ChartWindow/DrawingTools/ForecastTool.h"

#include <memory>

namespace {

// A one-point tool of the class rebuilt by the common rebuild; a text tool
// then takes its text and values. Null for a record without exactly one
// point.
template <class Tool>
void installOnePoint(int type)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, [](DrawingKLine& view, const DrawingToolRecord& record) -> DrawingBase* {
        if (record.points.size() != 1)
            return nullptr;
        auto tool = std::make_unique<Tool>();
        tool->rebuildFromRecord(&view, record);
        if (record.type == DRAW_TEXT || record.type == DRAW_NOTE) {
            tool->setText(record.text);
            tool->setTextValues(record.textValue1, record.textValue2);
        }
        return tool.release();
    });
}

template <class Tool>
void installViewFixed(int type)
{
    DrawingToolTypes::setMaker(type, [] { return new Tool; });
    DrawingToolTypes::setRecordMaker(type, &Tool::createFromRecord);
}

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
    installOnePoint<DrawingLeftArrow>(DRAW_LEFT_ARROW);
    installOnePoint<DrawingUpArrow>(DRAW_UP_ARROW);
    installOnePoint<DrawingRightArrow>(DRAW_RIGHT_ARROW);
    installOnePoint<DrawingDownArrow>(DRAW_DOWN_ARROW);
    installOnePoint<DrawingFlag>(DRAW_FLAG);
    installOnePoint<DrawingText>(DRAW_TEXT);
    installViewFixed<DrawingTextAR>(DRAW_TEXT_AREA);
    installOnePoint<DrawingNote>(DRAW_NOTE);
    installViewFixed<DrawingNoteAR>(DRAW_NOTE_AREA);
    installOnePoint<DrawingPriceLabel>(DRAW_PRICE_LABEL);
    installPosition<DrawingLongPos>(DRAW_LONG_POSITION);
    installPosition<DrawingShortPos>(DRAW_SHORT_POSITION);
    // The forecast is never stored, so it has no rebuild.
    DrawingToolTypes::setMaker(DRAW_FORECAST, [] { return new ForecastTool; });
}

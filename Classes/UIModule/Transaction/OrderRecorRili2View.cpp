/*
 * Adapts the date panel for use in the order records: it forwards mouse moves as coordinates,
 * follows each hide with keepSceneInputOn, and sets its own height for the month and year lists.
 */
#include "Classes/UIModule/Transaction/OrderRecorRili2View.h"
#include "Classes/UIModule/Transaction/SceneInput.h"

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/Calendar/DateShowItem.h"
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"
#include "engine/core/EventMouse.h"

using namespace engine;

// Gives null when initPanel fails.
OrderRecorRili2View* OrderRecorRili2View::create(const Color3B& colour, const Size& size)
{
    auto* view = new OrderRecorRili2View();
    return autoreleasedIf(view, view->initPanel(colour, size, false));
}

void OrderRecorRili2View::onMouseMove(EventMouse* event)
{
    if (event != nullptr)
        onMouseMoveAt(event->getCursorX(), event->getCursorY());
}

void OrderRecorRili2View::hidePanel()
{
    DateShowPanel::hidePanel();
    keepSceneInputOn();
}

// The base runs first, even for a null cell, so the height set here is the one that stays. At
// scale 2, a header at 300 puts a visible list at 308.
void OrderRecorRili2View::showMonthYearList(DateShowItem* headerCell)
{
    DateShowPanel::showMonthYearList(headerCell);
    if (headerCell == nullptr)
        return;
    // The lists hang just over the middle of the header row.
    const float y = headerCell->getPositionY() + 4 * Quorvan::UIScale;
    for (MonthYearSelectPanel* list : {getMonthList(), getYearList()})
        if (list != nullptr && list->isVisible())
            list->setPositionY(y);
}

/*
 * Supplies the chart windows with a date picker through a factory hook. Each picker is a date
 * panel set up for embedding, and it reports the chosen day through a callback.
 */
#include "proj.win32/JumpDatePicker.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/SkinDataBase.h"
#include "engine/core/Ref.h"

void JumpDatePicker::install()
{
    ChartNeighbours::datePicker = [](const engine::Size& size, const ChartDatePicker::Chosen& chosen) -> ChartDatePicker* {
        return create(size, chosen);
    };
}

JumpDatePicker* JumpDatePicker::create(const engine::Size& size, const ChartDatePicker::Chosen& chosen)
{
    auto* picker = new JumpDatePicker();
    return engine::autoreleasedIf(picker, picker->initPicker(size, chosen));
}

bool JumpDatePicker::initPicker(const engine::Size& size, const ChartDatePicker::Chosen& chosen)
{
    // The panel must be built before the settings below; on failure they are skipped.
    if (!initPanel(SkinDataBase::getInstance()->getCurSkinColor()[7], size, false))
        return false;
    hideSeparator();
    setCloseAfterChoosing(false);
    setAutoClose(false);
    setSwallowMode(kSwallowNone);
    setOpacity(0);
    // Captures a copy of `chosen`, as the caller's reference may not outlive this call. The day is
    // read from the shared calendar data when the callback runs.
    setTarget([chosen](DateShowPanel*) {
        const CalendarDate& date = CalendarData::getInstance()->selectedDate;
        if (chosen)
            chosen(date.year, date.month, date.day);
    });
    return true;
}

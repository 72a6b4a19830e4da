#pragma once

#include "Classes/DataBase/CalendarData.h"
#include "Classes/UIModule/Transaction/OrderFilterView.h"
#include "Classes/UIModule/Transaction/OrderRecorRili2View.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"

#include <gtest/gtest.h>

// Picks a day for the filter's date field as the user does: the field opens
// the picker, the calendar is turned to the day's month, the day is chosen
// and "ok" pressed.
inline void pickDate(OrderFilterView* view, int tag, int year, int month, int day)
{
    view->btnTimeZoomCallback(view->getDateField(tag));
    SelectOrderTime2Panel* picker = view->getPicker();
    ASSERT_NE(picker, nullptr);
    CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    selected.year = year;
    selected.month = month;
    selected.day = day;
    picker->getCalendar()->showMonth(year, month);
    picker->onButton(picker->getOkButton());
}

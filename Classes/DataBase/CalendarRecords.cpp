/*
 * Writes dates as zero-padded text: 2020, 4 and 7 give "2020-04-07".
 */
#include "Classes/DataBase/CalendarRecords.h"

#include <cstdio>

std::string formatDate(int year, int month, int day)
{
    char text[48];
    snprintf(text, sizeof(text), "%04d-%02d-%02d", year, month, day);
    return text;
}

void CalendarDate::updateText()
{
    text = formatDate(year, month, day);
}

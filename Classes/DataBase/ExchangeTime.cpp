/*
 * Converts between instants and China time by shifting the seconds and then using the UTC calendar
 * functions, which ignore the machine's zone.
 */
#include "Classes/DataBase/ExchangeTime.h"

#include <ctime>

LocalTime exchangeTimeFields(int64_t seconds)
{
    // Instant 0 becomes 1970-01-01 08:00:00, weekday 4 (Thursday, with Sunday as 0).
    time_t shifted = time_t(seconds + kChinaTimeOffset);
    tm fields{};
    gmtime_r(&shifted, &fields);
    LocalTime out;
    out.year = fields.tm_year + 1900;
    out.month = fields.tm_mon + 1;
    out.day = fields.tm_mday;
    out.hour = fields.tm_hour;
    out.minute = fields.tm_min;
    out.second = fields.tm_sec;
    out.weekday = fields.tm_wday;
    return out;
}

int64_t exchangeTimeSeconds(int year, int month, int day, int hour, int minute, int second)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return int64_t(timegm(&fields)) - kChinaTimeOffset;
}

#pragma once

#include <cstdint>

namespace os {

// A date and time of the proleptic Gregorian calendar.
struct DateTime {
    int64_t year = 1970;
    int month = 1;    // 1 to 12
    int day = 1;      // 1 to 31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 Sunday to 6 Saturday
};

// The calendar date and time of a moment (seconds since 1970-01-01 UTC) as
// a clock at `offset` seconds east of UTC shows it. Takes no lock and
// allocates nothing, so a signal handler may call it.
DateTime dateTimeAt(int64_t time, int64_t offset = 0);

// Days from 1970-01-01 to the date; months outside 1 to 12 carry into the
// year, days outside the month into the next or earlier months.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day);

// The date and time of the moment in the machine's time zone; false when the
// moment cannot be shown there.
bool localDateTime(int64_t time, DateTime& out);

// The moment at which the machine's clock shows the date and time (the
// weekday is not read); -1 when there is none.
int64_t fromLocalDateTime(const DateTime& local);

// Seconds east of UTC of the machine's time zone at the moment.
int64_t localUtcOffset(int64_t time);

}  // namespace os

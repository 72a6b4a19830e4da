#include "Classes/Common/DateTimeText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

int64_t floorDivide(int64_t value, int64_t divisor)
{
    return value / divisor - (value % divisor != 0 && (value < 0) != (divisor < 0) ? 1 : 0);
}

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar;
// months outside 1 to 12 carry into the year, days outside the month into
// the next or earlier months.
int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    year += floorDivide(month - 1, 12);
    month -= 12 * floorDivide(month - 1, 12);
    if (month <= 2)
        --year;
    int64_t era = floorDivide(year, 400);
    int64_t yearOfEra = year - era * 400;
    int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468 + day - 1;
}

// The number that starts at the position, held within the range of an int as
// the C library's calendar fields are.
int64_t numberAt(const std::string& text, size_t position)
{
    if (position >= text.size())
        return 0;
    return std::clamp<int64_t>(strtoll(text.c_str() + position, nullptr, 10), INT32_MIN, INT32_MAX);
}

}  // namespace

int32_t ParseDateTime(const std::string& text)
{
    int64_t days = daysFromCivil(numberAt(text, 0), numberAt(text, 5), numberAt(text, 8));
    int64_t seconds = days * kSecondsPerDay + numberAt(text, 11) * 3600 + numberAt(text, 14) * 60 + numberAt(text, 17);
    return int32_t(seconds);
}

std::string ParseDateTimeUtc(const std::string& text, int64_t& timeOut, int64_t displayOffset)
{
    timeOut = int64_t(ParseDateTime(text)) - kChinaTimeOffset;
    int64_t display = timeOut + displayOffset;
    if (display <= 0)
        return std::string();
    int64_t ofDay = display % kSecondsPerDay;
    char clock[16];
    snprintf(clock, sizeof(clock), "%02d:%02d:%02d", int(ofDay / 3600), int(ofDay / 60 % 60), int(ofDay % 60));
    return clock;
}

bool LocalTimeFields(LocalTime& out, int64_t time)
{
    time_t value = time_t(time);
    tm local{};
    if (localtime_r(&value, &local) == nullptr)
        return false;
    out.year = local.tm_year + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.weekday = local.tm_wday;
    return true;
}

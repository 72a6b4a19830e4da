/*
 * Converts between moments and calendar fields in two ways. dateTimeAt and daysFromCivil use
 * integer arithmetic alone, on a calendar of 400-year eras whose years begin in March; the other
 * functions ask the C library, which knows the machine's time zone.
 */
#include "os/DateTime.h"

#include <ctime>

namespace os {

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// 1970-01-01 counted from 0000-03-01, the start of the shifted calendar
// whose years begin in March (so that the leap day ends a year).
constexpr int64_t kEpochFromMarchZero = 719468;
constexpr int64_t kDaysPerEra = 146097;  // 400 years

// Rounds down where plain division rounds toward zero, so moments before 1970 land on the right
// day: -1 / 86400 gives -1, not 0.
int64_t floorDivide(int64_t value, int64_t divisor)
{
    return value / divisor - (value % divisor != 0 && (value < 0) != (divisor < 0) ? 1 : 0);
}

}  // namespace

int64_t daysFromCivil(int64_t year, int64_t month, int64_t day)
{
    // Month 14 becomes February of the next year, and month 0 becomes December of the year before.
    year += floorDivide(month - 1, 12);
    month -= 12 * floorDivide(month - 1, 12);
    if (month <= 2)
        --year;
    const int64_t era = floorDivide(year, 400);
    const int64_t yearOfEra = year - era * 400;
    // Days before the month, counted from March: April gives (153 * 1 + 2) / 5 = 31.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra - kEpochFromMarchZero + day - 1;
}

DateTime dateTimeAt(int64_t time, int64_t offset)
{
    const int64_t shiftedTime = time + offset;
    const int64_t days = floorDivide(shiftedTime, kSecondsPerDay);
    const int64_t rest = shiftedTime - days * kSecondsPerDay;
    const int64_t fromMarchZero = days + kEpochFromMarchZero;
    const int64_t era = floorDivide(fromMarchZero, kDaysPerEra);
    const int64_t dayOfEra = fromMarchZero - era * kDaysPerEra;
    // The corrections take out leap days, so that a leap year's last day stays in its year: day
    // 146096 gives 145999 / 365 = 399, not 400.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    DateTime out;
    out.day = int(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    out.month = int(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    out.year = yearOfEra + era * 400 + (out.month <= 2 ? 1 : 0);
    out.hour = int(rest / 3600);
    out.minute = int(rest / 60 % 60);
    out.second = int(rest % 60);
    const int64_t fromThursday = days + 4;  // 1970-01-01 was a Thursday
    // Floor division keeps earlier days in range: day -5 gives -1 + 7 = 6, a Saturday.
    out.weekday = int(fromThursday - 7 * floorDivide(fromThursday, 7));
    return out;
}

bool localDateTime(int64_t time, DateTime& out)
{
    const time_t value = time_t(time);
    std::tm local{};
    if (localtime_r(&value, &local) == nullptr)
        return false;
    out.year = int64_t(local.tm_year) + 1900;
    out.month = local.tm_mon + 1;
    out.day = local.tm_mday;
    out.hour = local.tm_hour;
    out.minute = local.tm_min;
    out.second = local.tm_sec;
    out.weekday = local.tm_wday;
    return true;
}

int64_t fromLocalDateTime(const DateTime& local)
{
    std::tm fields{};
    fields.tm_year = int(local.year - 1900);
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    // Lets mktime work out whether daylight saving time applies.
    fields.tm_isdst = -1;
    return int64_t(std::mktime(&fields));
}

int64_t localUtcOffset(int64_t time)
{
    const time_t value = time_t(time);
    std::tm local{};
    // An offset of 0 also stands for a failed conversion.
    return localtime_r(&value, &local) == nullptr ? 0 : int64_t(local.tm_gmtoff);
}

}  // namespace os

/*
 * Reads server date texts by fixed field positions and does the clock arithmetic in plain seconds,
 * leaving calendar and time zone rules to the os layer. ParseDateTimeUtc builds on ParseDateTime
 * by taking the China offset off its result.
 */
#include "Classes/Common/DateTimeText.h"

#include "os/DateTime.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// The number that starts at the position, held within the range of an int as
// the C library's calendar fields are.
int64_t numberAt(const std::string& text, size_t position)
{
    if (position >= text.size())
        return 0;
    // Parsing stops at the first non-digit after the number, so the separators need no check.
    return std::clamp<int64_t>(strtoll(text.c_str() + position, nullptr, 10), INT32_MIN, INT32_MAX);
}

}  // namespace

int32_t ParseDateTime(const std::string& text)
{
    int64_t days = os::daysFromCivil(numberAt(text, 0), numberAt(text, 5), numberAt(text, 8));
    int64_t seconds = days * kSecondsPerDay + numberAt(text, 11) * 3600 + numberAt(text, 14) * 60 + numberAt(text, 17);
    return int32_t(seconds);
}

std::string ParseDateTimeUtc(const std::string& text, int64_t& timeOut, int64_t displayOffset)
{
    // Set even when the result is "". For "1970-01-01 09:30:00" it is 34200 - 28800 = 5400; a
    // displayOffset of 28800 then shows "09:30:00".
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
    os::DateTime local;
    // On failure out keeps its previous values.
    if (!os::localDateTime(time, local))
        return false;
    out.year = int(local.year);
    out.month = local.month;
    out.day = local.day;
    out.hour = local.hour;
    out.minute = local.minute;
    out.second = local.second;
    out.weekday = local.weekday;
    return true;
}

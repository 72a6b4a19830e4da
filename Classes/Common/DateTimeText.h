#pragma once

#include <cstdint>
#include <string>

// Date-time texts of the servers, "YYYY-MM-DD hh:mm:ss", are wall-clock times
// of China (UTC+8 all year).

// Seconds between China time and UTC.
constexpr int64_t kChinaTimeOffset = 28800;

// The text's wall-clock time counted as if it were UTC, that is the instant
// of the text plus kChinaTimeOffset, whatever the machine's time zone. The
// numbers are read at the positions 0, 5, 8, 11, 14 and 17, each as far as
// its digits go (a position past the end reads 0); out-of-range fields carry
// over as in the C library (month 13 is January of the next year).
int32_t ParseDateTime(const std::string& text);

// timeOut = the instant of the text in seconds since 1970 (UTC). The result
// is the clock time "hh:mm:ss" of that instant shifted by displayOffset (the
// chosen display zone's hours x 3600 + kChinaTimeOffset), or "" when the
// shifted time is not after 1970.
std::string ParseDateTimeUtc(const std::string& text, int64_t& timeOut, int64_t displayOffset);

// A moment in the machine's local time zone.
struct LocalTime {
    int year = 0;     // full year, e.g. 2026
    int month = 0;    // 1 to 12
    int day = 0;      // 1 to 31
    int hour = 0;     // 0 to 23
    int minute = 0;   // 0 to 59
    int second = 0;   // 0 to 60
    int weekday = 0;  // 0 Sunday to 6 Saturday
};

// The local time of seconds since 1970; false when it cannot be converted.
bool LocalTimeFields(LocalTime& out, int64_t time);

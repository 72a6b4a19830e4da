#include "Classes/Common/DateTimeText.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs each test under several machine time zones; the server texts must read
// the same in all of them.
class DateTimeText : public ::testing::TestWithParam<const char*> {
    ZoneGuard m_zone{GetParam()};
};

// 2026-12-14 16:30:05 China time is 08:30:05 UTC, 1797237005 s since 1970.
constexpr int64_t kInstant = 1797237005;

TEST_P(DateTimeText, ParseDateTimeIsTheInstantPlusEightHours)
{
    EXPECT_EQ(ParseDateTime("2026-12-14 16:30:05"), kInstant + kChinaTimeOffset);
    EXPECT_EQ(ParseDateTime("1970-01-01 00:00:00"), 0);
    EXPECT_EQ(ParseDateTime("2024-02-29 23:59:59"), 1709251199);
    // Summer time of the machine's zone changes nothing.
    EXPECT_EQ(ParseDateTime("2026-07-01 12:00:00") - ParseDateTime("2026-01-01 12:00:00"), 181 * 86400);
}

TEST_P(DateTimeText, ParseDateTimeReadsFieldsAsFarAsTheirDigitsGo)
{
    // Single-digit fields and a text cut after the minutes.
    EXPECT_EQ(ParseDateTime("2026-1-2"), ParseDateTime("2026-01-00 00:00:00"));
    EXPECT_EQ(ParseDateTime("2026-12-14 16:30"), kInstant + kChinaTimeOffset - 5);
    EXPECT_EQ(ParseDateTime(""), ParseDateTime("0000-00-00 00:00:00"));
    // Fields out of range carry over.
    EXPECT_EQ(ParseDateTime("2026-13-01 00:00:00"), ParseDateTime("2027-01-01 00:00:00"));
    EXPECT_EQ(ParseDateTime("2026-12-14 24:00:00"), ParseDateTime("2026-12-15 00:00:00"));
}

TEST_P(DateTimeText, ParseDateTimeUtcShowsTheDisplayZone)
{
    int64_t instant = 0;
    // Display zone China: hours 0, offset 28800.
    EXPECT_EQ(ParseDateTimeUtc("2026-12-14 16:30:05", instant, kChinaTimeOffset), "16:30:05");
    EXPECT_EQ(instant, kInstant);
    // Display zone New York in winter, 13 hours behind China.
    EXPECT_EQ(ParseDateTimeUtc("2026-12-14 16:30:05", instant, -13 * 3600 + kChinaTimeOffset), "03:30:05");
    // Not after 1970 in the display zone: no clock text, the instant is still set.
    EXPECT_EQ(ParseDateTimeUtc("1970-01-01 08:00:00", instant, 0), "");
    EXPECT_EQ(instant, 0);
}

TEST_P(DateTimeText, LocalTimeFieldsFollowTheMachineZone)
{
    LocalTime local;
    ASSERT_TRUE(LocalTimeFields(local, kInstant));
    time_t value = time_t(kInstant);
    tm expected{};
    localtime_r(&value, &expected);
    EXPECT_EQ(local.year, expected.tm_year + 1900);
    EXPECT_EQ(local.month, expected.tm_mon + 1);
    EXPECT_EQ(local.day, expected.tm_mday);
    EXPECT_EQ(local.hour, expected.tm_hour);
    EXPECT_EQ(local.minute, expected.tm_min);
    EXPECT_EQ(local.second, 5);
    EXPECT_EQ(local.weekday, expected.tm_wday);
}

INSTANTIATE_TEST_SUITE_P(Zones, DateTimeText,
                         ::testing::Values("UTC0", "CST-8", "EST5EDT,M3.2.0,M11.1.0", "NPT-5:45"));

TEST(LocalTimeFields, KnownZone)
{
    ZoneGuard zone("CST-8");
    LocalTime local;
    ASSERT_TRUE(LocalTimeFields(local, kInstant));
    EXPECT_EQ(local.year, 2026);
    EXPECT_EQ(local.month, 12);
    EXPECT_EQ(local.day, 14);
    EXPECT_EQ(local.hour, 16);
    EXPECT_EQ(local.weekday, 1);  // a Monday
}

}  // namespace

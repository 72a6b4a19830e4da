#include "os/DateTime.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void expectFields(const os::DateTime& fields, const std::tm& expected, int64_t time)
{
    SCOPED_TRACE(time);
    EXPECT_EQ(fields.year, int64_t(expected.tm_year) + 1900);
    EXPECT_EQ(fields.month, expected.tm_mon + 1);
    EXPECT_EQ(fields.day, expected.tm_mday);
    EXPECT_EQ(fields.hour, expected.tm_hour);
    EXPECT_EQ(fields.minute, expected.tm_min);
    EXPECT_EQ(fields.second, expected.tm_sec);
    EXPECT_EQ(fields.weekday, expected.tm_wday);
}

// The C library's broken-down UTC time, for comparison.
std::tm utc(int64_t time)
{
    const time_t value = time_t(time);
    std::tm fields{};
    gmtime_r(&value, &fields);
    return fields;
}

TEST(DateTime, FieldsOfMomentsAgreeWithTheCalendar)
{
    // Around the epoch, leap days of 1900 (none), 2000 (one) and 2024, the
    // end of 2038, and far before 1970.
    const int64_t moments[] = {0,          -1,         86399,       86400,      951782400,  951868799,
                               951868800,  -2203891200, 1709164800, 1709251199, 2147483647, 2147483648,
                               -62135596800, 253402300799, 1709647629};
    for (int64_t time : moments)
        expectFields(os::dateTimeAt(time), utc(time), time);
    // Every hour across four years, leap year included.
    for (int64_t time = 946684800; time < 946684800 + 4 * 366 * 86400LL; time += 3599)
        expectFields(os::dateTimeAt(time), utc(time), time);
}

TEST(DateTime, OffsetShowsTheZonesClock)
{
    // 16:30 UTC on 31 December is already 1 January in China.
    const int64_t time = 1704040200;
    os::DateTime china = os::dateTimeAt(time, 8 * 3600);
    EXPECT_EQ(china.year, 2024);
    EXPECT_EQ(china.month, 1);
    EXPECT_EQ(china.day, 1);
    EXPECT_EQ(china.hour, 0);
    EXPECT_EQ(china.minute, 30);
    expectFields(os::dateTimeAt(time, -5 * 3600), utc(time - 5 * 3600), time);
}

TEST(DateTime, DaysFromCivilCarriesOutOfRangeFields)
{
    const struct {
        int64_t year, month, day;
        int64_t days;
    } cases[] = {
        {1970, 1, 1, 0},      {1969, 12, 31, -1}, {2000, 3, 1, 11017},   {2024, 2, 29, 19782},
        {2023, 13, 1, 19723}, // month 13 is January of the next year
        {2024, 3, 0, 19782},  // day 0 is the last day of the month before
        {2024, 0, 1, 19692},  // month 0 is December of the year before
        {1, 1, 1, -719162},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(os::daysFromCivil(c.year, c.month, c.day), c.days);
    }
    for (int64_t days = -800000; days < 800000; days += 997) {
        const os::DateTime fields = os::dateTimeAt(days * 86400);
        EXPECT_EQ(os::daysFromCivil(fields.year, fields.month, fields.day), days);
    }
}

TEST(InZone, LocalDateTimeAndBack)
{
    ZoneGuard zone("America/New_York");
    // 2024-03-10 07:30 UTC: 03:30 after the clocks went forward.
    const int64_t time = 1710055800;
    os::DateTime local;
    ASSERT_TRUE(os::localDateTime(time, local));
    EXPECT_EQ(local.hour, 3);
    EXPECT_EQ(local.minute, 30);
    EXPECT_EQ(local.day, 10);
    EXPECT_EQ(os::localUtcOffset(time), -4 * 3600);
    EXPECT_EQ(os::localUtcOffset(time - 86400), -5 * 3600);
    EXPECT_EQ(os::fromLocalDateTime(local), time);
    local.hour = 0;
    local.minute = 0;
    // Midnight was still standard time: 05:00 UTC.
    EXPECT_EQ(os::fromLocalDateTime(local), 1710046800);
}

}  // namespace

/*
 * Checks the daylight saving rules, the hours of each zone and the display offset that follows
 * from the chosen zone. The expected values are fixed instants, and the whole suite runs once per
 * machine zone, so code that leaned on the machine's local time would fail in at least one run.
 * runClockAt moves the clock and works out the daylight hours, SettingData turns the chosen zone
 * into an offset, and FakeScene records whether the shown times were refreshed. Clock, daylight
 * table and settings are shared by the whole program, so each test sets the instant it needs
 * before it reads hours.
 */
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/TimeZones.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Instants on the exchange's clock (UTC+8).
constexpr int64_t k2020Start = 1577808000;        // 2020-01-01 00:00
constexpr int64_t k2020July = 1593576000;         // 2020-07-01 12:00
constexpr int64_t k2020December = 1606795200;     // 2020-12-01 12:00
constexpr int64_t k2020LastSecond = 1609430399;   // 2020-12-31 23:59:59
// One second after k2020LastSecond, so the pair tests both sides of the new year.
constexpr int64_t k2021Start = 1609430400;        // 2021-01-01 00:00
// 07:00 UTC, which is 02:00 standard time in New York and 15:00 on the exchange's clock.
constexpr int64_t kNewYork2020Start = 1583650800; // 2020-03-08 15:00
constexpr int64_t kNewYork2020End = 1604167200;   // 2020-11-01 02:00
constexpr int64_t kNewYork2021Start = 1615705200; // 2021-03-14 15:00
constexpr int64_t kLondon2020Start = 1585447200;  // 2020-03-29 10:00
constexpr int64_t kLondon2020End = 1603562400;    // 2020-10-25 02:00
constexpr int64_t kSydney2020Start = 1601823600;  // 2020-10-04 23:00
constexpr int64_t kSydney2020End = 1586026800;    // 2020-04-05 03:00

// Every test runs under several machine zones and must see the same.
class TimeZones : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        settings->setScene(&scene);
        settings->setTimeZone(0);
        // Attaching the scene and resetting the zone may already have refreshed it; the tests
        // count from here.
        scene.calls.clear();
    }
    void TearDown() override
    {
        // The settings object outlives the fixture, so it must let go of the scene before that is
        // destroyed.
        settings->setScene(nullptr);
        settings->setTimeZone(0);
    }

    // Server clock and daylight hours at the instant.
    static void runClockAt(int64_t instant)
    {
        // The clock is set one second short of the instant, while the daylight hours are worked
        // out for the instant itself.
        setServerTime(instant - 1);
        applyDaylightSaving(uint64_t(instant));
    }

    // Declared first, so it is built before the other members and destroyed after them.
    ZoneGuard zone{GetParam()};
    SettingData* settings = SettingData::getInstance();
    FakeScene scene;
};

TEST_P(TimeZones, SundaysOfTheRulesOnTheExchangeClock)
{
    // Months count from 0, so 2 is March. nth counts Sundays from the start of the month, and -1
    // means the last one. The hour is on the exchange's clock: {2, 2, 15} is the second Sunday of
    // March at 15:00.
    struct Case {
        int month;
        int nth;
        int hour;
        int64_t instant;
    } cases[] = {
        {2, 2, 15, kNewYork2020Start},
        {10, 1, 2, kNewYork2020End},
        {2, -1, 10, kLondon2020Start},
        {9, -1, 2, kLondon2020End},
        {9, 1, 23, kSydney2020Start},
        {3, 1, 3, kSydney2020End},
        // 1 March 2020 is a Sunday: it is the first one.
        {2, 1, 0, 1582992000},
    };
    // Only the year of the base matters, so its first second, its middle and its last second give
    // the same switches.
    for (int64_t base : {k2020Start, k2020July, k2020LastSecond}) {
        for (const Case& c : cases)
            EXPECT_EQ(GetTimeDiff(base, c.month, c.nth, c.hour), c.instant) << c.month << " " << c.nth;
    }
    // A base of zero or less gives 0 and no date.
    EXPECT_EQ(GetTimeDiff(0, 2, 2, 15), 0);
    EXPECT_EQ(GetTimeDiff(-86400, 2, 2, 15), 0);
}

TEST_P(TimeZones, YearStartOnTheExchangeClock)
{
    // In UTC this instant is still 16:00 on 31 December 2019, so a year taken from the UTC
    // calendar would come out as 2019.
    EXPECT_EQ(getYearStart(k2020Start), k2020Start);
    EXPECT_EQ(getYearStart(k2020July), k2020Start);
    EXPECT_EQ(getYearStart(k2020LastSecond), k2020Start);
    EXPECT_EQ(getYearStart(k2021Start), k2021Start);
}

TEST_P(TimeZones, DaylightHoursFollowTheSwitches)
{
    // Hours are counted from the exchange's UTC+8. New York in summer is UTC-4, and -4 - 8 = -12;
    // Sydney in its summer is UTC+11, which gives 3.
    struct Case {
        int64_t instant;
        int newYork, london, sydney;
    } cases[] = {
        {k2020July, -12, -7, 2},
        {k2020December, -13, -8, 3},
        {kNewYork2020Start - 1, -13, -8, 3},
        {kNewYork2020Start, -12, -8, 3},
        {kNewYork2020End - 1, -12, -8, 3},
        {kNewYork2020End, -13, -8, 3},
        {kLondon2020Start, -12, -7, 3},
        {kLondon2020End, -12, -8, 3},
        // Sydney's summer spans the new year: standard hours from its April
        // end to its October start.
        {kSydney2020End, -12, -7, 3},
        {kSydney2020End + 1, -12, -7, 2},
        {kSydney2020Start, -12, -7, 2},
        {kSydney2020Start + 1, -12, -7, 3},
    };
    // New York and London change at the very second of a switch. Sydney still has its old hours at
    // that second and changes one second later.
    for (const Case& c : cases) {
        runClockAt(c.instant);
        EXPECT_EQ(getTimeZoneHours(1), c.newYork) << c.instant;
        EXPECT_EQ(getTimeZoneHours(2), c.london) << c.instant;
        EXPECT_EQ(getTimeZoneHours(4), c.sydney) << c.instant;
        // Zone 3 has no daylight saving and stays one hour ahead at each instant.
        EXPECT_EQ(getTimeZoneHours(3), 1);
    }
    // Zones run from 0 to 6; a number outside gives 0 hours.
    EXPECT_EQ(getTimeZoneHours(-1), 0);
    EXPECT_EQ(getTimeZoneHours(7), 0);
}

TEST_P(TimeZones, TheTableIsRebuiltForEachYear)
{
    runClockAt(k2020December);
    ASSERT_EQ(getDaylightTable().size(), 3u);
    EXPECT_EQ(getDaylightTable()[0].start, kNewYork2020Start);
    EXPECT_EQ(getDaylightTable()[0].end, kNewYork2020End);
    // With the 2020 table still in place, this instant would lie after New York's end and give
    // -13.
    runClockAt(kNewYork2021Start);
    EXPECT_EQ(getDaylightTable()[0].start, kNewYork2021Start);
    EXPECT_EQ(getTimeZoneHours(1), -12);
}

TEST_P(TimeZones, ChosenZoneGivesTheDisplayOffset)
{
    runClockAt(k2020December);
    settings->setTimeZone(3);
    // The offset counts from UTC and the difference from the exchange: 1 * 3600 + 28800 = 32400
    // against 3600.
    EXPECT_EQ(getTimeZoneOffset(), 32400);
    EXPECT_EQ(getTimeZoneDiff(), 3600);
    EXPECT_EQ(settings->tZone.get(), 3);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"refreshTimes"}));

    // A number past either end is brought to the nearest zone: 9 becomes 6 and -2 becomes 0.
    settings->setTimeZone(9);
    EXPECT_EQ(settings->tZone.get(), 6);
    EXPECT_EQ(getTimeZoneOffset(), 28800);
    settings->setTimeZone(-2);
    EXPECT_EQ(settings->tZone.get(), 0);

    settings->setTimeDiffHour(5, 2);
    settings->setTimeZone(5);
    EXPECT_EQ(getTimeZoneOffset(), 2 * 3600 + 28800);
    settings->setTimeDiffHour(7, 4); // refused
    EXPECT_EQ(getTimeZoneHours(5), 2);
    // TearDown does not reset these hours, and they would carry over into later tests.
    settings->setTimeDiffHour(5, 0);
}

TEST_P(TimeZones, ADaylightSwitchWhileRunningMovesTheDisplayedTime)
{
    runClockAt(kNewYork2020Start - 1);
    settings->setTimeZone(1);
    EXPECT_EQ(getTimeZoneOffset(), -13 * 3600 + 28800);
    // Choosing the zone refreshed the scene; clearing leaves just the refresh that the switch
    // causes.
    scene.calls.clear();

    runClockAt(kNewYork2020Start);
    EXPECT_EQ(getTimeZoneOffset(), -12 * 3600 + 28800);
    EXPECT_EQ(getTimeZoneDiff(), -12 * 3600);
    EXPECT_EQ(scene.calls, (std::vector<std::string>{"refreshTimes"}));

    // A switch of another zone changes nothing shown.
    scene.calls.clear();
    // London moves from -8 to -7 here, but New York is the chosen zone, so no refresh may follow.
    runClockAt(kLondon2020Start);
    EXPECT_EQ(getTimeZoneOffset(), -12 * 3600 + 28800);
    EXPECT_TRUE(scene.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(MachineZones, TimeZones, ::testing::ValuesIn(kMachineZones));

} // namespace

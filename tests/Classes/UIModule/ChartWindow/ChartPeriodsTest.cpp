/*
 * Pins the fixed facts of each chart period and the rounding of a time down to the key of the bar
 * that holds it. The plain tests compare the lookups with a table indexed by period number. The
 * BarKeys tests build times on the exchange clock with beijing() and expect the keys on that same
 * clock. The last test covers the unsigned wrap of the time.
 */
#include "Classes/UIModule/ChartWindow/ChartPeriods.h"

#include "Classes/DataBase/ServerClock.h"
#include "ExchangeClock.h"

#include <gtest/gtest.h>

namespace {

TEST(ChartPeriods, TheTableOfTheTwentyThreePeriods)
{
    struct Row {
        int minutes;
        int dataPeriod;
        bool built;
    };
    // The row's index is the period number. Period 15, for example, lasts 20 minutes and is built
    // from period 2, the 5-minute data. Period 22 reads period 1 yet is not built, so a differing
    // data period alone does not make a period built.
    const Row rows[ChartPeriods::kCount] = {
        {0, 0, false},      {1, 1, false},      {5, 2, false},     {30, 3, false},    {60, 4, false},
        {1440, 5, false},   {10080, 6, false},  {43200, 7, false}, {172800, 8, false}, {525600, 9, false},
        {2, 1, true},       {3, 1, true},       {4, 1, true},      {10, 2, true},     {15, 2, true},
        {20, 2, true},      {120, 4, true},     {180, 4, true},    {240, 4, true},    {360, 4, true},
        {480, 4, true},     {720, 4, true},     {1, 1, false},
    };
    for (int period = 0; period < ChartPeriods::kCount; ++period) {
        EXPECT_TRUE(ChartPeriods::isValid(period));
        EXPECT_EQ(ChartPeriods::minutes(period), rows[period].minutes) << period;
        EXPECT_EQ(ChartPeriods::dataPeriod(period), rows[period].dataPeriod) << period;
        EXPECT_EQ(ChartPeriods::isBuilt(period), rows[period].built) << period;
        EXPECT_EQ(ChartPeriods::skipsSessionFilter(period), period >= 5 && period <= 9) << period;
    }
    // Valid periods run from 0 to 22, so -1 and 23 are the nearest values outside the range.
    for (int period : {-1, 23, 255}) {
        EXPECT_FALSE(ChartPeriods::isValid(period));
        EXPECT_EQ(ChartPeriods::minutes(period), 0);
        EXPECT_EQ(ChartPeriods::dataPeriod(period), -1);
        EXPECT_FALSE(ChartPeriods::isBuilt(period));
    }
}

using BarKeys = InEveryZone;
ZONED_SUITE(BarKeys);

TEST_P(BarKeys, KeysFloorTheExchangeClock)
{
    struct Case {
        int period;
        int hour, minute, second;
        int keyHour, keyMinute;
    };
    // Bars are counted from exchange midnight: 10:39 is minute 639, which 4-minute bars floor to
    // 636, or 10:36. The zone matters for the 12-hour period: 11:59 is 03:59 UTC, and flooring
    // that would give 08:00 on the exchange clock instead of 00:00.
    const Case cases[] = {
        {16, 13, 59, 59, 12, 0}, // 2 hours
        {15, 10, 39, 0, 10, 20}, // 20 minutes
        {10, 10, 39, 30, 10, 38}, {11, 10, 38, 0, 10, 36}, {12, 10, 39, 0, 10, 36}, {13, 10, 39, 0, 10, 30},
        {14, 10, 44, 59, 10, 30}, {17, 2, 10, 0, 0, 0},    {18, 7, 59, 0, 4, 0},    {19, 17, 0, 0, 12, 0},
        {20, 23, 59, 59, 16, 0},  {21, 11, 59, 0, 0, 0},   {21, 12, 0, 1, 12, 0},
        // Served periods only lose their seconds.
        {1, 10, 39, 45, 10, 39},  {22, 0, 0, 59, 0, 0},
    };
    for (const Case& c : cases) {
        const uint32_t time = beijing(2024, 3, 5, c.hour, c.minute, c.second);
        EXPECT_EQ(ChartPeriods::barKey(c.period, time), beijing(2024, 3, 5, c.keyHour, c.keyMinute))
            << c.period << " " << c.hour << ":" << c.minute << ":" << c.second;
    }
}

TEST_P(BarKeys, TheDayIsTheExchangeDay)
{
    // 07:59 and 08:00 UTC lie on two exchange days.
    EXPECT_EQ(ChartPeriods::dayStart(beijing(2024, 3, 5, 15, 59)), beijing(2024, 3, 5, 0, 0));
    EXPECT_EQ(ChartPeriods::dayStart(beijing(2024, 3, 5, 16, 0)), beijing(2024, 3, 5, 0, 0));
    // The day start moves only between this second and the next midnight.
    EXPECT_EQ(ChartPeriods::dayStart(beijing(2024, 3, 5, 23, 59, 59)), beijing(2024, 3, 5, 0, 0));
    EXPECT_EQ(ChartPeriods::dayStart(beijing(2024, 3, 6, 0, 0)), beijing(2024, 3, 6, 0, 0));
}

TEST(ChartPeriods, AKeyWhoseExchangeTimeWrapsToZeroIsTheServerTime)
{
    setServerTime(1700000000);
    // The exchange clock is 28800 seconds (8 hours) ahead, so this time plus the offset overflows
    // to exactly 0.
    EXPECT_EQ(ChartPeriods::barKey(16, uint32_t(0) - 28800u), uint32_t(getServerTime()));
    // One second later the clock wraps past zero: the key wraps with it.
    EXPECT_EQ(ChartPeriods::barKey(16, uint32_t(0) - 28799u), uint32_t(0) - 28800u);
}

} // namespace

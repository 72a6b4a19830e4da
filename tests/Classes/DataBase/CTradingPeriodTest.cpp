/*
 * Checks when products trade, using period tables that are built in memory and loaded into the one
 * shared CTradingPeriod. Loading replaces the table as a whole or, on bad input, leaves the old
 * one in force. A question about a code such as "XAUUSD.GOODS" looks for the product first and
 * then for the exchange, places the instant in a trading day of the exchange's clock, and shifts
 * the intervals by the daylight saving table of the record. Tests that ask about products
 * therefore load their own table first.
 */
#include "Classes/DataBase/CTradingPeriod.h"

#include "Classes/Common/DateTimeText.h"
#include "DataBaseTestSupport.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The instant of a Beijing clock time "YYYY-MM-DD hh:mm:ss".
int64_t beijing(const char* text)
{
    // The text is read as if it were UTC and the offset then taken off: 12:00 in Beijing becomes
    // 04:00 UTC.
    return int64_t(ParseDateTime(text)) - kChinaTimeOffset;
}

bool loadPeriods(const std::string& rows)
{
    // The text rows are packed as a database and read back as a stream, so the real loading path
    // runs.
    return CTradingPeriod::getInstance()->loadConfig(*streamOf(databaseOf(XcKind::Periods, rows)));
}

// A record written by hand, for what the source refuses: its numbers as
// given, the eight interval times, no weekdays.
void writeProduct(CCmdPacket& packet, const char* name, uint16_t dstTable, uint16_t dailyCount,
                  const std::vector<const char*>& times, const char* monday = "")
{
    packet.writeString16(name);
    packet.writeUInt16(0);
    packet.writeUInt16(dstTable);
    packet.writeUInt16(dailyCount);
    // A record holds four start and end pairs in every case, so unused places are written as empty
    // texts. The announced count is written separately and may disagree with them.
    for (size_t i = 0; i < 8; ++i)
        packet.writeString16(i < times.size() ? times[i] : "");
    // Weekdays count from Sunday as 0, so only Monday, day 1, can be given a text.
    for (int day = 0; day < 7; ++day)
        packet.writeString16(day == 1 ? monday : "");
}

// Every test runs under several machine time zones: exchange time is UTC+8
// whatever the computer's zone, so the answers are the same in all of them.
class TradingPeriod : public testing::TestWithParam<const char*> {
protected:
    // One instance serves all tests, and a table stays loaded until the next successful load.
    CTradingPeriod& periods = *CTradingPeriod::getInstance();

private:
    // A member of the fixture, so the zone is in force before the test body runs.
    ZoneGuard m_zone{GetParam()};
};

INSTANTIATE_TEST_SUITE_P(Zones, TradingPeriod,
                         testing::Values("UTC", "America/New_York", "Asia/Shanghai", "Australia/Sydney"));

TEST_P(TradingPeriod, IntervalsAreStoredInSecondsOfTheTradingDay)
{
    ASSERT_TRUE(loadPeriods("ICBCM 0 0 09:00-11:30,21:00-02:30 09:00-02:30 -- . -- . . .\n"));
    PeriodConfig config;
    ASSERT_TRUE(periods.getPeriodConfig("Au(T+D).ICBCM", config));
    EXPECT_EQ(config.dailyCount, 2);
    // An end that is not after its start lies on the next day: 02:30 is 9000 seconds, stored as
    // 9000 + 86400 = 95400.
    EXPECT_EQ(config.daily, (std::vector<std::pair<int, int>>{{32400, 41400}, {75600, 95400}}));
    // "--" repeats the last interval given one day later.
    EXPECT_EQ(config.weekly, (std::vector<std::pair<int, int>>{{32400, 95400}, {118800, 181800}, {205200, 268200}}));

    // A record announcing 6 intervals keeps 4; a later record of a name
    // replaces the earlier one.
    const std::vector<const char*> times = {"01:00", "02:00", "03:00", "04:00", "05:00", "06:00", "07:00", "08:00"};
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(2);
    writeProduct(packet, "X", 0, 1, times);
    writeProduct(packet, "X", 0, 6, times);
    packet.seek(0);
    ASSERT_TRUE(periods.loadConfig(packet));
    ASSERT_TRUE(periods.getPeriodConfig("X", config));
    // The count is kept as announced, although only four intervals exist. Code that walks the
    // intervals has to go by the size of the list.
    EXPECT_EQ(config.dailyCount, 6);
    EXPECT_EQ(config.daily.size(), 4u);
    EXPECT_EQ(config.daily.back(), std::make_pair(25200, 28800));
    // The new load has dropped the products of the earlier table.
    EXPECT_FALSE(periods.getPeriodConfig("Au(T+D).ICBCM", config));
}

TEST_P(TradingPeriod, ProductFirstThenExchange)
{
    ASSERT_TRUE(loadPeriods("GOODS 0 0 01:00-02:00 . . . . . . .\n"
                            "UKOIL 0 0 03:00-04:00 . . . . . . .\n"));
    PeriodConfig config;
    ASSERT_TRUE(periods.getPeriodConfig("XAUUSD.GOODS", config));
    // XAUUSD has no record of its own, so the one for GOODS answers: 01:00 is 3600. UKOIL has one,
    // and it wins over the exchange: 03:00 is 10800.
    EXPECT_EQ(config.daily.front().first, 3600);
    ASSERT_TRUE(periods.getPeriodConfig("UKOIL.GOODS", config));
    EXPECT_EQ(config.daily.front().first, 10800);
    EXPECT_FALSE(periods.getPeriodConfig("EURUSD.FXCM", config));
    EXPECT_FALSE(periods.getPeriodConfig("", config));
    // Unknown products always trade.
    EXPECT_TRUE(periods.isTradingTime(beijing("2024-03-09 12:00:00"), "EURUSD.FXCM"));
}

struct Tick {
    const char* code;
    const char* beijingTime;
    bool trades;
};

TEST_P(TradingPeriod, TradingDaysAndIntervals)
{
    // The first number of a row decides about weekends: with 1, WEEKEND trades on the days of
    // Saturday and Sunday, with 0 the others do not. Hours after midnight are tested as hours past
    // 24 of the day before. For ICBCM, Saturday 01:00 is 90000 on Friday and inside 75600 to
    // 95400, while 03:00 is 97200 and outside.
    ASSERT_TRUE(loadPeriods("ICBCM 0 0 09:00-11:30,13:30-15:30,21:00-02:30 . . . . . . .\n"
                            "EARLY 0 0 07:00-06:00 . . . . . . .\n"
                            "WEEKEND 1 0 07:00-06:00 . . . . . . .\n"
                            "NONE 0 0 . . . . . . . .\n"));
    const Tick ticks[] = {
        {"A.ICBCM", "2024-03-06 10:00:00", true},  // Wednesday morning
        {"A.ICBCM", "2024-03-06 11:30:00", false}, // the end is not inside
        {"A.ICBCM", "2024-03-06 12:00:00", false},
        {"A.ICBCM", "2024-03-08 22:00:00", true}, // Friday night
        {"A.ICBCM", "2024-03-09 01:00:00", true}, // Saturday 01:00 is Friday's day at 25:00
        {"A.ICBCM", "2024-03-09 03:00:00", false},
        {"A.ICBCM", "2024-03-11 01:00:00", false}, // Monday 01:00 belongs to Sunday
        {"A.ICBCM", "2024-03-11 08:59:59", false},
        {"A.ICBCM", "2024-03-11 09:00:00", true},
        {"B.EARLY", "2024-03-11 02:00:00", false}, // Sunday's trading day
        {"B.EARLY", "2024-03-12 02:00:00", true},  // Monday's
        {"B.EARLY", "2024-03-09 05:59:59", true},  // Friday's, run into Saturday
        {"B.EARLY", "2024-03-09 07:00:00", false},
        {"B.WEEKEND", "2024-03-11 02:00:00", true},
        {"B.WEEKEND", "2024-03-10 12:00:00", true},
        {"B.NONE", "2024-03-10 12:00:00", true}, // no interval known: not filtered
    };
    for (const Tick& tick : ticks)
        EXPECT_EQ(periods.isTradingTime(beijing(tick.beijingTime), tick.code), tick.trades)
            << tick.code << " " << tick.beijingTime;
}

TEST_P(TradingPeriod, DaylightSavingCalendarOfTableOne)
{
    // The pairs stand one second before a change and exactly on it, so the instant of the change
    // already belongs to the new period. 15:00 in Beijing on 2007-03-11 is 07:00 UTC, 02:00 in New
    // York.
    const std::pair<const char*, bool> instants[] = {
        {"2006-03-12 15:00:00", true}, // the second Sunday of March is not yet the rule
        {"2006-04-02 14:59:59", true},  {"2006-04-02 15:00:00", false}, // first Sunday of April before 2007
        {"2006-10-29 13:59:59", false}, {"2006-10-29 14:00:00", true},  // last Sunday of October
        {"2007-03-11 14:59:59", true},  {"2007-03-11 15:00:00", false}, // second Sunday of March from 2007
        {"2007-11-04 13:59:59", false}, {"2007-11-04 14:00:00", true},  // first Sunday of November
        {"1999-07-01 12:00:00", true},                                  // before the tables
        {"2060-07-01 12:00:00", true},                                  // after them
    };
    for (const auto& instant : instants)
        EXPECT_EQ(periods.isStandardTime(1, beijing(instant.first)), instant.second) << instant.first;
    // Table numbers without a calendar, here 7 and 0, always answer standard time.
    EXPECT_TRUE(periods.isStandardTime(7, beijing("2007-07-01 12:00:00")));
    EXPECT_TRUE(periods.isStandardTime(0, beijing("2007-07-01 12:00:00")));
    EXPECT_FALSE(periods.isStandardTime(2, beijing("2007-07-01 12:00:00")));
    // Southern hemisphere: daylight saving over the new year.
    EXPECT_FALSE(periods.isStandardTime(3, beijing("2008-01-15 12:00:00")));
    EXPECT_TRUE(periods.isStandardTime(3, beijing("2008-07-15 12:00:00")));
}

TEST_P(TradingPeriod, IntervalsMoveAnHourLaterInStandardTime)
{
    CCmdPacket packet;
    packet.initEmpty();
    packet.writeUInt16(2);
    writeProduct(packet, "US", 1, 1, {"06:00", "05:00"});
    // An unknown table counts as standard time when asked directly, yet must not move the
    // intervals. The shift therefore needs both an existing table and standard time.
    writeProduct(packet, "ODD", 9, 1, {"06:00", "05:00"});
    packet.seek(0);
    ASSERT_TRUE(periods.loadConfig(packet));
    const Tick ticks[] = {
        {"A.US", "2024-07-10 06:30:00", true},                                          // summer: 06:00 to 05:00
        {"A.US", "2024-07-11 05:30:00", false}, {"A.US", "2024-01-10 06:30:00", false}, // winter: 07:00 to 06:00
        {"A.US", "2024-01-10 07:00:00", true},  {"A.US", "2024-01-11 05:30:00", true},
        {"A.ODD", "2024-01-10 06:30:00", true}, // table 9 does not exist: no shift
    };
    for (const Tick& tick : ticks)
        EXPECT_EQ(periods.isTradingTime(beijing(tick.beijingTime), tick.code), tick.trades)
            << tick.code << " " << tick.beijingTime;
}

TEST_P(TradingPeriod, CalendarHelpers)
{
    // Weekdays run from 0 for Sunday to 6 for Saturday.
    EXPECT_EQ(CTradingPeriod::DayOfWeek(2007, 3, 11), 0);
    EXPECT_EQ(CTradingPeriod::DayOfWeek(2024, 2, 29), 4);
    EXPECT_EQ(CTradingPeriod::DayOfWeek(2000, 1, 1), 6);
    // The arguments are year, month, which one in the month, weekday and Beijing hour, with -1 for
    // the last one. The Fridays of April 2024 are the 5th, 12th, 19th and 26th, so the fourth is
    // the 26th.
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2006, 10, -1, 0, 14), beijing("2006-10-29 14:00:00"));
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2024, 3, -1, 0, 10), beijing("2024-03-31 10:00:00"));
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2024, 4, 4, 5, 9), beijing("2024-04-26 09:00:00"));
    // The first Sunday is 6 October; an hour of -1 runs back to 23:00 of the 5th.
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2024, 10, 1, 0, -1), beijing("2024-10-05 23:00:00"));
    // The result 0 stands for no instant: "last" is answered for March and October above but not
    // for May, and there is no weekday number 0.
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2024, 5, -1, 0, 9), 0);
    EXPECT_EQ(CTradingPeriod::nthWeekdayTime(2024, 5, 0, 0, 9), 0);
}

TEST_P(TradingPeriod, DamagedTablesAreRefusedWhole)
{
    // This table has to survive every failed load below, so a load may replace it only after the
    // new one has been read to its end.
    ASSERT_TRUE(loadPeriods("KEEP 0 0 01:00-02:00 . . . . . . .\n"));
    for (const Bytes& damaged : damagedCopies(databaseOf(XcKind::Periods, realSource("TradingPeriodConfig.txt"))))
        EXPECT_FALSE(periods.loadConfig(*streamOf(damaged))) << damaged.size();
    PeriodConfig config;
    EXPECT_TRUE(periods.getPeriodConfig("KEEP", config));
    EXPECT_FALSE(periods.getPeriodConfig("GOODS", config));
}

TEST_P(TradingPeriod, TimesOutsideTheClockRefuseTheTable)
{
    ASSERT_TRUE(loadPeriods("KEEP 0 0 01:00-02:00 . . . . . . .\n"));
    // The first came from a damaged table: its hours overflowed the seconds.
    const struct {
        std::vector<const char*> times;
        const char* monday;
    } cases[] = {
        {{"09:00", "10:00"}, "743398741:00-01:00"}, {{"09:00", "10:00"}, "01:00-01:-5"},
        {{"2147483647:00", "10:00"}, ""},            {{"09:00", "10:99"}, ""},
        {{"-1:00", "10:00"}, ""},
    };
    for (const auto& c : cases) {
        CCmdPacket packet(1024);
        packet.writeUInt16(1);
        writeProduct(packet, "BAD", 0, 1, c.times, c.monday);
        CCmdPacket stream;
        stream.initWithBuffer(packet.getData(), packet.getLength(), false);
        EXPECT_FALSE(periods.loadConfig(stream)) << c.times[0] << " " << c.monday;
    }
    PeriodConfig config;
    EXPECT_TRUE(periods.getPeriodConfig("KEEP", config));
    // The largest times the tables use still load.
    CCmdPacket packet(1024);
    packet.writeUInt16(1);
    // Hours past 24 are allowed: 48:00 is accepted as the end of an interval.
    writeProduct(packet, "LATE", 0, 1, {"21:00", "48:00"}, "21:30-02:30");
    CCmdPacket stream;
    stream.initWithBuffer(packet.getData(), packet.getLength(), false);
    EXPECT_TRUE(periods.loadConfig(stream));
}

TEST_P(TradingPeriod, RealTradingHours)
{
    ASSERT_TRUE(loadPeriods(realSource("TradingPeriodConfig.txt")));
    // 13 July 2024 is a Saturday, so its early hours belong to Friday and still trade, while noon
    // does not. BTCUSD.RCT trades on a Sunday too.
    const Tick ticks[] = {
        {"XAUUSD.GOODS", "2024-07-10 12:00:00", true},  {"XAUUSD.GOODS", "2024-07-13 12:00:00", false},
        {"XAUUSD.GOODS", "2024-07-13 04:30:00", true}, // Friday's New York session
        {"EURUSD.FXCM", "2024-07-10 05:30:00", true},   {"000001.SH", "2024-07-10 10:00:00", true},
        {"000001.SH", "2024-07-10 12:00:00", false},    {"000001.SH", "2024-07-13 10:00:00", false},
        {"Au(T+D).ICBCM", "2024-07-13 01:00:00", true}, {"Au(T+D).ICBCM", "2024-07-10 16:00:00", false},
        {"BTCUSD.RCT", "2024-07-14 03:00:00", true},
    };
    for (const Tick& tick : ticks)
        EXPECT_EQ(periods.isTradingTime(beijing(tick.beijingTime), tick.code), tick.trades)
            << tick.code << " " << tick.beijingTime;
}

} // namespace

#pragma once

#include "Classes/DataBase/PeriodConfig.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCmdPacket;

// When each product trades: its daily intervals, whether weekends trade and
// which daylight-saving calendar moves the intervals by an hour. The chart
// windows drop live ticks outside a trading interval. All clock arithmetic is
// Beijing time (UTC+8), computed as such whatever the computer's time zone.
// One instance, made on first use; main thread only.
class CTradingPeriod {
public:
    static constexpr int kFirstYear = 2000;
    static constexpr int kYears = 50;
    static constexpr int kTables = 6;

    static CTradingPeriod* getInstance();

    // The start-up's load (it passes DataBaseFiles::kTradingPeriods): the
    // daylight-saving calendars are made with the instance, so this is
    // ReadConfig, and a missing or damaged table fails the start-up.
    bool initDaylightTable(const std::string& fileName);
    // Loads the trading-period database of the resource pack under the name
    // as loadConfig does; false (logged) when it is missing or damaged.
    bool ReadConfig(const std::string& fileName);

    // Reads the records of an opened, unscrambled trading-period table into
    // the products (a later record of a name replaces the earlier one). False,
    // with the products unchanged, when the data is damaged.
    bool loadConfig(CCmdPacket& stream);

    // The configuration of the code's product ("XAUUSD" of "XAUUSD.GOODS"),
    // else of its exchange ("GOODS"); false when neither is known.
    bool getPeriodConfig(const std::string& code, PeriodConfig& config) const;
    // Whether the time (seconds since 1970 UTC) lies in a trading interval of
    // the code's product. A code without configuration, or whose product has
    // no daily interval, always trades. A daylight-saving table number outside
    // 1 to 6 counts as none.
    bool isTradingTime(int64_t time, const std::string& code) const;
    // Whether the time lies outside the daylight-saving periods of the table
    // (1 to 6); always true for another table number.
    bool isStandardTime(int table, int64_t time) const;

    // 0 Sunday to 6 Saturday.
    static int DayOfWeek(int year, int month, int day);
    // The instant of the n-th weekday (0 Sunday) of the month at `hour` on the
    // Beijing clock (hour may be negative); n < 0 is the last such weekday of
    // March or October. 0 for n = 0 and for n < 0 in another month.
    static int64_t nthWeekdayTime(int year, int month, int n, int weekday, int hour);

private:
    CTradingPeriod();
    void buildDaylightTables();

    std::map<std::string, PeriodConfig> m_periods;
    // Per table, for the years from kFirstYear on: start, end, start, end, ...
    std::array<std::vector<int64_t>, kTables> m_dstTables;
};

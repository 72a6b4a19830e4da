#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The trading hours of one product (a symbol code or an exchange name).
struct ProductPeriods {
    std::string name;
    uint16_t allWeek = 0;                          // 1: Saturday and Sunday trade too
    uint16_t dstTable = 0;                         // 0 none, 1 to 6 the daylight-saving calendar
    std::vector<std::array<std::string, 2>> daily; // "hh:mm" start and end, at most 4
    std::array<std::string, 7> weekdays;           // Monday to Sunday: "hh:mm-hh:mm", "--" or ""
};

// The trading-period source (res/database/TradingPeriodConfig.txt), one line
// per product, words separated by blanks:
//
//     <name> <allWeek 0|1> <dst table 0-6> <daily> <Mon> <Tue> ... <Sun>
//
// <daily> is up to four intervals "hh:mm-hh:mm" joined by ',' (an end not
// after its start runs into the next day), or "." for none. A weekday is an
// interval, "--" (the last interval given, one day later) or "." (none). Times are
// Beijing clock times, in daylight-saving time for products with a table.
// False with `error` ("line N: ...") for anything else, a name given twice
// or a "--" with no interval on an earlier day.
bool parsePeriodSource(const std::string& text, std::vector<ProductPeriods>& products, std::string& error);

// TradingPeriodConfig.xc: per product its name, allWeek, dst table, number of
// daily intervals, 8 time texts (start and end of intervals 1 to 4, "" when
// unused) and the 7 weekday texts.
bool writePeriodRecords(const std::vector<ProductPeriods>& products, std::vector<uint8_t>& bytes, std::string& error);

/*
 * Decides whether a product trades at a given instant, from intervals read out of a database and
 * daylight-saving calendars computed in code. The constructor fills one list of alternating start
 * and end instants per calendar. ReadConfig passes the opened table to loadConfig, which replaces
 * the product map whole or leaves it alone. isTradingTime then looks up the product, asks
 * isStandardTime whether its intervals move, and places the instant in a week that begins on
 * Monday in Beijing. Until a table is loaded the product map is empty, so every code counts as
 * trading.
 */
#include "Classes/DataBase/CTradingPeriod.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/Common/DateTimeText.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/DataBasePack.h"
#include "Classes/DebugModule/ILogManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kWeek = 7 * kDay;
// Monday 00:00 Beijing lies this long before 1970-01-01 00:00 UTC (a Thursday).
constexpr int64_t kWeekOrigin = 3 * kDay + kChinaTimeOffset;
constexpr int kMaxDaily = 4;
constexpr int kWeekdays = 7;

// The % operator keeps the sign of the dividend, so an instant before the week origin would give a
// negative position: -1 in a week becomes 604799, the last second of the week before.
int64_t floorModulo(int64_t value, int64_t divisor)
{
    int64_t rest = value % divisor;
    return rest < 0 ? rest + divisor : rest;
}

// The instant of midnight of the date on the Beijing clock.
int64_t beijingMidnight(int year, int month, int day)
{
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d 00:00:00", year, month, day);
    return int64_t(ParseDateTime(text)) - kChinaTimeOffset;
}

// A clock time of the table, "H:M" (missing parts are 0), in seconds; false
// for hours outside 0 to 48 or minutes outside 0 to 59, which only a damaged
// table holds.
bool clockTime(int hours, int minutes, int* seconds)
{
    if (hours < 0 || hours > 48 || minutes < 0 || minutes > 59)
        return false;
    *seconds = hours * 3600 + minutes * 60;
    return true;
}

// Parts that sscanf cannot read stay 0: "9:30" gives 34200 and an empty text gives 0, which passes
// as midnight.
bool clockSeconds(const std::string& text, int* seconds)
{
    int hours = 0;
    int minutes = 0;
    std::sscanf(text.c_str(), "%d:%d", &hours, &minutes);
    return clockTime(hours, minutes, seconds);
}

// Reads one record; the caller checks the stream's failure once afterwards.
// A time outside the clock sets `damaged`.
std::pair<std::string, PeriodConfig> readRecord(CCmdPacket& stream, bool* damaged)
{
    std::pair<std::string, PeriodConfig> record;
    record.first = stream.readString16();
    PeriodConfig& config = record.second;
    config.allWeek = int16_t(stream.readUInt16());
    config.dstTable = int16_t(stream.readUInt16());
    config.dailyCount = int16_t(stream.readUInt16());
    // A record holds all eight time texts whatever dailyCount says. They must all be read, or the
    // weekday texts after them would be taken from the wrong place in the stream.
    std::string times[2 * kMaxDaily];
    for (std::string& time : times)
        time = stream.readString16();
    for (int i = 0; i < std::min(config.dailyCount, kMaxDaily); ++i) {
        int start = 0;
        int end = 0;
        if (!clockSeconds(times[2 * i], &start) || !clockSeconds(times[2 * i + 1], &end))
            *damaged = true;
        // An end not after its start belongs to the next day: 22:00 to 5:00 becomes 79200 to
        // 104400. Equal times give a full 24 hours.
        if (start >= end)
            end += int(kDay);
        config.daily.emplace_back(start, end);
    }
    for (int day = 0; day < kWeekdays; ++day) {
        std::string text = stream.readString16();
        // "--" repeats the last weekly interval held, moved on by one day. An empty text adds no
        // interval, so the list's index is not the weekday.
        if (text == "--") {
            if (config.weekly.empty())
                APPLOG(applog::LOG_LEVEL_WARN, "trading period %s: \"--\" without an earlier day",
                       record.first.c_str());
            else
                config.weekly.emplace_back(config.weekly.back().first + int(kDay),
                                           config.weekly.back().second + int(kDay));
        } else if (!text.empty()) {
            int startHour = 0, startMinute = 0, endHour = 0, endMinute = 0;
            std::sscanf(text.c_str(), "%d:%d-%d:%d", &startHour, &startMinute, &endHour, &endMinute);
            int start = 0;
            int end = 0;
            if (!clockTime(startHour, startMinute, &start) || !clockTime(endHour, endMinute, &end))
                *damaged = true;
            // Weekly intervals count seconds from the start of the week's first day. For day 2,
            // "22:00-5:00" gives 252000 to 190800, and the overnight step below moves the end to
            // 277200.
            start += day * int(kDay);
            end += day * int(kDay);
            if (start >= end)
                end += int(kDay);
            config.weekly.emplace_back(start, end);
        }
    }
    return record;
}

} // namespace

CTradingPeriod* CTradingPeriod::getInstance()
{
    static CTradingPeriod* instance = new CTradingPeriod();
    return instance;
}

CTradingPeriod::CTradingPeriod()
{
    buildDaylightTables();
}

int CTradingPeriod::DayOfWeek(int year, int month, int day)
{
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 2024-03-01 the sum is 2525, and 2525 % 7 is 5, a Friday.
    if (month < 3) {
        month += 12;
        year -= 1;
    }
    return (day + 2 * month + (3 * month + 3) / 5 + year + year / 4 - year / 100 + year / 400 + 1) % 7;
}

int64_t CTradingPeriod::nthWeekdayTime(int year, int month, int n, int weekday, int hour)
{
    int day;
    // The n-th weekday is found from the weekday of the 1st. For the second Sunday of March 2024
    // the 1st is a Friday (5), so the day is 14 + 2 - 6 = 10.
    if (n > 0)
        day = 7 * n + (weekday - DayOfWeek(year, month, 1) + 7) % 7 - 6;
    else if (n < 0 && (month == 3 || month == 10))
        day = 7 * n - (DayOfWeek(year, month, 31) - weekday + 7) % 7 + 38;
    else
        return 0;
    return beijingMidnight(year, month, day) + int64_t(hour) * 3600;
}

// The switch instants are Beijing clock times, computed as such: the tables
// are the same on every computer, whatever its own time zone.
void CTradingPeriod::buildDaylightTables()
{
    constexpr int kSunday = 0;
    constexpr int kFriday = 5;
    for (int year = kFirstYear; year < kFirstYear + kYears; ++year) {
        // Two of the calendars run from October into April of the next year. Each pair still ends
        // before the next year's pair starts, so the lists stay ascending, as the binary search in
        // isStandardTime needs. An hour of -1 means 23:00 on the day before.
        const std::array<std::pair<int64_t, int64_t>, kTables> periods = {{
            year < 2007
                ? std::make_pair(nthWeekdayTime(year, 4, 1, kSunday, 15), nthWeekdayTime(year, 10, -1, kSunday, 14))
                : std::make_pair(nthWeekdayTime(year, 3, 2, kSunday, 15), nthWeekdayTime(year, 11, 1, kSunday, 14)),
            {nthWeekdayTime(year, 3, -1, kSunday, 10), nthWeekdayTime(year, 10, -1, kSunday, 9)},
            {nthWeekdayTime(year, 10, 1, kSunday, -1), nthWeekdayTime(year + 1, 4, 1, kSunday, 1)},
            {nthWeekdayTime(year, 10, 3, kSunday, 11), nthWeekdayTime(year + 1, 4, 3, kSunday, 10)},
            {nthWeekdayTime(year, 4, 1, kSunday, 16), nthWeekdayTime(year, 10, -1, kSunday, 15)},
            {nthWeekdayTime(year, 4, 4, kFriday, 9), nthWeekdayTime(year, 10, -1, kSunday, 6)},
        }};
        for (int table = 0; table < kTables; ++table) {
            m_dstTables[size_t(table)].push_back(periods[size_t(table)].first);
            m_dstTables[size_t(table)].push_back(periods[size_t(table)].second);
        }
    }
}

bool CTradingPeriod::initDaylightTable(const std::string& fileName)
{
    return ReadConfig(fileName);
}

bool CTradingPeriod::ReadConfig(const std::string& fileName)
{
    if (DataBasePack::load(fileName, [this](CCmdPacket& stream) { return loadConfig(stream); }))
        return true;
    APPLOG(applog::LOG_LEVEL_ERROR, "load field config failed!");
    return false;
}

bool CTradingPeriod::loadConfig(CCmdPacket& stream)
{
    // Records go into a local map first, so a failure halfway through leaves the products in use
    // untouched.
    std::map<std::string, PeriodConfig> periods;
    int count = stream.readUInt16();
    bool damaged = false;
    for (int i = 0; i < count && !stream.readFailed(); ++i) {
        auto record = readRecord(stream, &damaged);
        periods[record.first] = std::move(record.second);
    }
    if (stream.readFailed() || damaged) {
        APPLOG(applog::LOG_LEVEL_ERROR, "trading period data damaged");
        return false;
    }
    m_periods = std::move(periods);
    return true;
}

bool CTradingPeriod::getPeriodConfig(const std::string& code, PeriodConfig& config) const
{
    std::vector<std::string> parts;
    BinaryReader::SplitStringNoEmpty(code, '.', parts);
    // The parts are tried in order, so a product's own record wins over that of its exchange.
    // Parts after the second are ignored.
    for (size_t i = 0; i < std::min<size_t>(parts.size(), 2); ++i) {
        auto found = m_periods.find(parts[i]);
        if (found != m_periods.end()) {
            config = found->second;
            return true;
        }
    }
    return false;
}

bool CTradingPeriod::isTradingTime(int64_t time, const std::string& code) const
{
    PeriodConfig config;
    if (!getPeriodConfig(code, config) || config.daily.empty())
        return true;
    int64_t inWeek = floorModulo(time + kWeekOrigin, kWeek);
    // Intervals are given in daylight-saving time and move an hour later in
    // standard time. A table number outside 1 to 6 means no table.
    bool hasTable = config.dstTable >= 1 && config.dstTable <= kTables;
    int64_t shift = hasTable && isStandardTime(config.dstTable, time) ? 3600 : 0;
    int64_t dayStart = config.daily.front().first + shift;
    // Monday before the first interval still belongs to Sunday's trading day. Adding a week makes
    // it day 7, which the step back below turns into day 6; without it the day would become -1 and
    // slip past the weekend test.
    if (inWeek < dayStart)
        inWeek += kWeek;
    int64_t day = inWeek / kDay;
    int64_t timeOfDay = inWeek % kDay;
    if (timeOfDay < dayStart) {
        // Before the first interval: the previous trading day still runs.
        day -= 1;
        timeOfDay += kDay;
    }
    // Days count from Monday as 0, so 5 and 6 are the weekend. The test uses the trading day, not
    // the calendar day: with an interval of 6:00 to 5:00, Saturday 03:00 is day 4 at 97200 seconds
    // and still trades.
    if (config.allWeek != 1 && (day == 5 || day == 6))
        return false;
    for (const auto& interval : config.daily) {
        if (interval.first + shift <= timeOfDay && timeOfDay < interval.second + shift)
            return true;
    }
    return false;
}

bool CTradingPeriod::isStandardTime(int table, int64_t time) const
{
    if (table < 1 || table > kTables)
        return true;
    const std::vector<int64_t>& instants = m_dstTables[size_t(table - 1)];
    // The index of the first later instant tells the side: odd lies between a start and its end,
    // even lies outside. A start instant itself is already daylight-saving time, and an end
    // instant is already standard time.
    auto after = std::upper_bound(instants.begin(), instants.end(), time);
    return after == instants.end() || (after - instants.begin()) % 2 == 0;
}

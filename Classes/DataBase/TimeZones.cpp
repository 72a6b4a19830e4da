/*
 * Keeps the hour differences of the display zones, the chosen zone with its offsets, and the
 * daylight switch instants of one year, all in one shared state. applyDaylightSaving sets the
 * hours of the daylight zones from the table that rebuildDaylightTable computes through
 * GetTimeDiff. selectTimeZone copies the chosen zone's hours into the offsets, so a later change
 * of hours reaches them only when a zone is selected again.
 */
#include "Classes/DataBase/TimeZones.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/SettingData.h"
#include "engine/core/ChangeMark.h"
#include "Classes/DebugModule/ILogManager.h"

#include <algorithm>
#include <array>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
// Enough for a last-Sunday search, which ends at the first Sunday of the next month: at most 31 +
// 7 = 38 days.
constexpr int kSearchDays = 40;

struct TimeZoneState {
    // Zones 1, 2 and 4 start with the hoursB of their daylight rules until applyDaylightSaving
    // sets them.
    std::array<int, kTimeZoneCount> hours{0, -13, -8, 1, 3, 0, 0};
    int selected = 0;
    int64_t offset = kChinaTimeOffset;
    int64_t diff = 0;
    std::vector<DaylightEntry> daylight;
    int64_t daylightYear = 0;
};

TimeZoneState& state()
{
    static TimeZoneState zones;
    return zones;
}

// month counts from 0, nth from 1 with -1 for the last Sunday, and hour is on the exchange's
// clock: {2, 2, 15} is the second Sunday of March at 15:00.
struct SwitchRule {
    int month;
    int nth;
    int hour;
};

struct DaylightRule {
    int zone;
    int hoursA;
    int hoursB;
    SwitchRule start;
    SwitchRule end;
};

// New York, London and Sydney seen from the exchange's clock.
constexpr std::array<DaylightRule, 3> kDaylightRules{{
    {1, -12, -13, {2, 2, 15}, {10, 1, 2}},
    {2, -7, -8, {2, -1, 10}, {9, -1, 2}},
    {4, 2, 3, {9, 1, 23}, {3, 1, 3}},
}};

} // namespace

int getTimeZoneHours(int index)
{
    if (index < 0 || index >= kTimeZoneCount)
        return 0;
    return state().hours[size_t(index)];
}

int64_t getTimeZoneOffset()
{
    return state().offset;
}

int64_t getTimeZoneDiff()
{
    return state().diff;
}

bool setTimeZoneHours(int index, int hours)
{
    if (index < 0 || index >= kTimeZoneCount)
        return false;
    state().hours[size_t(index)] = hours;
    return true;
}

void selectTimeZone(int index)
{
    TimeZoneState& zones = state();
    zones.selected = std::clamp(index, 0, kTimeZoneCount - 1);
    // For -12 hours diff is -43200 and offset is -43200 + 28800 = -14400.
    zones.diff = int64_t(getTimeZoneHours(zones.selected)) * 3600;
    zones.offset = zones.diff + kChinaTimeOffset;
}

int getSelectedTimeZone()
{
    return state().selected;
}

int64_t getYearStart(int64_t time)
{
    LocalTime fields = exchangeTimeFields(time);
    return exchangeTimeSeconds(fields.year, 1, 1, 0, 0, 0);
}

// Walks day by day from the 1st of the month. In a 31-day month that starts on a Friday the
// Sundays are 3, 10, 17, 24 and 31: nth 2 returns the 10th, and nth -1 returns the 31st once the
// next Sunday falls in another month.
int64_t GetTimeDiff(int64_t base, int month, int nth, int hour)
{
    if (base <= 0)
        return 0;
    LocalTime fields = exchangeTimeFields(base);
    // The calendar functions count months from 1, the rules from 0. Stepping by whole days keeps
    // the hour, since the exchange's clock is a fixed UTC+8.
    int64_t t = exchangeTimeSeconds(fields.year, month + 1, 1, hour, 0, 0);
    int64_t lastSunday = 0;
    int sundays = 0;
    for (int i = 0; i < kSearchDays; ++i, t += kSecondsPerDay) {
        LocalTime day = exchangeTimeFields(t);
        if (day.weekday != 0)
            continue;
        if (nth == -1) {
            if (day.month != month + 1)
                return lastSunday;
            lastSunday = t;
        } else if (++sundays == nth) {
            return t;
        }
    }
    APPLOG(applog::LOG_LEVEL_WARN, "GetTimeDiff failed:%llu, %d,%d,%d", (unsigned long long)base, month, hour, nth);
    return 0;
}

void rebuildDaylightTable(int64_t serverTime)
{
    TimeZoneState& zones = state();
    int64_t yearStart = getYearStart(serverTime);
    // This is what keeps a call every second cheap: the table is computed once per exchange-clock
    // year.
    if (yearStart == zones.daylightYear)
        return;
    zones.daylightYear = yearStart;
    APPLOG(applog::LOG_LEVEL_INFO, "Init check time diff:%llu", (unsigned long long)yearStart);
    zones.daylight.clear();
    int order = 1;
    for (const DaylightRule& rule : kDaylightRules) {
        DaylightEntry entry;
        entry.start = GetTimeDiff(yearStart, rule.start.month, rule.start.nth, rule.start.hour);
        entry.end = GetTimeDiff(yearStart, rule.end.month, rule.end.nth, rule.end.hour);
        entry.zone = rule.zone;
        entry.hoursA = rule.hoursA;
        entry.hoursB = rule.hoursB;
        APPLOG(applog::LOG_LEVEL_INFO, "%d start:%llu, end:%llu", order++, (unsigned long long)entry.start,
               (unsigned long long)entry.end);
        zones.daylight.push_back(entry);
    }
}

const std::vector<DaylightEntry>& getDaylightTable()
{
    return state().daylight;
}

void applyDaylightSaving(uint64_t now)
{
    SettingData* settings = SettingData::getInstance();
    settings->initCheckTimeDiff();
    TimeZoneState& zones = state();
    int64_t instant = int64_t(now);
    for (const DaylightEntry& entry : zones.daylight) {
        // The span between the two instants gets hoursA, whichever instant comes first. Zone 1
        // starts in March and ends in November, so the first half applies. Zone 4 starts in
        // October and ends in April, so the second half applies: July gives 2 hours, January 3.
        bool inside =
            (entry.start <= instant && instant < entry.end) || (entry.end < instant && instant <= entry.start);
        zones.hours[size_t(entry.zone)] = inside ? entry.hoursA : entry.hoursB;
    }
    // A switch that passes while the program runs moves the displayed times
    // with it, not only at the next choice of a zone.
    if (int64_t(getTimeZoneHours(zones.selected)) * 3600 != zones.diff) {
        // zones.diff still holds the hours of the last selection: when chosen zone 1 goes from -13
        // to -12, -43200 is compared with -46800.
        engine::ChangeMark::mark();
        settings->setTimeZone(zones.selected);
    }
}

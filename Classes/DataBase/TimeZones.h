#pragma once

#include <cstdint>
#include <vector>

// The seven display time zones. Each has an hour difference from the default
// zone, which is eight hours east of UTC; three of them follow daylight
// saving, with switch instants computed here for the current year of the
// server clock on the exchange's calendar (UTC+8), whatever the machine's
// own zone. Main thread only.

constexpr int kTimeZoneCount = 7;

// The hours of the zone; 0 for an index outside the table.
int getTimeZoneHours(int index);
// The chosen zone's offset of the displayed time from UTC, in seconds: its
// hours x 3600 + 28800.
int64_t getTimeZoneOffset();
// The chosen zone's hours x 3600.
int64_t getTimeZoneDiff();

// The instant of the nth Sunday (nth = -1: the last) of the month (0 =
// January) in the year of base, at the hour, on the exchange's clock; 0 for a
// base not after 1970 or when no such Sunday is found within 40 days.
int64_t GetTimeDiff(int64_t base, int month, int nth, int hour);
// January 1st, 00:00 on the exchange's clock, of the year of the instant.
int64_t getYearStart(int64_t time);

// Rebuilds the daylight table when the server clock has entered another year,
// then gives each daylight zone its hours at the instant. When the chosen
// zone's hours change, its display offset follows at once and the displays
// are refreshed. Run every second by the main scene's clock.
void applyDaylightSaving(uint64_t now);

// For the settings store.
struct DaylightEntry {
    int64_t start = 0;
    int64_t end = 0;
    int zone = 0;
    int hoursA = 0; // between start and end
    int hoursB = 0; // the rest of the year
};
// False (and nothing changed) for an index outside the table.
bool setTimeZoneHours(int index, int hours);
// The chosen zone (clamped to the table) and its offsets from the table.
void selectTimeZone(int index);
int getSelectedTimeZone();
// Rebuilds the table for the year of the instant unless it was built for it.
void rebuildDaylightTable(int64_t serverTime);
const std::vector<DaylightEntry>& getDaylightTable();

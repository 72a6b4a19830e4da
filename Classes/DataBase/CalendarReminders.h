#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CCmdPacket;

// A reminder of an economic-calendar release.
struct CalendarReminder {
    uint32_t eventId = 0;
    // The release time minus the lead, counted like the calendar's times
    // (China wall-clock seconds, shown with the UTC breakdown).
    uint32_t time = 0;
    std::string text;
    // Seconds before the release; 0 for a reminder that came from a download.
    uint32_t lead = 0;
};

// The user's reminders of calendar releases, by event id, and their record
// in the user-data service's lists: uint32 event id, uint32 time, the text as
// a uint16 byte length and the bytes, under the key "%d" of the event id.
// Main thread only.
class CalendarReminders {
public:
    // The server clock is UTC and the reminder times are China wall-clock
    // seconds: a reminder is due this much before the clock reaches its time.
    static constexpr uint32_t kClockOffset = 28800;

    // Stores the reminder {event id, release time - lead, text, lead},
    // replacing one of the same id.
    const CalendarReminder& add(uint32_t eventId, uint32_t releaseTime, uint32_t lead, const std::string& text);
    bool remove(uint32_t eventId);
    bool has(uint32_t eventId) const { return m_reminders.count(eventId) != 0; }
    // The stored time as "%H:%M" (UTC breakdown); "" without a reminder.
    std::string timeText(uint32_t eventId) const;
    // The reminders whose time has come for the server clock (seconds,
    // UTC), in ascending id order; they leave the list.
    std::vector<CalendarReminder> takeDue(uint64_t serverClock);
    void clear() { m_reminders.clear(); }
    const std::map<uint32_t, CalendarReminder>& all() const { return m_reminders; }

    // The text shown when the reminder fires: its text, a line break and the
    // format (one "%s") filled with the release time as "%m/%d %H:%M:%S".
    static std::string noticeText(const CalendarReminder& reminder, const std::string& format);
    // The reminder's name as the calendar reads now: the title of the held
    // release or the text of the held event of its id, which the calendar
    // asked for in the language in force; else the text it was set with
    // (the record keeps that text, written in the language of that moment).
    static std::string shownText(const CalendarReminder& reminder);

    static std::string keyOf(uint32_t eventId);
    static void writeRecord(CCmdPacket& stream, const CalendarReminder& reminder);
    // False when the record ends before its fields do.
    static bool readRecord(CCmdPacket& stream, CalendarReminder& reminder);

    // Restores downloaded records (key -> record bytes): those whose time is
    // still ahead of the server clock are stored with lead 0 and returned;
    // passed and unreadable ones are dropped.
    std::vector<CalendarReminder> applyDownload(const std::map<std::string, std::string>& records,
                                                uint64_t serverClock);

private:
    std::map<uint32_t, CalendarReminder> m_reminders;
};

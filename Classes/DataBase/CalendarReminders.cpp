/*
 * Keeps reminders in a map by event id, from setting or download until they fall due or are
 * removed. Taking the due ones hands them over as copies and erases them, so each is returned
 * once. The static helpers build the shown texts and convert a reminder to and from its stored
 * record, which carries no lead.
 */
#include "Classes/DataBase/CalendarReminders.h"

#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/Common/DateTimeText.h"
#include "Classes/DebugModule/ILogManager.h"

#include <cstdio>
#include <ctime>
#include <vector>

namespace {

std::string utcText(int64_t seconds, const char* format)
{
    const time_t value = time_t(seconds);
    tm fields{};
    gmtime_r(&value, &fields);
    char text[32];
    // strftime returns 0 when the text does not fit, and the buffer's content is then undefined,
    // so it must not be returned.
    if (strftime(text, sizeof text, format, &fields) == 0)
        return std::string();
    return text;
}

}  // namespace

const CalendarReminder& CalendarReminders::add(uint32_t eventId, uint32_t releaseTime, uint32_t lead,
                                               const std::string& text)
{
    // An entry of the same id is reused and each of its fields overwritten below. The returned
    // reference stays valid until that entry is erased.
    CalendarReminder& reminder = m_reminders[eventId];
    reminder.eventId = eventId;
    reminder.time = releaseTime - lead;
    reminder.text = text;
    reminder.lead = lead;
    return reminder;
}

bool CalendarReminders::remove(uint32_t eventId) { return m_reminders.erase(eventId) != 0; }

std::string CalendarReminders::timeText(uint32_t eventId) const
{
    auto found = m_reminders.find(eventId);
    // The stored time is the exchange's wall clock; the text is the display
    // zone's.
    return found == m_reminders.end()
               ? std::string()
               : utcText(int64_t(found->second.time) - kChinaTimeOffset + getTimeZoneOffset(), "%H:%M");
}

std::vector<CalendarReminder> CalendarReminders::takeDue(uint64_t serverClock)
{
    std::vector<CalendarReminder> due;
    const uint64_t clock = uint32_t(serverClock);
    for (auto it = m_reminders.begin(); it != m_reminders.end();) {
        // The sum is made in 64 bits so that it cannot wrap near the top of the 32-bit range. At a
        // clock of 1000000, reminders with times up to 1028800 are due.
        if (uint64_t(it->second.time) <= clock + kClockOffset) {
            due.push_back(it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one erase returns.
            it = m_reminders.erase(it);
        } else {
            ++it;
        }
    }
    return due;
}

std::string CalendarReminders::noticeText(const CalendarReminder& reminder, const std::string& format)
{
    // Adding the lead back undoes the subtraction made when the reminder was set: a stored 999700
    // with lead 300 shows 1000000.
    const std::string release = utcText(int64_t(reminder.time) + reminder.lead, "%m/%d %H:%M:%S");
    // The format comes from the language table: only its one "%s" is filled.
    std::string filled = format;
    const size_t slot = filled.find("%s");
    if (slot != std::string::npos)
        filled.replace(slot, 2, release);
    return reminder.text + "\n" + filled;
}

std::string CalendarReminders::shownText(const CalendarReminder& reminder)
{
    CalendarData* calendar = CalendarData::getInstance();
    const int id = int(reminder.eventId);
    // An empty title falls through to the events, and an empty event text to the reminder's own.
    if (const CalendarDataItem* release = calendar->findDataItem(id); release != nullptr && !release->title.empty())
        return release->title;
    if (const CalendarEventItem* event = calendar->findEventItem(id); event != nullptr && !event->content.empty())
        return event->content;
    return reminder.text;
}

// The id is written as signed, so 4294967295 gives "-1".
std::string CalendarReminders::keyOf(uint32_t eventId) { return std::to_string(int32_t(eventId)); }

void CalendarReminders::writeRecord(CCmdPacket& stream, const CalendarReminder& reminder)
{
    // The order and widths of the fields must match readRecord.
    stream.writeUInt32(reminder.eventId);
    stream.writeUInt32(reminder.time);
    stream.writeString16(reminder.text);
}

bool CalendarReminders::readRecord(CCmdPacket& stream, CalendarReminder& reminder)
{
    reminder.eventId = stream.readUInt32();
    reminder.time = stream.readUInt32();
    reminder.text = stream.readString16();
    return !stream.readFailed();
}

std::vector<CalendarReminder> CalendarReminders::applyDownload(const std::map<std::string, std::string>& records,
                                                               uint64_t serverClock)
{
    std::vector<CalendarReminder> restored;
    for (const auto& [key, bytes] : records) {
        CCmdPacket stream;
        stream.initWithBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())), int32_t(bytes.size()),
                              false);
        CalendarReminder reminder;
        // One damaged record is skipped and the rest are still restored.
        if (!readRecord(stream, reminder)) {
            APPLOG(applog::LOG_LEVEL_WARN, "calendar reminder %s: damaged record", key.c_str());
            continue;
        }
        if (serverClock >= reminder.time)
            continue;
        reminder.lead = 0;
        // The id inside the record decides the place, while the map key serves only the log line.
        // A held reminder of the same id is replaced.
        m_reminders[reminder.eventId] = reminder;
        restored.push_back(reminder);
    }
    return restored;
}

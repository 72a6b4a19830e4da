/*
 * Checks how calendar reminders are stored, fall due, are worded and pass through bytes. Tests add
 * a reminder by release time and lead, and what is stored is the earlier moment, release less
 * lead. takeDue() removes what it returns, so the order of calls within a test matters. Download
 * records are built with writeRecord(), the counterpart of the readRecord() checked in the byte
 * test.
 */
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/CalendarReminders.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

std::string recordBytes(uint32_t eventId, uint32_t time, const std::string& text)
{
    CCmdPacket stream;
    stream.initEmpty();
    CalendarReminder reminder;
    reminder.eventId = eventId;
    reminder.time = time;
    reminder.text = text;
    CalendarReminders::writeRecord(stream, reminder);
    // The length is passed explicitly because a record holds zero bytes: id 1 is written as 01 00
    // 00 00, and a C string would end after its first byte.
    return std::string(reinterpret_cast<const char*>(stream.getData()), size_t(stream.getLength()));
}

// 2026-03-05 12:30:00 as counted by the calendar (shown with the UTC breakdown).
constexpr uint32_t kRelease = 1772713800;

TEST(CalendarRemindersTest, StoresTheReleaseTimeLessTheLead)
{
    CalendarReminders reminders;
    reminders.add(12, kRelease, 600, "CPI");
    EXPECT_EQ(reminders.all().at(12).time, kRelease - 600);
    EXPECT_EQ(reminders.timeText(12), "12:20");
    EXPECT_EQ(reminders.timeText(13), "");

    // Adding id 12 again replaces time and text: 12:30 less 3600 seconds gives 11:30.
    reminders.add(12, kRelease, 3600, "CPI m/m");
    ASSERT_EQ(reminders.all().size(), 1u) << "one reminder per id";
    EXPECT_EQ(reminders.timeText(12), "11:30");
    EXPECT_TRUE(reminders.remove(12));
    EXPECT_FALSE(reminders.remove(12));
}

TEST(CalendarRemindersTest, AReminderIsDueEightHoursBeforeTheClockReachesItsTime)
{
    CalendarReminders reminders;
    reminders.add(30, kRelease, 300, "late");
    reminders.add(20, kRelease, 600, "early");
    const uint32_t first = kRelease - 600;
    // One second before the limit nothing is due; at the limit itself, in the next call, id 20 is.
    EXPECT_TRUE(reminders.takeDue(first - CalendarReminders::kClockOffset - 1).empty());

    std::vector<CalendarReminder> due = reminders.takeDue(first - CalendarReminders::kClockOffset);
    ASSERT_EQ(due.size(), 1u);
    EXPECT_EQ(due[0].eventId, 20u);
    EXPECT_EQ(reminders.all().size(), 1u) << "a due reminder leaves the list";

    // Both due at once come in id order.
    reminders.add(10, kRelease, 300, "other");
    // Id 30 was added before id 10, so the order checked below can't be the order of adding.
    due = reminders.takeDue(kRelease);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].eventId, 10u);
    EXPECT_EQ(due[1].eventId, 30u);
    EXPECT_TRUE(reminders.all().empty());
}

TEST(CalendarRemindersTest, TheNoticeShowsTheReleaseTime)
{
    CalendarReminders reminders;
    // The stored time is 12:15, 900 seconds early; the notice adds the lead back and shows
    // 12:30:00.
    const CalendarReminder& reminder = reminders.add(12, kRelease, 900, "CPI");
    EXPECT_EQ(CalendarReminders::noticeText(reminder, "Released at %s"), "CPI\nReleased at 03/05 12:30:00");
    // A format without a slot is shown as it is; a second "%s" stays text.
    EXPECT_EQ(CalendarReminders::noticeText(reminder, "soon"), "CPI\nsoon");
    EXPECT_EQ(CalendarReminders::noticeText(reminder, "%s %s"), "CPI\n03/05 12:30:00 %s");
}

TEST(CalendarRemindersTest, ARecordReadsBackAsWritten)
{
    const std::string bytes = recordBytes(0x01020304, kRelease, "非农");
    // The id is written low byte first.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x04\x03\x02\x01", 4));
    CCmdPacket stream;
    stream.initWithBuffer(reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())), int32_t(bytes.size()), false);
    CalendarReminder read;
    ASSERT_TRUE(CalendarReminders::readRecord(stream, read));
    EXPECT_EQ(read.eventId, 0x01020304u);
    EXPECT_EQ(read.time, kRelease);
    EXPECT_EQ(read.text, "非农");
    EXPECT_EQ(CalendarReminders::keyOf(0x01020304), "16909060");
}

TEST(CalendarRemindersTest, ADownloadRestoresTheRemindersStillAhead)
{
    // Only a time later than this clock is kept: record 2, equal to it, is dropped like the past
    // record 3. Record 4 is cut to nine bytes, can't be read in full, and is left out without
    // stopping the others.
    const uint64_t clock = kRelease - 100;
    const std::map<std::string, std::string> records = {
        {"1", recordBytes(1, kRelease, "ahead")},
        {"2", recordBytes(2, uint32_t(clock), "now")},
        {"3", recordBytes(3, kRelease - 1000, "past")},
        {"4", recordBytes(4, kRelease, "cut").substr(0, 9)},
    };
    CalendarReminders reminders;
    std::vector<CalendarReminder> restored = reminders.applyDownload(records, clock);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_EQ(restored[0].eventId, 1u);
    ASSERT_EQ(reminders.all().size(), 1u);
    const CalendarReminder& kept = reminders.all().at(1);
    EXPECT_EQ(kept.lead, 0u);
    EXPECT_EQ(kept.text, "ahead");
    // Its own time is the release time now.
    EXPECT_EQ(CalendarReminders::noticeText(kept, "%s"), "ahead\n03/05 12:30:00");
}

}  // namespace

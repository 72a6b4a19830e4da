#pragma once

#include "Classes/DataBase/CalendarDays.h"
#include "Classes/DataBase/CalendarFilter.h"
#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/DataBase/CalendarStatusSelection.h"
#include "Classes/Common/DateTimeText.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class CalendarUsage;

// The economic calendar's process-wide store: today and the shown day, the
// releases, events and holidays of every day a reply delivered, the status
// and area filter, the status texts, reminder times, a per-day request
// throttle and the days whose events the user has looked at. Days are those
// of the exchange's clock (UTC+8), whatever the machine's zone. Main thread
// only.
class CalendarData {
public:
    static CalendarData* getInstance();

    // The usage reports register here; null detaches them.
    void setUsage(CalendarUsage* usage) { m_usage = usage; }
    CalendarUsage* getUsage() const { return m_usage; }

    // today = the date of the server clock; the shown day = today; status
    // selection and filter read again from the settings; status texts and
    // seen marks rebuilt.
    void selectToday();
    // Sets the server clock from the machine's clock, posts
    // "calendar_dataUpdate" to every window and gives the exchange's date
    // and time of the clock.
    LocalTime notifyDataUpdate();
    // today and the shown day = the date notifyDataUpdate gives.
    void setToday();
    // Normalises a server date-time text in place (fields out of range carry
    // over) and reads its six numbers; an unreadable text becomes "".
    static void parseDateTime(std::string& text, int& year, int& month, int& day, int& hour, int& minute, int& second);

    // Economic data.
    void setDataOfDay(const std::string& date, std::vector<CalendarDataItem>& list);
    std::pair<std::vector<CalendarDataItem>, bool> copyDataOfDay(const std::string& date) const;
    // The day's items that pass the filter, in list order (the list is reused
    // by the next call).
    const std::vector<CalendarDataItem*>& filteredDataOfDay(const std::string& date);
    CalendarDataItem* findDataItem(int dataId);
    // Whether today's data should be asked again: true when today has no
    // list yet, or an unpublished release was due less than 360 seconds
    // ago. Adds the number of published releases to the count.
    bool isTodayPending(int& publishedCount) const;

    // Financial events.
    void setEventsOfDay(const std::string& date, std::vector<CalendarEventItem>& list);
    std::pair<std::vector<CalendarEventItem>, bool> getEventsOfDay(const std::string& date) const;
    const std::vector<CalendarEventItem*>& eventsOfDay(const std::string& date);
    int getEventCountOfDay(const std::string& date) const;
    CalendarEventItem* findEventItem(int id);

    // Holidays.
    void addHoliday(const std::string& date, const CalendarHolidayItem& item);
    // The date's held holiday of the item's id (not the placeholder) becomes
    // the item, in its place; false when the date holds none.
    bool replaceHoliday(const std::string& date, const CalendarHolidayItem& item);
    std::pair<std::vector<CalendarHolidayItem>, bool> getHolidaysOfDay(const std::string& date) const;
    const std::vector<CalendarHolidayItem*>& getAllHolidays();
    int holidayDayCount() const { return m_holidays.dayCount(); }

    // Forgets every day's releases, events and holidays and every throttle.
    void clearDays();

    // Whether a request for the day may go out now. The first passes; each
    // next one waits a second longer, measured from the first, until the
    // eleventh allowed one starts the count again.
    bool allowDataRequest(const std::string& date);
    bool allowEventRequest(const std::string& date);
    void clearDataThrottle(const std::string& date);
    void clearEventThrottle(const std::string& date);

    // The days whose events the user has looked at, back to one month
    // before today; earlier days count as seen.
    void markEventsSeen(CalendarDayKey& day);
    bool isEventsSeen(CalendarDayKey& day) const;
    void loadSeenDates();

    // Status texts in the current language.
    void initStatusTexts();
    std::string getStatusText(int id) const;

    // Status selection and filter read again from the settings; posts
    // "calendar_data_update" to every window.
    void reloadFilters();

    // The release's or event's reminder: a time above 0 shows as "%H:%M"
    // (UTC) and is reported; 0 or less clears it. False when no item has the id.
    bool setDataRemindTime(int dataId, int64_t remindTime);
    bool setEventRemindTime(int eventId, int64_t remindTime);

    CalendarDate selectedDate;
    CalendarDate today;
    int pickerYear = -1;
    int pickerMonth = -1;
    CalendarStatusSelection statusSelection;
    CalendarFilter filter;
    int page = 0; // 0 data, 1 events, 2 holidays
    int publishedToday = 0;
    std::vector<CalendarStatusEntry> statusEntries;

private:
    struct Throttle {
        uint32_t time = 0;
        int count = 0;
    };

    CalendarData();
    static bool allowRequest(std::map<std::string, Throttle>& throttles, const std::string& date);
    // The day one month before today, as a day key.
    int seenCutoff() const;

    std::set<int> m_seenDates;
    std::map<int, std::string> m_statusTexts;
    CalendarDays<CalendarDataItem> m_data;
    CalendarDays<CalendarEventItem> m_events;
    CalendarDays<CalendarHolidayItem> m_holidays;
    std::map<std::string, Throttle> m_dataThrottle;
    std::map<std::string, Throttle> m_eventThrottle;
    std::vector<CalendarDataItem*> m_filteredData;
    CalendarUsage* m_usage = nullptr;
};

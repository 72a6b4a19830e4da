/*
 * Holds the economic calendar in memory and answers the questions its views ask. Replies are
 * stored per day under the date text, and lookups return copies or pointers into those lists, so a
 * pointer lasts only until its day changes. The date in today drives several answers: the status
 * filter, the pending check and the cutoff for seen days, so it must be set before the seen marks
 * are loaded. Settings supply the filter, the status selection and the seen days, and only the
 * seen days are written back here. Request throttles run on the server clock, separately for
 * releases and events.
 */
#include "Classes/DataBase/CalendarData.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/DataBase/BinaryReader.h"
#include "Classes/DataBase/CalendarUsage.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/ExchangeTime.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "Classes/DataBase/TimeZones.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

constexpr int kThrottleStart = 2;
constexpr int kThrottleCycle = 10;
constexpr int64_t kPendingWindow = 360;

// Packs a date into one number that sorts like the date: 2024-03-05 becomes 20240305.
int dayKey(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

CalendarDate dateOf(const LocalTime& time)
{
    CalendarDate date;
    date.year = time.year;
    date.month = time.month;
    date.day = time.day;
    date.updateText();
    return date;
}

// gmtime_r applies no zone of its own, so the caller must already have added the offset of the
// zone to show.
std::string clockText(int64_t seconds)
{
    time_t value = time_t(seconds);
    tm fields{};
    gmtime_r(&value, &fields);
    char text[16];
    strftime(text, sizeof(text), "%H:%M", &fields);
    return text;
}

// Sets or clears the item's reminder; a set one is reported under `name`,
// due at the time `dueAt` gives for the item. False when there is no item.
template <typename Item, typename DueAt>
bool setRemindTime(Item* item, int64_t remindTime, CalendarUsage* usage, const std::string& name, DueAt dueAt)
{
    if (!item)
        return false;
    // Clearing a reminder counts as success but sends no usage report.
    if (remindTime <= 0) {
        item->remindTime.clear();
        return true;
    }
    // Kept in exchange wall-clock seconds; shown in the display zone like the
    // release times beside it.
    item->remindTime = clockText(remindTime - kChinaTimeOffset + getTimeZoneOffset());
    if (usage)
        usage->addRemindEvent(name, dueAt(*item));
    return true;
}

} // namespace

CalendarData* CalendarData::getInstance()
{
    static CalendarData instance;
    return &instance;
}

CalendarData::CalendarData()
{
    // Runs inside the first getInstance call, so the server clock, the settings and the language
    // table are already consulted at that moment.
    selectToday();
}

void CalendarData::selectToday()
{
    // Comes first because loadSeenDates below measures its cutoff from today.
    today = dateOf(exchangeTimeFields(int64_t(getServerTime())));
    selectedDate = today;
    statusSelection.load();
    filter.load();
    initStatusTexts();
    loadSeenDates();
}

LocalTime CalendarData::notifyDataUpdate()
{
    // The clock is reset before it is read, so the returned date and time come from the new
    // setting.
    resetServerTime();
    postCustomEventToAllViews("calendar_dataUpdate");
    return exchangeTimeFields(int64_t(getServerTime()));
}

void CalendarData::setToday()
{
    // Unlike selectToday, this leaves the filter, status texts and seen marks as they are.
    today = dateOf(notifyDataUpdate());
    selectedDate = today;
}

void CalendarData::parseDateTime(std::string& text, int& year, int& month, int& day, int& hour, int& minute,
                                 int& second)
{
    year = month = day = hour = minute = second = 0;
    int64_t value = ParseDateTime(text + ".000");
    // Text and numbers are cleared before the check, so an unreadable input leaves "" and six
    // zeros together. A value of 0 counts as unreadable too.
    text.clear();
    if (value <= 0)
        return;
    time_t shifted = time_t(value);
    tm fields{};
    gmtime_r(&shifted, &fields);
    char normalised[32];
    strftime(normalised, sizeof(normalised), "%Y-%m-%d %H:%M:%S", &fields);
    text = normalised;
    sscanf(normalised, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second);
}

void CalendarData::clearDays()
{
    m_data = {};
    m_events = {};
    m_holidays = {};
    m_dataThrottle.clear();
    m_eventThrottle.clear();
    // These pointers lead into the lists dropped above, so they must go as well. Filter, seen
    // marks and status texts survive.
    m_filteredData.clear();
}

void CalendarData::setDataOfDay(const std::string& date, std::vector<CalendarDataItem>& list)
{
    // The lists are swapped, not copied: the caller's list then holds the day's former items, and
    // pointers handed out for them live only as long as that list.
    m_data.set(date, list);
}

std::pair<std::vector<CalendarDataItem>, bool> CalendarData::copyDataOfDay(const std::string& date) const
{
    return m_data.copyOf(date);
}

const std::vector<CalendarDataItem*>& CalendarData::filteredDataOfDay(const std::string& date)
{
    m_filteredData.clear();
    std::vector<CalendarDataItem>* dayItems = m_data.itemsOf(date);
    if (!dayItems)
        return m_filteredData;
    std::vector<std::string> areas;
    BinaryReader::SplitStringNoEmpty(filter.country, '|', areas);
    // When neither all countries nor any area is chosen, noAreaPasses decides: the filters for
    // status 2 and 3 then let every item through, while the others let none. An area matches when
    // its text occurs anywhere in the item's areaFilter.
    auto inArea = [&](const CalendarDataItem& item, bool noAreaPasses) {
        if (filter.isAllCountry || (areas.empty() && noAreaPasses))
            return true;
        return std::any_of(areas.begin(), areas.end(),
                           [&](const std::string& area) { return item.areaFilter.find(area) != std::string::npos; });
    };
    std::vector<CalendarDataItem>& items = *dayItems;
    auto collect = [&](auto passes, bool noAreaPasses) {
        for (CalendarDataItem& item : items) {
            if (passes(item) && inArea(item, noAreaPasses))
                m_filteredData.push_back(&item);
        }
    };
    auto every = [](const CalendarDataItem&) { return true; };
    if (filter.isAllStatus) {
        collect(every, false);
        return m_filteredData;
    }
    switch (filter.statusId) {
    case 1:
        // Status 1 shows items only for today. The flag is set for any day that has items, even
        // when the result stays empty.
        if (!items.empty())
            filter.statusOneApplied = true;
        if (date == today.text)
            collect(every, false);
        break;
    case 2:
        collect([](const CalendarDataItem& item) { return item.result == 0; }, true);
        break;
    case 3:
        collect([](const CalendarDataItem& item) { return item.star > 2; }, true);
        break;
    // An unknown status id gives an empty list, not an unfiltered one.
    default:
        break;
    }
    return m_filteredData;
}

CalendarDataItem* CalendarData::findDataItem(int dataId)
{
    // Searches the days in date order, so if an id occurs twice the earliest day wins.
    return m_data.find([dataId](const CalendarDataItem& item) { return item.dataId == dataId; });
}

// The count is set to 0 only when today has no list; otherwise it is added to, so a caller must
// start it at 0.
bool CalendarData::isTodayPending(int& publishedCount) const
{
    const std::vector<CalendarDataItem>* items = m_data.itemsOf(today.text);
    if (!items) {
        publishedCount = 0;
        return true;
    }
    int64_t now = int64_t(getServerTime());
    bool pending = false;
    for (const CalendarDataItem& item : *items) {
        if (item.result != 0) {
            ++publishedCount;
            continue;
        }
        // A release due at 1000 is pending from 1000 to 1359. The loop goes on after finding one,
        // because the published releases behind it still have to be counted.
        int64_t overdue = now - item.iPubTime;
        if (overdue >= 0 && overdue < kPendingWindow)
            pending = true;
    }
    return pending;
}

void CalendarData::setEventsOfDay(const std::string& date, std::vector<CalendarEventItem>& list)
{
    m_events.set(date, list);
}

std::pair<std::vector<CalendarEventItem>, bool> CalendarData::getEventsOfDay(const std::string& date) const
{
    return m_events.copyOf(date);
}

const std::vector<CalendarEventItem*>& CalendarData::eventsOfDay(const std::string& date)
{
    return m_events.pointersOf(date);
}

int CalendarData::getEventCountOfDay(const std::string& date) const
{
    return m_events.countOf(date);
}

CalendarEventItem* CalendarData::findEventItem(int id)
{
    return m_events.find([id](const CalendarEventItem& item) { return item.id == id; });
}

void CalendarData::addHoliday(const std::string& date, const CalendarHolidayItem& item)
{
    // Appending may move the day's items in memory, so pointers from getAllHolidays must be
    // fetched again afterwards.
    m_holidays.add(date, item);
}

bool CalendarData::replaceHoliday(const std::string& date, const CalendarHolidayItem& item)
{
    std::vector<CalendarHolidayItem>* held = m_holidays.itemsOf(date);
    if (held == nullptr)
        return false;
    for (CalendarHolidayItem& other : *held) {
        if (!other.isPlaceholder && other.id == item.id) {
            // Assigning in place keeps the item's position and leaves pointers to it valid.
            other = item;
            return true;
        }
    }
    return false;
}

std::pair<std::vector<CalendarHolidayItem>, bool> CalendarData::getHolidaysOfDay(const std::string& date) const
{
    return m_holidays.copyOf(date);
}

const std::vector<CalendarHolidayItem*>& CalendarData::getAllHolidays()
{
    return m_holidays.allPointers();
}

bool CalendarData::allowRequest(std::map<std::string, Throttle>& throttles, const std::string& date)
{
    int64_t now = int64_t(getServerTime());
    auto entry = throttles.find(date);
    if (entry == throttles.end()) {
        throttles[date] = Throttle{uint32_t(now), kThrottleStart};
        return true;
    }
    Throttle& throttle = entry->second;
    // The wait counts from the stored time and must be exceeded, not just reached. With a first
    // request at 100, the next ones can pass at 103, 104 and so on up to 111; the one at 112
    // restarts the count, and the next can pass at 115.
    if (now <= int64_t(throttle.time) + throttle.count)
        return false;
    if (throttle.count <= kThrottleCycle) {
        ++throttle.count;
    } else {
        throttle.count = kThrottleStart;
        throttle.time = uint32_t(now);
    }
    return true;
}

bool CalendarData::allowDataRequest(const std::string& date)
{
    return allowRequest(m_dataThrottle, date);
}
bool CalendarData::allowEventRequest(const std::string& date)
{
    return allowRequest(m_eventThrottle, date);
}
void CalendarData::clearDataThrottle(const std::string& date)
{
    m_dataThrottle.erase(date);
}
void CalendarData::clearEventThrottle(const std::string& date)
{
    m_eventThrottle.erase(date);
}

// The result is only for comparing and need not be a real date: March 31 gives February 31, which
// still sorts between the end of February and March 1. January goes back to December of the year
// before.
int CalendarData::seenCutoff() const
{
    if (today.month == 1)
        return dayKey(today.year - 1, 12, today.day);
    return dayKey(today.year, today.month - 1, today.day);
}

void CalendarData::markEventsSeen(CalendarDayKey& day)
{
    day.key = dayKey(day.year, day.month, day.day);
    int cutoff = seenCutoff();
    // The insert also tells whether the mark is new, so looking at the same day again does not
    // rewrite the settings.
    if (day.key < cutoff || !m_seenDates.insert(day.key).second)
        return;
    // The settings keep the marks for the next start: the days still within
    // the month, and this one.
    SettingData* settings = SettingData::getInstance();
    std::vector<int> days;
    // Rebuilding the list drops expired days, so the stored marks do not grow without end. Leaving
    // out this day's own key prevents a duplicate when it is appended below.
    for (int seen : settings->getCalendarSeenDays()) {
        if (seen > cutoff && seen != day.key)
            days.push_back(seen);
    }
    days.push_back(day.key);
    settings->setCalendarSeenDays(days);
    settings->setTipsChanged(true);
}

bool CalendarData::isEventsSeen(CalendarDayKey& day) const
{
    day.key = dayKey(day.year, day.month, day.day);
    return day.key < seenCutoff() || m_seenDates.count(day.key) > 0;
}

void CalendarData::loadSeenDates()
{
    // The settings replace the marks in memory, so a mark must have been saved by markEventsSeen
    // to survive a reload.
    m_seenDates.clear();
    int cutoff = seenCutoff();
    for (int day : SettingData::getInstance()->getCalendarSeenDays()) {
        if (day > cutoff)
            m_seenDates.insert(day);
    }
}

void CalendarData::initStatusTexts()
{
    m_statusTexts.clear();
    statusEntries.clear();
    // Ids follow the key's number, not the position in the list: the first group gets 0 to 9 and
    // the second 100 to 102. A missing key leaves a gap and does not renumber the later ones.
    auto addEntries = [this](const char* format, int count, int firstId) {
        for (int i = 0; i < count; ++i) {
            char key[32];
            snprintf(key, sizeof(key), format, i);
            // Only the table's own keys: the fallback entry is no status.
            if (!LanguageDataBase::getLangData(key, false))
                continue;
            CalendarStatusEntry entry{firstId + i, LanguageDataBase::getText(key), i > 0};
            m_statusTexts[entry.id] = entry.text;
            statusEntries.push_back(entry);
        }
    };
    addEntries("rili_status_a_%d", 10, 0);
    addEntries("rili_status_b_%d", 3, 100);
}

std::string CalendarData::getStatusText(int id) const
{
    auto text = m_statusTexts.find(id);
    // An id without a text of its own falls back to the text of status 1 in the first group.
    return text != m_statusTexts.end() ? text->second : LanguageDataBase::getText("rili_status_a_1");
}

void CalendarData::reloadFilters()
{
    statusSelection.load();
    filter.load();
    // The seen days may have come with the settings just loaded.
    loadSeenDates();
    // Posted last, so windows that ask again find the new filter and marks. This is a different
    // event from the "calendar_dataUpdate" that notifyDataUpdate posts.
    postCustomEventToAllViews("calendar_data_update");
}

bool CalendarData::setDataRemindTime(int dataId, int64_t remindTime)
{
    // Release and event ids are separate number ranges, so the "Data=" and "Event=" prefixes keep
    // their reports apart when the numbers are equal.
    return setRemindTime(findDataItem(dataId), remindTime, m_usage, "Data=" + std::to_string(dataId),
                         [remindTime](const CalendarDataItem& item) {
                             return int64_t(item.iPubTime) - remindTime + kChinaTimeOffset;
                         });
}

bool CalendarData::setEventRemindTime(int eventId, int64_t remindTime)
{
    return setRemindTime(findEventItem(eventId), remindTime, m_usage, "Event=" + std::to_string(eventId),
                         [remindTime](const CalendarEventItem&) { return remindTime; });
}

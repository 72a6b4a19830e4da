/*
 * Checks the calendar store: the exchange's current day, the lists kept by day, the filter over
 * them, request throttling, seen marks, reminders and status texts. CalendarData and SettingData
 * are single instances that live through all tests, so the fixture resets the settings and the
 * clock, while lists, throttles and marks may carry over. Tests avoid clashes by using days of
 * their own or by clearing what they used. User choices go to the settings and are reported to a
 * usage object, which a fake records here as text lines. The clock has to be set before today is
 * selected.
 */
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/SettingData.h"
#include "StoreTestSupport.h"

#include <gtest/gtest.h>

namespace {

// 2021-01-15 02:00 on the exchange's clock: still the 14th in UTC and west of it.
constexpr int64_t kJanuaryMorning = 1610647200;
// 2020-06-10 09:00 on the exchange's clock.
constexpr int64_t kJuneMorning = 1591750800;

CalendarDataItem dataItem(int id, const std::string& area, int result = 0, int star = 1, int pubTime = 0)
{
    CalendarDataItem item;
    // Only the fields the tests look at are set. Both area fields get the same text, so the tests
    // do not tell them apart.
    item.dataId = id;
    item.area = item.areaFilter = area;
    item.result = result;
    item.star = star;
    item.iPubTime = pubTime;
    return item;
}

std::vector<int> ids(const std::vector<CalendarDataItem*>& items)
{
    std::vector<int> out;
    for (const CalendarDataItem* item : items)
        out.push_back(item->dataId);
    // The order is kept, so comparing ids also checks the order of the items.
    return out;
}

// Every test runs under several machine zones and must see the same.
class CalendarDataTest : public ::testing::TestWithParam<const char*> {
protected:
    // The settings are put to defaults first, then the clock is set, and only then is today
    // selected, because today is taken from the clock. The days already stored are not cleared
    // here.
    void SetUp() override
    {
        settings->setCalendarFilter(CalendarFilter());
        settings->setCalendarSeenDays({});
        settings->setCalendarTypes(true, {1});
        settings->setTipsChanged(false);
        settings->setTypesChanged(false);
        settings->setFilterChanged(false);
        calendar->setUsage(&usage);
        setClock(kJuneMorning);
        calendar->selectToday();
    }
    // The fake is part of the fixture and dies with it, while the store lives on, so the pointer
    // has to be taken back.
    void TearDown() override { calendar->setUsage(nullptr); }

    // The server clock reads the instant.
    static void setClock(int64_t instant) { setServerTime(instant - 1); }

    // Declared first, so the machine zone is set before the two instances below are fetched.
    ZoneGuard zone{GetParam()};
    SettingData* settings = SettingData::getInstance();
    CalendarData* calendar = CalendarData::getInstance();
    FakeCalendarUsage usage;
};

TEST_P(CalendarDataTest, TodayIsTheExchangesDate)
{
    setClock(kJanuaryMorning);
    calendar->selectToday();
    // 02:00 at UTC+8 is 18:00 UTC of the day before. A date taken from the machine's zone would be
    // the 14th in UTC and anywhere west of it.
    EXPECT_EQ(calendar->today.text, "2021-01-15");
    EXPECT_EQ(calendar->selectedDate.text, "2021-01-15");

    EventLog log({"calendar_dataUpdate", "calendar_data_update"});
    calendar->selectedDate.text = "2021-01-01";
    calendar->setToday();
    // Going back to today sends exactly this one event. The other name differs only by an
    // underscore and belongs to reloading the filters, checked below.
    EXPECT_EQ(log.events, (std::vector<std::string>{"calendar_dataUpdate"}));
    EXPECT_EQ(calendar->selectedDate.text, calendar->today.text);
    LocalTime now = calendar->notifyDataUpdate();
    EXPECT_EQ(formatDate(now.year, now.month, now.day), calendar->today.text);

    calendar->reloadFilters();
    EXPECT_EQ(log.events.back(), "calendar_data_update");
}

TEST_P(CalendarDataTest, ServerDateTextsAreNormalised)
{
    // The text is rewritten in place, with values out of range carried over: month 13 with hour 24
    // becomes 2 January of the next year. "2020-3-1" comes out as if its fields were read at fixed
    // places: month 3, no day, so day 0 of March, which is 29 February 2020.
    struct Case {
        const char* in;
        const char* out;
        int numbers[6];
    } cases[] = {
        {"2020-06-10 09:05:01", "2020-06-10 09:05:01", {2020, 6, 10, 9, 5, 1}},
        {"2020-13-01 24:00:00", "2021-01-02 00:00:00", {2021, 1, 2, 0, 0, 0}},
        {"2020-3-1", "2020-02-29 00:00:00", {2020, 2, 29, 0, 0, 0}},
        {"", "", {0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::string text = c.in;
        // Starting from -1 shows that an empty text sets all six numbers to 0 and does not leave
        // them untouched.
        int n[6] = {-1, -1, -1, -1, -1, -1};
        CalendarData::parseDateTime(text, n[0], n[1], n[2], n[3], n[4], n[5]);
        EXPECT_EQ(text, c.out) << c.in;
        EXPECT_EQ(std::vector<int>(n, n + 6), std::vector<int>(c.numbers, c.numbers + 6)) << c.in;
    }
}

TEST_P(CalendarDataTest, RequestsOfADayAreThrottled)
{
    const std::string day = "2020-06-11";
    std::vector<int> allowed;
    for (int second = 0; second <= 16; ++second) {
        setClock(kJuneMorning + second);
        if (calendar->allowDataRequest(day))
            allowed.push_back(second);
        // The second call in one second is refused whether or not the first was allowed.
        EXPECT_FALSE(calendar->allowDataRequest(day)) << "twice in second " << second;
    }
    // Each allowed request waits a second longer, measured from the first,
    // until the eleventh starts the count again.
    EXPECT_EQ(allowed, (std::vector<int>{0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 15, 16}));

    // A reply for the day lets the next request go at once; the event
    // requests have their own throttle.
    calendar->clearDataThrottle(day);
    // The clock still stands at second 16, when a request has just gone out, so only the clearing
    // can allow this one.
    EXPECT_TRUE(calendar->allowDataRequest(day));
    EXPECT_TRUE(calendar->allowEventRequest(day));
    EXPECT_FALSE(calendar->allowEventRequest(day));
    calendar->clearEventThrottle(day);
    EXPECT_TRUE(calendar->allowEventRequest(day));
    // The throttles outlive the test, and the run for the next zone expects its request in second
    // 0 to be allowed.
    calendar->clearDataThrottle(day);
    calendar->clearEventThrottle(day);
}

TEST_P(CalendarDataTest, SeenMarksReachBackOneMonthAndAreKept)
{
    setClock(kJanuaryMorning);
    calendar->selectToday();
    auto seen = [&](int year, int month, int day) {
        // The key number starts as 0 and is filled in by the call: 15 January 2021 would be
        // 20210115.
        CalendarDayKey key{0, year, month, day};
        bool result = calendar->isEventsSeen(key);
        EXPECT_EQ(key.key, year * 10000 + month * 100 + day);
        return result;
    };
    auto mark = [&](int year, int month, int day) {
        CalendarDayKey key{0, year, month, day};
        calendar->markEventsSeen(key);
    };
    // In January the cutoff is the same day of December the year before.
    EXPECT_TRUE(seen(2020, 12, 14));
    EXPECT_FALSE(seen(2020, 12, 15));
    EXPECT_FALSE(seen(2021, 1, 10));

    // A mark before the cutoff is not stored, and marking a day twice stores it once.
    mark(2020, 12, 14);
    EXPECT_TRUE(settings->getCalendarSeenDays().empty());
    mark(2021, 1, 10);
    mark(2021, 1, 10);
    EXPECT_TRUE(seen(2021, 1, 10));
    EXPECT_EQ(settings->getCalendarSeenDays(), (std::vector<int>{20210110}));
    EXPECT_TRUE(settings->isTipsChanged());

    // The marks come back from the settings, old ones dropped.
    settings->setCalendarSeenDays({20201201, 20201216, 20210110});
    calendar->loadSeenDates();
    EXPECT_TRUE(seen(2020, 12, 16));
    EXPECT_TRUE(seen(2021, 1, 10));
    mark(2021, 1, 12);
    // 1 December lies before the cutoff and was dropped on loading, so saving the new mark also
    // removes it from the settings.
    EXPECT_EQ(settings->getCalendarSeenDays(), (std::vector<int>{20201216, 20210110, 20210112}));
}

TEST_P(CalendarDataTest, DataOfADayThroughTheFilter)
{
    const std::string today = calendar->today.text;
    std::vector<CalendarDataItem> items = {dataItem(1, "US"), dataItem(2, "CN", 1, 3), dataItem(3, "US CN", 2, 4),
                                           dataItem(4, "EU", 0, 5)};
    // Storing a list swaps it with the caller's, so the copy for the second day has to be made
    // before the first call.
    std::vector<CalendarDataItem> copy = items;
    calendar->setDataOfDay(today, items);
    calendar->setDataOfDay("2020-06-01", copy);

    // Status 1 keeps only today's list, 2 the items whose result is 0, 3 those with three stars or
    // more; an unknown status keeps nothing. Countries are separated by "|" with empty parts
    // skipped. With no country named and not all chosen, status 2 and 3 take every area, but
    // status 1 and "all" take none.
    struct Case {
        bool allStatus;
        int status;
        bool allCountry;
        const char* country;
        const char* day;
        std::vector<int> result;
    } cases[] = {
        {true, 0, true, "", "today", {1, 2, 3, 4}},
        {true, 0, false, "", "today", {}},
        {true, 0, false, "US|CN", "today", {1, 2, 3}}, // "US CN" once
        {true, 0, false, "|EU||", "today", {4}},
        {false, 1, true, "", "today", {1, 2, 3, 4}},
        {false, 1, true, "", "2020-06-01", {}},
        {false, 1, false, "", "today", {}},
        {false, 2, true, "", "today", {1, 4}},
        {false, 2, false, "", "today", {1, 4}}, // no area named: every area
        {false, 2, false, "EU", "today", {4}},
        {false, 3, false, "", "2020-06-01", {2, 3, 4}},
        {false, 3, false, "CN", "2020-06-01", {2, 3}},
        {false, 7, true, "", "today", {}},
        {true, 0, true, "", "2020-06-02", {}},
    };
    for (const Case& c : cases) {
        calendar->filter.isAllStatus = c.allStatus;
        calendar->filter.statusId = c.status;
        calendar->filter.isAllCountry = c.allCountry;
        calendar->filter.country = c.country;
        // Reset for each case, because the call sets it. It becomes true whenever status 1 is
        // applied to a stored day, even if that day is not today and the answer is empty.
        calendar->filter.statusOneApplied = false;
        std::string day = std::string(c.day) == "today" ? today : c.day;
        EXPECT_EQ(ids(calendar->filteredDataOfDay(day)), c.result) << c.status << " " << c.country << " " << day;
        EXPECT_EQ(calendar->filter.statusOneApplied, !c.allStatus && c.status == 1 && day != "2020-06-02");
    }
    // The filter is part of the store and would otherwise reach later tests.
    calendar->filter = CalendarFilter();
}

TEST_P(CalendarDataTest, RecordsOfEveryDay)
{
    // Days of their own for each run: the store keeps every day it saw.
    static int run = 0;
    // Each zone's run gets a later year, and the ids are built from the year, so runs never meet
    // each other's records.
    const int year = 1990 + run++;
    const std::string dayOne = formatDate(year, 1, 1), dayTwo = formatDate(year, 1, 2);

    std::vector<CalendarDataItem> first = {dataItem(year * 100 + 10, "US"), dataItem(year * 100 + 11, "US")};
    std::vector<CalendarDataItem> second = {dataItem(year * 100 + 11, "CN")};
    calendar->setDataOfDay(dayTwo, first);
    calendar->setDataOfDay(dayOne, second);
    // The day had no list yet, so the swap leaves the caller with an empty one.
    EXPECT_TRUE(first.empty());
    // The earliest day holding the id answers; callers may change it in place.
    ASSERT_NE(calendar->findDataItem(year * 100 + 11), nullptr);
    // Id 11 is in both days. The first day answers although it was stored second, so the search
    // goes by date and not by order of arrival.
    EXPECT_EQ(calendar->findDataItem(year * 100 + 11)->area, "CN");
    calendar->findDataItem(year * 100 + 10)->actual = "1.5";
    EXPECT_EQ(calendar->copyDataOfDay(dayTwo).first[0].actual, "1.5");
    EXPECT_EQ(calendar->findDataItem(year * 100 + 99), nullptr);
    // The second part of the pair tells whether the day has a list, which an empty list alone
    // could not.
    EXPECT_FALSE(calendar->copyDataOfDay(formatDate(year, 1, 3)).second);
    EXPECT_TRUE(calendar->copyDataOfDay(formatDate(year, 1, 3)).first.empty());
    // A day's list is replaced by exchanging it with the caller's.
    std::vector<CalendarDataItem> replacement = {dataItem(year * 100 + 12, "EU")};
    calendar->setDataOfDay(dayTwo, replacement);
    // The caller now holds the old two items, including the value changed in place.
    ASSERT_EQ(replacement.size(), 2u);
    EXPECT_EQ(replacement[0].actual, "1.5");
    EXPECT_EQ(calendar->copyDataOfDay(dayTwo).first.size(), 1u);

    std::vector<CalendarEventItem> events(3);
    events[0].id = year * 100 + 5;
    events[1].id = year * 100 + 6;
    events[2].id = year * 100 + 7;
    calendar->setEventsOfDay(dayTwo, events);
    EXPECT_EQ(calendar->getEventCountOfDay(dayTwo), 3);
    EXPECT_EQ(calendar->getEventCountOfDay(formatDate(year, 1, 3)), 0);
    ASSERT_EQ(calendar->eventsOfDay(dayTwo).size(), 3u);
    EXPECT_EQ(calendar->eventsOfDay(dayTwo)[1]->id, year * 100 + 6);
    EXPECT_EQ(calendar->findEventItem(year * 100 + 7)->id, year * 100 + 7);
    EXPECT_EQ(calendar->findEventItem(year * 100 + 8), nullptr);
    EXPECT_TRUE(calendar->getEventsOfDay(dayTwo).second);
    EXPECT_FALSE(calendar->getEventsOfDay(formatDate(year, 1, 3)).second);

    // Holidays are appended as they come, days in date order.
    const int daysBefore = calendar->holidayDayCount();
    CalendarHolidayItem holiday;
    holiday.id = 1;
    calendar->addHoliday(formatDate(year, 5, 1), holiday);
    calendar->addHoliday(formatDate(year, 5, 1), holiday);
    holiday.id = 2;
    calendar->addHoliday(formatDate(year, 4, 5), holiday);
    EXPECT_EQ(calendar->getHolidaysOfDay(formatDate(year, 5, 1)).first.size(), 2u);
    EXPECT_FALSE(calendar->getHolidaysOfDay(formatDate(year, 5, 2)).second);
    // Three holidays were added on two days; the same one added twice is kept twice.
    EXPECT_EQ(calendar->holidayDayCount(), daysBefore + 2);
    std::vector<int> order;
    for (const CalendarHolidayItem* item : calendar->getAllHolidays())
        order.push_back(item->id);
    // This run has the latest year so far, so its holidays come last: 5 April with id 2, then 1
    // May with id 1 twice.
    EXPECT_EQ(std::vector<int>(order.end() - 3, order.end()), (std::vector<int>{2, 1, 1}));
}

TEST_P(CalendarDataTest, TodayIsAskedAgainWhileAReleaseIsDue)
{
    // A today of its own for each run: the store keeps every day it saw.
    static int run = 0;
    // Steps of 40 days give each run a today without a stored list, which the first check needs.
    const int64_t morning = kJanuaryMorning + 86400 * 40 * run++;
    setClock(morning);
    calendar->selectToday();
    int published = 5;
    EXPECT_TRUE(calendar->isTodayPending(published)); // no list for today yet
    // The count is set by the call even without a list: the 5 is overwritten.
    EXPECT_EQ(published, 0);

    const int now = int(morning);
    struct Case {
        int dueAgo;
        bool pending;
    } cases[] = {{0, true}, {100, true}, {359, true}, {360, false}, {3600, false}, {-60, false}};
    // Items 1 and 2 have results and count as published. Item 3 has none and keeps today pending
    // from its release time until 360 seconds later: 359 is still pending, 360 is not, and a
    // release 60 seconds ahead is not yet due.
    for (const Case& c : cases) {
        std::vector<CalendarDataItem> items = {dataItem(1, "US", 1), dataItem(2, "US", 3),
                                               dataItem(3, "US", 0, 1, now - c.dueAgo)};
        calendar->setDataOfDay(calendar->today.text, items);
        published = 0;
        EXPECT_EQ(calendar->isTodayPending(published), c.pending) << c.dueAgo;
        EXPECT_EQ(published, 2);
    }
}

TEST_P(CalendarDataTest, RemindersShowTheirTimeAndAreReported)
{
    std::vector<CalendarDataItem> items = {dataItem(31, "US", 0, 1, 1591779600)};
    calendar->setDataOfDay("2020-06-10", items);
    std::vector<CalendarEventItem> events(1);
    events[0].id = 41;
    calendar->setEventsOfDay("2020-06-10", events);

    EXPECT_TRUE(calendar->setDataRemindTime(31, 1591779000)); // 08:50 UTC
    EXPECT_EQ(calendar->findDataItem(31)->remindTime, "08:50");
    EXPECT_TRUE(calendar->setEventRemindTime(41, 1591779300));
    EXPECT_EQ(calendar->findEventItem(41)->remindTime, "08:55");
    // The two reports differ. For the event it is the reminder instant itself; for the data item
    // it is the 600 seconds from reminder to release plus 28800, the eight hours of UTC+8,
    // together 29400.
    EXPECT_EQ(usage.events, (std::vector<std::string>{"17 Data=31 29400", "17 Event=41 1591779300"}));

    // A time of zero or less clears the reminder text. Neither clearing nor an unknown id is
    // reported, so the count stays at 2.
    EXPECT_TRUE(calendar->setDataRemindTime(31, 0));
    EXPECT_EQ(calendar->findDataItem(31)->remindTime, "");
    EXPECT_TRUE(calendar->setEventRemindTime(41, -5));
    EXPECT_EQ(calendar->findEventItem(41)->remindTime, "");
    EXPECT_FALSE(calendar->setDataRemindTime(32, 100));
    EXPECT_FALSE(calendar->setEventRemindTime(42, 100));
    EXPECT_EQ(usage.events.size(), 2u);
}

TEST_P(CalendarDataTest, StatusSelectionTakesTwoOfOneList)
{
    CalendarStatusSelection selection;
    // The test starts from no choice at all, whatever a new selection holds.
    selection.ids.clear();
    EXPECT_EQ(selection.add(1, true), CalendarStatusSelection::Added);
    EXPECT_EQ(selection.add(100, false), CalendarStatusSelection::OtherList);
    EXPECT_EQ(selection.add(2, true), CalendarStatusSelection::Added);
    EXPECT_EQ(selection.add(3, true), CalendarStatusSelection::TwoAlready);
    // The list is checked before the number: with two already chosen, an id of the other list
    // still gives OtherList.
    EXPECT_EQ(selection.add(101, false), CalendarStatusSelection::OtherList);
    selection.remove(1);
    selection.remove(9);
    EXPECT_EQ(selection.ids, (std::vector<int>{2}));
    selection.remove(2);
    // Once the last id is removed, the selection is free to change to the other list.
    EXPECT_EQ(selection.add(101, false), CalendarStatusSelection::Added);
    EXPECT_FALSE(selection.firstList);

    selection.save();
    std::vector<int> types;
    EXPECT_FALSE(settings->getCalendarTypes(types));
    EXPECT_EQ(types, (std::vector<int>{101}));
    EXPECT_TRUE(settings->isTypesChanged());
    // The report holds the list flag, 0 for the second list, then the two ids, with -1 for the
    // unused place.
    EXPECT_EQ(usage.events, (std::vector<std::string>{"18 0 101 -1"}));

    CalendarStatusSelection loaded;
    loaded.load();
    EXPECT_EQ(loaded.ids, (std::vector<int>{101}));
    EXPECT_FALSE(loaded.firstList);
    EXPECT_TRUE(loaded.secondListLoaded);
}

TEST_P(CalendarDataTest, FilterIsSavedWithTheSettingsAndReported)
{
    CalendarFilter filter;
    filter.save();
    filter.isAllStatus = false;
    filter.statusId = 2;
    filter.isAllCountry = false;
    filter.country = "US|CN";
    filter.save();
    EXPECT_EQ(settings->getCalendarFilter().country, "US|CN");
    EXPECT_TRUE(settings->isFilterChanged());
    // The first save, with the default filter, reports status 0 and all countries.
    EXPECT_EQ(usage.events, (std::vector<std::string>{"16 0 all", "16 2 US|CN"}));

    CalendarFilter loaded;
    loaded.load();
    EXPECT_EQ(loaded.statusId, 2);

    // The largest window seen.
    engine::Director::getInstance()->setOpenGLView(fakeView(0));
    fakeView(0)->setFrameSize(900, 700);
    engine::Director::getInstance()->setOpenGLView(fakeView(0));
    loaded.width = 1000;
    loaded.height = 500;
    usage.events.clear();
    EXPECT_TRUE(loaded.growToWindow());
    // Each side grows on its own and never shrinks: the width stays 1000 against 900, the height
    // goes from 500 to 700. A change is saved and reported once, and a second call finds nothing
    // to do.
    EXPECT_EQ(loaded.width, 1000);
    EXPECT_EQ(loaded.height, 700);
    EXPECT_EQ(settings->getCalendarFilter().height, 700);
    EXPECT_EQ(usage.events.size(), 1u);
    EXPECT_FALSE(loaded.growToWindow());
}

TEST_P(CalendarDataTest, StatusTextsOfTheCurrentLanguage)
{
    loadLanguageRecords({{"rili_status_a_0", "全部", "All"},
                         {"rili_status_a_1", "今日", "Today"},
                         {"rili_status_a_3", "重要", "Important"},
                         {"rili_status_b_0", "全部", "All"},
                         {"rili_status_b_2", "利空", "Bearish"}});
    LanguageDataBase::setCurLanguage(1);
    calendar->initStatusTexts();
    std::vector<std::string> entries;
    for (const CalendarStatusEntry& entry : calendar->statusEntries)
        entries.push_back(std::to_string(entry.id) + " " + entry.text + (entry.selectable ? " +" : ""));
    // Ids of the first list are the key's number, those of the second 100 more. Keys without a
    // text make no entry, so 2 and 101 are absent, and the "all" entries 0 and 100 cannot be
    // selected.
    EXPECT_EQ(entries, (std::vector<std::string>{"0 All", "1 Today +", "3 Important +", "100 All", "102 Bearish +"}));
    EXPECT_EQ(calendar->getStatusText(3), "Important");
    EXPECT_EQ(calendar->getStatusText(2), "Today"); // never had an entry

    // The table's "default" entry makes no status of a missing key.
    loadLanguageRecords({{"default", "缺省", "Default"}, {"rili_status_a_1", "今日", "Today"}});
    LanguageDataBase::setCurLanguage(0);
    calendar->initStatusTexts();
    ASSERT_EQ(calendar->statusEntries.size(), 1u);
    EXPECT_EQ(calendar->statusEntries[0].id, 1);
    EXPECT_EQ(calendar->getStatusText(1), "今日");
    // An id without an entry gets the text of status 1, whether it belongs to the second list or
    // to none.
    EXPECT_EQ(calendar->getStatusText(101), "今日");
    EXPECT_EQ(calendar->getStatusText(55), "今日");
    // The language is a static setting that outlives the test, so it is put back to the one used
    // above.
    LanguageDataBase::setCurLanguage(1);
}

// Runs every test once for each machine zone in the same process, which is why some tests count
// their runs.
INSTANTIATE_TEST_SUITE_P(MachineZones, CalendarDataTest, ::testing::ValuesIn(kMachineZones));

} // namespace

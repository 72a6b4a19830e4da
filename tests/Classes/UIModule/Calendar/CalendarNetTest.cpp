/*
 * Checks the calendar client from the parsing of single fields up to whole exchanges with the
 * peer. The plain tests call the static helpers on texts and JSON elements and need no network.
 * The fixture tests send requests and follow them through the throttle, the check for the latest
 * day, the store and the delegate. Waiting for an arrival or a log line comes before the checks on
 * the store, because a reply takes effect only while frames run. Several tests loop over a table
 * and use a new day or a cleared store per row, so that one row does not hold back the next.
 */
#include "CalendarNetFixture.h"

#include "Classes/UIModule/Calendar/CalendarNet.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "support/ScaleAndLanguage.h"
#include "support/ZoneGuard.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct PubTimeCase {
    const char* text;
    int64_t seconds;
};

// Returned by value, which moves the document: a rapidjson document cannot be copied.
rapidjson::Document parse(const std::string& json)
{
    rapidjson::Document document;
    document.Parse(json.c_str());
    return document;
}

}  // namespace

// Exchange time (UTC+8) whatever the machine's zone; the separators are not
// read, and a short text reads 0 where it ends.
TEST(CalendarNetTimes, ParsePubTimeReadsExchangeTime)
{
    // Midnight of 2024-03-05 at UTC+8 is 16:00 UTC of the day before, 1709568000. Adding 10:30:15,
    // which is 37815 seconds, gives the 1709605815 of the first row.
    const PubTimeCase cases[] = {
        {"2024-03-05 10:30:15", 1709605815},
        {"2024-03-05 10.30.15", 1709605815},
        {"2024-03-05 00:00:00", 1709568000},
        {"2024-03-05", 1709568000},
        {"2024-03-05 10", 1709604000},
        {"2020-01-05 09:31:02", 1578187862},
    };
    // A parser that went by the machine's zone would be right in Shanghai but 8 hours off in UTC
    // and 13 hours off in New York, which is on winter time on these dates.
    for (const char* zone : {"UTC", "America/New_York", "Asia/Shanghai"}) {
        ZoneGuard scope(zone);
        for (const PubTimeCase& entry : cases)
            EXPECT_EQ(CalendarNet::parsePubTime(entry.text), entry.seconds) << zone << " " << entry.text;
    }
}

// A text cut anywhere reads no byte past its end.
TEST(CalendarNetTimes, ParsePubTimeOnCutTexts)
{
    const std::string whole = "2024-03-05 10:30:15";
    // The bounds take in both the empty text and the whole one. The results are not compared,
    // since this loop is about what gets read, not about the value.
    for (size_t length = 0; length <= whole.size(); ++length) {
        const std::string cut = whole.substr(0, length);
        CalendarNet::parsePubTime(cut);
    }
    // A single digit of seconds still counts: 10:30:00 is 1709605800, and the 1 adds one second.
    EXPECT_EQ(CalendarNet::parsePubTime("2024-03-05 10:30:1"), 1709605801);
}

// The result is 0 without an actual value, 1 when it is above the reference, 2 when below and 3
// when equal. An affect of 1 swaps 1 and 2 and leaves 3 alone. The reference is the consensus,
// then the previous value, then the actual value itself, which gives 3.
TEST(CalendarNetRecords, ComparisonKeepsFourDecimalsAndFallsBackToPreviousThenItself)
{
    // 2.00005 rounds to 2.0001 and so lies above 2.0, while 2.00004 rounds to 2.0000 and is equal.
    // In the last row the consensus 3.2 decides, and the previous 9 is not looked at.
    const struct {
        const char* actual;
        const char* consensus;
        const char* previous;
        int affect;
        int result;
    } cases[] = {
        {"2.00005", "2.0", "", 0, 1},  {"2.00005", "2.0", "", 1, 2}, {"2.00004", "2.0", "", 0, 3},
        {"2.0", "", "2.0", 0, 3},      {"3.5", "3.2", "", 0, 1},     {"3.5", "3.2", "", 1, 2},
        {"3.2", "", "3.5", 0, 2},      {"3.2", "", "", 1, 3},        {"", "3.2", "3.1", 0, 0},
        {"-1.5", "-1.2", "", 0, 2},    {"3.2", "3.2", "9", 1, 3},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(CalendarNet::compareValues(entry.actual, entry.consensus, entry.previous, entry.affect),
                  entry.result)
            << entry.actual << " / " << entry.consensus << " / " << entry.previous << " affect " << entry.affect;
    }
}

TEST(CalendarNetRecords, AReleaseTakesItsTitleTimeAndValuesFromItsElement)
{
    // The odd values are deliberate: an id with a fraction is cut to 7, and a null consensus has
    // to count as absent, so that the previous value becomes the reference.
    const rapidjson::Document element = parse(
        R"({"indicator_id": 7.9, "data_id": 4711, "country": "United States", "time_period": "Dec",
            "indicator_name": "Nonfarm Payrolls", "unit": "K", "star": 3, "affect": 1, "previous": "212",
            "consensus": null, "actual": "256", "pub_time": "2025-01-10 21:30:00", "pub_time_unix": 1736515800,
            "time_show": ""})");
    // The title is put together for the current language, so it is set before the item is built;
    // English puts spaces between area, period and name.
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    const CalendarDataItem item = CalendarNet::dataItemFrom(element, 4);
    EXPECT_EQ(item.title, "United States Dec Nonfarm Payrolls(K)");
    // The time text is what follows the date in pub_time, with its leading space.
    EXPECT_EQ(item.timeText, " 21:30:00");
    EXPECT_EQ(item.indicatorId, 7);
    EXPECT_EQ(item.position, 4);
    EXPECT_EQ(item.area, "United States");
    EXPECT_EQ(item.areaFilter, "United States");
    EXPECT_TRUE(item.hasPrevious);
    EXPECT_FALSE(item.hasConsensus) << "null is no text";
    EXPECT_TRUE(item.hasActual);
    // No consensus: previous is the reference; affect 1 swaps.
    EXPECT_EQ(item.result, 2);
    EXPECT_EQ(item.iPubTime, 1736515800);

    // An empty unit and a percent sign add nothing to the title, while another unit follows in
    // brackets. A time_show that is not empty takes the place of the time cut from pub_time.
    const struct {
        const char* unit;
        const char* timeShow;
        const char* title;
        const char* time;
    } units[] = {{"%", "", "China Dec CPI", " 09:30:00"},
                 {"", "All day", "China Dec CPI", "All day"},
                 {"bn", "", "China Dec CPI(bn)", " 09:30:00"}};
    for (const auto& entry : units) {
        const rapidjson::Document other =
            parse(std::string(R"({"country": "China", "time_period": "Dec", "indicator_name": "CPI", "unit": ")") +
                  entry.unit + R"(", "pub_time": "2025-01-10 09:30:00", "time_show": ")" + entry.timeShow +
                  R"(", "actual": "", "data_id": "12"})");
        const CalendarDataItem item = CalendarNet::dataItemFrom(other, 0);
        EXPECT_EQ(item.title, entry.title) << entry.unit;
        EXPECT_EQ(item.timeText, entry.time) << entry.unit;
        // An empty actual text counts as no value, and without one there is nothing to compare,
        // hence 0.
        EXPECT_EQ(item.result, 0);
        EXPECT_FALSE(item.hasActual);
        EXPECT_FALSE(item.hasPrevious) << "missing";
        EXPECT_EQ(item.dataId, 0) << "a text is no number";
    }
}

TEST(CalendarNetRecords, AnEventWithAStatusWordHasNoTime)
{
    // An empty time_status counts as no status word, so the time comes from event_time, again with
    // the leading space.
    const rapidjson::Document timed = parse(
        R"({"id": 5, "country": "Japan", "star": 2, "event_content": "Speech", "time_status": "",
            "event_time": "2025-01-10 14:00:00"})");
    const CalendarEventItem event = CalendarNet::eventItemFrom(timed);
    EXPECT_EQ(event.timeText, " 14:00:00");
    EXPECT_EQ(event.eventTime, CalendarNet::parsePubTime("2025-01-10 14:00:00"));
    EXPECT_EQ(event.area, "Japan");
    EXPECT_EQ(event.content, "Speech");

    // The event_time here could be parsed, yet the status word wins: it becomes the time text and
    // the event time stays 0.
    const rapidjson::Document word = parse(
        R"({"id": 6, "time_status": "Tentative", "event_time": "2025-01-10 14:00:00"})");
    const CalendarEventItem tentative = CalendarNet::eventItemFrom(word);
    EXPECT_EQ(tentative.timeText, "Tentative");
    EXPECT_EQ(tentative.eventTime, 0);
}

// The request's address, tag, headers and usage event; the peer takes the
// application id and answers the day.
TEST_F(CalendarNetTest, ADataRequestGoesForItsDayWithTheApplicationId)
{
    // The last header follows the current interface language, so this check relies on English
    // being set.
    EXPECT_EQ(CalendarNet::requestHeaders(),
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8", "x-version: 1.0.0",
                                        "x-app-id: Vn5KqT2wLx8MhZcR", "Accept-Language: en"}));
    // The last two arguments are force and notify. With notify set, the delegate hears the start
    // as well as the arrival.
    ASSERT_TRUE(net->requestData(2025, 1, 9, false, true));
    // The latest day is noted when the request goes out, before a frame has run; replies are later
    // checked against it.
    EXPECT_EQ(net->lastDay(CalendarNet::kData), "2025-01-09");
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    EXPECT_EQ(m_peer.script().requests("calendar/data").at(0).body, "2025-01-09");
    EXPECT_EQ(delegate.heard, (std::vector<Heard>{{true, 2025, 1, 9, "2025-01-09", 0},
                                                  {false, 2025, 1, 9, "2025-01-09", 0}}));
    const auto& events = SessionMgr::getInstance()->queuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 15);
    EXPECT_EQ(events[0].json, "{\"calendar\": \"request_data=2025-01-09\"}");
    // The store returns a pair: the items of the day, and whether the day is known at all.
    EXPECT_EQ(calendar->copyDataOfDay("2025-01-09").first.size(), size_t(peers::CalendarService::kReleasesPerDay));

    // Without notify the delegate hears only the arrival.
    delegate.heard.clear();
    // Clearing the list also sets arrivals back to 0, so the wait below is for this reply and not
    // for the earlier one.
    ASSERT_TRUE(net->requestData(2025, 1, 8, false, false));
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    EXPECT_EQ(delegate.heard.size(), 1u);
}

// At 10:00 the releases of 08:00, 09:15 are out: they carry their values,
// reach the data news and the panes are told; the later ones wait.
TEST_F(CalendarNetTest, PublishedReleasesReachTheDataNewsAndThePanes)
{
    net->requestData(2025, 1, 10, true, false);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    const std::vector<CalendarDataItem> items = calendar->copyDataOfDay("2025-01-10").first;
    ASSERT_EQ(items.size(), size_t(peers::CalendarService::kReleasesPerDay));
    int published = 0;
    for (const CalendarDataItem& item : items) {
        // A release due at the very second of the clock counts as out. The peer decides this by
        // its own clock, which SetUp fixed at the same instant.
        EXPECT_EQ(item.hasActual, item.iPubTime <= kMorning) << item.title;
        // The comparison result is 0 exactly where there is no actual value, so the two must agree
        // for each item.
        EXPECT_EQ(item.result != 0, item.hasActual) << item.title;
        published += item.hasActual ? 1 : 0;
    }
    EXPECT_EQ(published, 2);
    EXPECT_EQ(StockData::getInstance()->getDataNews().size(), 2u);
    // The marker is called once for the reply, although two releases in it are out.
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(items[0].position, 0);
    // The position is the index within the reply. This reads index 11, so the peer has to give at
    // least 12 releases a day.
    EXPECT_EQ(items[11].position, 11);
    // The stored reply ended the throttle: the next request goes at once.
    net->requestData(2025, 1, 10, false, false);
    // Still the first arrival alone: this request was sent without notify, and its reply needs
    // frames to arrive.
    EXPECT_EQ(delegate.heard.size(), 1u);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 2; }));
    EXPECT_EQ(sent("data"), 2u);
}

// Within the throttle only forced requests go, and each one still counts;
// a request held back answers false.
TEST_F(CalendarNetTest, TheThrottleHoldsBackAllButForcedRequests)
{
    // The rows are one sequence on a single day, and the outcome of a row depends on the rows
    // before it. At +4, for example, the first plain request goes and the second is held back.
    // Inserting or reordering rows changes what the later ones should expect.
    const struct {
        int64_t at;
        bool force;
        bool goes;
    } steps[] = {{0, false, true}, {1, false, false}, {2, false, false}, {3, false, true}, {3, true, true},
                 {4, false, true}, {4, false, false}, {5, true, true},   {5, false, false}, {6, false, true}};
    size_t expected = 0;
    for (const auto& step : steps) {
        setClock(kMorning + step.at);
        // A request held back says so, so that the page stops waiting.
        EXPECT_EQ(net->requestData(2025, 2, 3, step.force, true), step.goes) << "at +" << step.at;
        expected += step.goes ? 1 : 0;
        // No frames run inside the loop, so no reply arrives to end the throttle. The list holds
        // just the starts, one for each request that went out.
        EXPECT_EQ(delegate.heard.size(), expected) << "at +" << step.at << (step.force ? " forced" : "");
    }
    // A request held back queues no usage event either: the six that go leave six events.
    EXPECT_EQ(SessionMgr::getInstance()->queuedEvents().size(), expected);
}

// Day A, then day B: A's reply is dropped whenever it comes.
TEST_F(CalendarNetTest, OnlyTheReplyToTheLatestDayIsUsed)
{
    net->requestData(2025, 2, 3, false, false);
    net->requestData(2025, 2, 4, false, false);
    // The line names the latest day first and the day of the dropped reply second. Waiting for it
    // proves that the reply for the 3rd did come and was turned away.
    ASSERT_TRUE(logged("not same day rili data:2025-02-04->2025-02-03"));
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    EXPECT_FALSE(calendar->copyDataOfDay("2025-02-03").second);
    EXPECT_TRUE(calendar->copyDataOfDay("2025-02-04").second);

    // Events go through the same check, with their own log line.
    net->requestEvent(2025, 2, 3);
    net->requestEvent(2025, 2, 4);
    ASSERT_TRUE(logged("not same day rili event:2025-02-04->2025-02-03"));
}

// A failed reply stores nothing, tells nobody and keeps the throttle.
TEST_F(CalendarNetTest, AFailedReplyChangesNothing)
{
    // The first two rows fail while the reply is turned into JSON and share one log line. The
    // third gets past that and fails on its status code.
    const struct {
        peers::ScriptedAnswer::Fault fault;
        uint16_t result;
        const char* line;
    } cases[] = {{peers::ScriptedAnswer::HttpError, 1, "onRiliDataCallback RequestToJson Err"},
                 {peers::ScriptedAnswer::Garbage, 1, "onRiliDataCallback RequestToJson Err"},
                 {peers::ScriptedAnswer::None, 500, "err of status code 500"}};
    // A new day for each row, because a failure leaves the throttle of its day in place and would
    // hold back a plain request for the same day.
    int day = 1;
    for (const auto& entry : cases) {
        script("data", entry.fault, entry.result);
        // Rows share a log line, so the wait has to be for one more than there were before.
        // Otherwise the second row would be satisfied by the line of the first.
        const size_t before = countLines(entry.line);
        net->requestData(2025, 3, day, false, false);
        ASSERT_TRUE(logged(entry.line, before + 1)) << entry.line;
        EXPECT_FALSE(calendar->copyDataOfDay(formatDate(2025, 3, day)).second) << entry.line;
        EXPECT_FALSE(calendar->allowDataRequest(formatDate(2025, 3, day))) << entry.line;
        ++day;
    }
    EXPECT_EQ(delegate.heard.size(), 0u);
    EXPECT_EQ(marks, 0);
}

// A reply without "status" is good, and an empty array marks the request's
// own day empty, however the shown day has moved.
TEST_F(CalendarNetTest, AnEmptyReplyMarksTheDayItWasAskedFor)
{
    // The selected day is the 10th while the request asks for the 3rd. Marking the selected day
    // instead would show in the check on today below.
    calendar->selectedDate = calendar->today;
    script("data", peers::ScriptedAnswer::None, 1, R"({"data": []})");
    net->requestData(2025, 1, 3, false, false);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    EXPECT_EQ(delegate.heard[0], (Heard{false, 2025, 1, 3, "2025-01-03", 0}));
    const auto stored = calendar->copyDataOfDay("2025-01-03");
    // True with an empty list means known to be empty; false would mean that nothing is known
    // about the day.
    EXPECT_TRUE(stored.second);
    EXPECT_TRUE(stored.first.empty());
    EXPECT_FALSE(calendar->copyDataOfDay(calendar->today.text).second);
    EXPECT_TRUE(calendar->allowDataRequest("2025-01-03")) << "throttle ended";

    // Known already: stored as it is, the delegate not told again, the
    // throttle ended.
    script("data", peers::ScriptedAnswer::EmptyBody);
    net->requestData(2025, 1, 3, true, false);
    // No arrival will come for a day already known to be empty, so the end of the throttle is the
    // sign that the reply was handled.
    ASSERT_TRUE(runFramesUntil([&] { return calendar->allowDataRequest("2025-01-03"); }));
    EXPECT_EQ(sent("data"), 2u);
    EXPECT_EQ(delegate.arrivals(), 1u);

    script("event", peers::ScriptedAnswer::EmptyBody);
    net->requestEvent(2025, 1, 3);
    // The events of the day were not known yet, so this empty reply is announced: the second
    // arrival, now of kind 1.
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 2; }));
    EXPECT_EQ(delegate.heard.back(), (Heard{false, 2025, 1, 3, "2025-01-03", 1}));
    EXPECT_TRUE(calendar->getEventsOfDay("2025-01-03").second);
}

TEST_F(CalendarNetTest, EventsAreStoredUnderTheirDay)
{
    net->requestEvent(2025, 1, 10);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    // requestEvent takes no notify argument; the start is heard without asking for it.
    EXPECT_EQ(delegate.heard, (std::vector<Heard>{{true, 2025, 1, 10, "2025-01-10", 1},
                                                  {false, 2025, 1, 10, "2025-01-10", 1}}));
    const std::vector<CalendarEventItem> events = calendar->getEventsOfDay("2025-01-10").first;
    ASSERT_EQ(events.size(), size_t(peers::CalendarService::kEventsPerDay));
    int words = 0;
    for (const CalendarEventItem& event : events) {
        // The status word is compared in English, so the test relies on that language being the
        // current one.
        if (event.timeText == "Tentative") {
            ++words;
            EXPECT_EQ(event.eventTime, 0);
        } else {
            EXPECT_EQ(event.timeText.front(), ' ');
            // The time text begins with a space, so putting it after the date gives back a full
            // text such as 2025-01-10 14:00:00.
            EXPECT_EQ(event.eventTime, CalendarNet::parsePubTime("2025-01-10" + event.timeText));
        }
    }
    EXPECT_EQ(words, 2);
    EXPECT_TRUE(calendar->allowEventRequest("2025-01-10")) << "throttle ended";
    EXPECT_EQ(SessionMgr::getInstance()->queuedEvents().at(0).json, "{\"calendar\": \"request_event=2025-01-10\"}");
}

// Today 2025-01-10 between holidays: its placeholder goes between them, a
// second holiday of a date is marked, and asking again adds nothing.
TEST_F(CalendarNetTest, HolidaysGetTodaysPlaceholderAndTheirSameDateMarks)
{
    // The null ends the walk, so the record with id 4 is not read. It lies on today's date on
    // purpose: had it been read, today would hold a real holiday instead of the placeholder
    // checked below.
    const std::string reply =
        R"({"status": 200, "data": [
            {"id": 1, "date": "2025-01-01", "country": "Japan", "name": "New Year", "exchange_name": "TSE", "rest_note": " closed"},
            {"id": 2, "date": "2025-01-01", "country": "China", "name": "New Year", "exchange_name": "SSE", "rest_note": " closed"},
            {"id": 3, "date": "2025-01-20", "country": "United States", "name": "MLK Day", "exchange_name": "NYSE", "rest_note": ""},
            null,
            {"id": 4, "date": "2025-01-10", "country": "Canada", "name": "After the end", "exchange_name": "", "rest_note": ""}]})";
    script("holiday", peers::ScriptedAnswer::None, 1, reply);
    net->requestHoliday(2025, 1, 9);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    // A holiday arrival carries zeros for the date, and its key is the first date in the list, not
    // the day asked for.
    EXPECT_EQ(delegate.heard.back(), (Heard{false, 0, 0, 0, "2025-01-01", 2}));
    const std::vector<CalendarHolidayItem*>& all = calendar->getAllHolidays();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0]->heading, "Japan:New Year");
    // The note is the exchange name and the rest note joined as they are; the space comes from the
    // rest note.
    EXPECT_EQ(all[0]->note, "TSE closed");
    EXPECT_FALSE(all[0]->repeatsDate);
    // The mark goes to the second holiday of 2025-01-01, while the first stays unmarked.
    EXPECT_TRUE(all[1]->repeatsDate);
    EXPECT_EQ(all[2]->date, "2025-01-10");
    EXPECT_TRUE(all[2]->isPlaceholder);
    EXPECT_TRUE(all[2]->isToday);
    EXPECT_EQ(all[3]->heading, "United States:MLK Day");
    EXPECT_FALSE(all[3]->isToday);

    // A day that no list holds is asked again, and the same reply adds
    // nothing twice.
    script("holiday", peers::ScriptedAnswer::None, 1, reply);
    net->requestHoliday(2025, 1, 8);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 2; }));
    EXPECT_EQ(calendar->getAllHolidays().size(), 4u);
    // A stored day is not asked for again.
    net->requestHoliday(2025, 1, 20);
    net->requestHoliday(2025, 1, 10);
    // Two starts and two arrivals from the earlier requests. The 20th is held as a holiday and the
    // 10th as the placeholder, so neither of the last two calls sends anything.
    EXPECT_EQ(delegate.heard.size(), 4u);
    EXPECT_EQ(sent("holiday"), 2u);
}

// No holidays at all: today's placeholder, and the delegate hears today. The
// walk stops at the first element that is no object, so a reply opening
// with one holds none.
TEST_F(CalendarNetTest, AnEmptyHolidayReplyStoresTodaysPlaceholder)
{
    // In the second row the holiday of today stands behind the 5 and is not reached, so the result
    // matches that of an empty body.
    const struct {
        peers::ScriptedAnswer::Fault fault;
        const char* body;
    } cases[] = {{peers::ScriptedAnswer::EmptyBody, ""},
                 {peers::ScriptedAnswer::None, R"({"data": [5, {"date": "2025-01-10", "name": "New Year"}]})"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.body);
        // Without this, the placeholder stored by the first row would count as a stored day, and
        // the second request would not go out.
        calendar->clearDays();
        delegate.heard.clear();
        script("holiday", entry.fault, 1, entry.body);
        net->requestHoliday(2025, 1, 10);
        ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
        EXPECT_EQ(delegate.heard.back(), (Heard{false, 0, 0, 0, "2025-01-10", 2}));
        const auto today = calendar->getHolidaysOfDay("2025-01-10");
        ASSERT_EQ(today.first.size(), 1u);
        EXPECT_TRUE(today.first[0].isPlaceholder);
    }
}

// The peer's own holidays around a day, with a repeated date among them.
TEST_F(CalendarNetTest, ThePeersHolidaysAroundADay)
{
    net->requestHoliday(2025, 1, 10);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    const std::vector<CalendarHolidayItem*>& all = calendar->getAllHolidays();
    ASSERT_GE(all.size(), 4u);
    int repeats = 0;
    for (size_t i = 1; i < all.size(); ++i) {
        // The dates are texts of the form year-month-day with leading zeros, so comparing them as
        // texts gives their order in time.
        EXPECT_LE(all[i - 1]->date, all[i]->date);
        repeats += all[i]->repeatsDate ? 1 : 0;
    }
    EXPECT_GE(repeats, 1);
}

// A slow answer for an old day arrives after the new day's: it is dropped.
TEST_F(CalendarNetTest, ASlowAnswerForAnOldDayIsDropped)
{
    m_peer.calendar().setDelay(std::chrono::milliseconds(300));
    net->requestEvent(2025, 1, 6);
    // The delay may be lifted only after the peer has taken the first request; lifted sooner, the
    // old day could be answered without it and would no longer be the late one.
    ASSERT_TRUE(runFramesUntil([&] { return sent("event") == 1; }));
    m_peer.calendar().setDelay(std::chrono::milliseconds(0));
    net->requestEvent(2025, 1, 7);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 1; }));
    // The arrival of the 7th comes first; this then waits for the slow reply, so that the checks
    // below run after it has been turned away.
    ASSERT_TRUE(logged("not same day rili event:2025-01-07->2025-01-06"));
    EXPECT_TRUE(calendar->getEventsOfDay("2025-01-07").second);
    EXPECT_FALSE(calendar->getEventsOfDay("2025-01-06").second);
}

// Without the application id the peer refuses.
TEST_F(CalendarNetTest, ThePeerRefusesAnotherApplicationId)
{
    // Loads the same two entries as pointAtPeer, with the right address but another application
    // id, so the refusal can come only from the id.
    CCmdPacket config;
    config.initEmpty();
    config.writeUInt16(2);
    config.writeString16(CalendarNet::kUrlKey);
    config.writeString16(m_peer.webAddress(""));
    config.writeString16(CalendarNet::kAppIdKey);
    config.writeString16("someone-else");
    config.seek(0);
    ASSERT_TRUE(ConfigDataBase::loadConfig(config));
    net->requestData(2025, 1, 5, false, false);
    // A refusal ends in the same log line as a reply that is not valid JSON.
    ASSERT_TRUE(logged("onRiliDataCallback RequestToJson Err"));
    EXPECT_FALSE(calendar->copyDataOfDay("2025-01-05").second);
}

// Replies of the wrong shape: elements that are no object are no records,
// wherever they stand, and a reply without a record is an empty one. None
// of them may end the program.
TEST_F(CalendarNetTest, MalformedRepliesKeepOnlyTheirRecords)
{
    // Here a bad element is skipped and the walk goes on, as the first row shows: the 1 is passed
    // over and the record behind it kept. A status given as text does not make the reply a
    // failure, and a field of the wrong type does not cost the record.
    const struct {
        const char* kind;
        std::string body;
        size_t records;
    } cases[] = {
        {"data", R"({"data": [1, {"pub_time": "2025-03-01 10:00:00", "actual": "1.5"}]})", 1},
        {"data", R"({"data": [null, "x", [], 2.5, true]})", 0},
        {"data", R"({"status": "500", "data": [[{"pub_time": "2025-03-03 10:00:00"}]]})", 0},
        {"data", R"({"data": [{"pub_time": "2025-03-04 10:00:00", "star": "3", "actual": 7}, 3]})", 1},
        {"event", R"({"data": ["e", {"event_time": "2025-03-05 09:00:00", "id": 4}]})", 1},
        {"event", R"({"data": [[], {"event_time": "2025-03-06 08:00:00", "star": [1]}]})", 1},
        {"event", R"({"data": [0]})", 0},
    };
    int day = 1;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.body);
        script(entry.kind, peers::ScriptedAnswer::None, 1, entry.body);
        const size_t before = delegate.arrivals();
        const bool data = std::string(entry.kind) == "data";
        if (data)
            net->requestData(2025, 3, day, true, false);
        else
            net->requestEvent(2025, 3, day);
        // An arrival is due even for the rows without a record, since their day was not known
        // before and is now marked empty.
        ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == before + 1; }));
        const std::string dayKey = formatDate(2025, 3, day);
        EXPECT_EQ(delegate.heard.back().dayKey, dayKey);
        const size_t stored = data ? calendar->copyDataOfDay(dayKey).first.size()
                                   : calendar->getEventsOfDay(dayKey).first.size();
        EXPECT_EQ(stored, entry.records);
        ++day;
    }
}

// The service answers in the language asked for and names the area in
// English (the filter and the flags key by it); the titles read in one
// language, the area's name included.
TEST_F(CalendarNetTest, ADayReadsInTheInterfaceLanguage)
{
    ScaleAndLanguageRestore restore;
    CountryFlagTable::getInstance()->reload();
    const struct {
        int language;
        const char* header;
        const char* title;
        const char* content;
        const char* time;
        const char* heading;
    } cases[] = {
        {LanguageDataBase::kChinese, "Accept-Language: zh-CN", "美国12月非农就业人口",
         "日本央行行长就物价与就业前景发表讲话(1)", "待定", "银行假日"},
        {LanguageDataBase::kEnglish, "Accept-Language: en", "United States Dec Nonfarm Payrolls",
         "Japan central bank governor speaks on the outlook for prices and jobs (1)", "Tentative", "Bank Holiday"},
    };
    for (const auto& entry : cases) {
        LanguageDataBase::setCurLanguage(entry.language);
        // The placeholder or holidays held from the first language would keep requestHoliday from
        // asking again, and the third arrival would not come.
        calendar->clearDays();
        delegate.heard.clear();
        EXPECT_EQ(CalendarNet::requestHeaders().back(), entry.header);
        net->requestData(2025, 1, 10, true, false);
        net->requestEvent(2025, 1, 10);
        net->requestHoliday(2025, 1, 10);
        ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 3; })) << entry.header;
        const std::vector<CalendarDataItem> data = calendar->copyDataOfDay("2025-01-10").first;
        ASSERT_FALSE(data.empty());
        EXPECT_EQ(data[0].title, entry.title);
        // The area keeps its English name in both languages, because filters and flags look it up
        // by that name.
        EXPECT_EQ(data[0].area, "United States");
        const std::vector<CalendarEventItem> events = calendar->getEventsOfDay("2025-01-10").first;
        ASSERT_GT(events.size(), 2u);
        EXPECT_EQ(events[0].content, entry.content);
        EXPECT_EQ(events[2].timeText, entry.time);
        EXPECT_EQ(events[0].area, "Japan");
        const std::vector<CalendarHolidayItem*>& holidays = calendar->getAllHolidays();
        bool found = false;
        for (const CalendarHolidayItem* holiday : holidays) {
            // An entry without an area, such as today's placeholder, has no heading to compare.
            if (holiday->area.empty())
                continue;
            found = true;
            const std::string area = CountryFlagTable::getInstance()->areaName(holiday->area);
            EXPECT_EQ(holiday->heading, area + ":" + entry.heading);
        }
        // Guards against a list without a single real holiday, where the loop above would pass
        // without checking anything.
        EXPECT_TRUE(found);
    }
}

// The area's own name in each language; a name the table does not know
// stays as it came.
TEST(CalendarNetRecords, AnAreaIsNamedInTheInterfaceLanguage)
{
    ScaleAndLanguageRestore restore;
    CountryFlagTable::getInstance()->reload();
    const struct {
        const char* name;
        int language;
        const char* shown;
    } cases[] = {{"United States", LanguageDataBase::kChinese, "美国"},
                 {"United States", LanguageDataBase::kEnglish, "United States"},
                 {"Euro Zone", LanguageDataBase::kChinese, "欧元区"},
                 {"Atlantis", LanguageDataBase::kChinese, "Atlantis"},
                 {"", LanguageDataBase::kChinese, ""}};
    // The English name is the key in both languages: Chinese shows the table's own name for it,
    // and a name not in the table or an empty one comes back unchanged.
    for (const auto& entry : cases) {
        LanguageDataBase::setCurLanguage(entry.language);
        EXPECT_EQ(CountryFlagTable::getInstance()->areaName(entry.name), entry.shown) << entry.name;
    }
}

// The rows' texts are the service's: a new interface language asks for the
// selected day's releases, events and holidays again, once; the holidays
// held take the new texts in their places; the same language asks nothing.
TEST_F(CalendarNetTest, ANewLanguageAsksTheSelectedDayAgain)
{
    ScaleAndLanguageRestore restore;
    CountryFlagTable::getInstance()->reload();
    LanguageDataBase::setCurLanguage(LanguageDataBase::kEnglish);
    // A copy of the selected day, which SetUp made today, 2025-01-10.
    const CalendarDate day = calendar->selectedDate;
    net->requestData(day.year, day.month, day.day, true, false);
    net->requestEvent(day.year, day.month, day.day);
    net->requestHoliday(day.year, day.month, day.day);
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 3; }));
    const size_t holidays = calendar->getAllHolidays().size();
    // The language has not changed since the requests above, so this call must send nothing.
    net->followLanguage();
    EXPECT_EQ(sent("data"), 1u) << "asked in this language already";

    LanguageDataBase::setCurLanguage(LanguageDataBase::kChinese);
    net->followLanguage();
    // Three arrivals came before, and the new language brings one more for each kind, which makes
    // six.
    ASSERT_TRUE(runFramesUntil([&] { return delegate.arrivals() == 6; }));
    EXPECT_EQ(sent("data"), 2u);
    EXPECT_EQ(sent("event"), 2u);
    // The day is already stored, which stops a plain requestHoliday; the change of language asks
    // again all the same.
    EXPECT_EQ(sent("holiday"), 2u);
    EXPECT_EQ(calendar->copyDataOfDay(day.text).first.at(0).title, "美国12月非农就业人口");
    EXPECT_EQ(calendar->getEventsOfDay(day.text).first.at(0).content, "日本央行行长就物价与就业前景发表讲话(1)");
    const std::vector<CalendarHolidayItem*>& held = calendar->getAllHolidays();
    // The new texts replace those of the holidays already held, so the length of the list stays as
    // it was.
    EXPECT_EQ(held.size(), holidays) << "none added twice";
    // Today's placeholder has no name from the service, so it is let through; the other headings
    // must end up with the Chinese name after the colon.
    for (const CalendarHolidayItem* holiday : held)
        EXPECT_TRUE(holiday->isPlaceholder || holiday->heading.find(":银行假日") != std::string::npos)
            << holiday->heading;
    // The previous call took note of the new language, so a second one finds no change.
    net->followLanguage();
    EXPECT_EQ(sent("data"), 2u);
}

/*
 * Asks a web service for one day's data releases, events or holidays and turns each JSON reply
 * into records in the calendar store. A request notes its day as the latest of its kind, and the
 * reply carries that day back as its tag, so a reply that was overtaken by a newer request is
 * dropped. The three reply handlers share one chain of checks, then convert the elements, write
 * the store, and only then tell the delegate, which can read the finished records. The last asked
 * day of each kind and the last asked language are the state that links requests, replies and the
 * repeat after a language change.
 */
#include "Classes/UIModule/Calendar/CalendarNet.h"

#include "Classes/Common/DateTimeText.h"
#include "Classes/Common/JsonParse.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/Calendar/CountryFlagTable.h"
#include "engine/network/HttpRequest.h"
#include "engine/network/HttpResponse.h"

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

bool isText(const rapidjson::Value& element, const char* name)
{
    // FindMember may only be used on an object, so any other value is turned away first. A member
    // that is null or a number also answers false, which lets a caller tell a missing text from an
    // empty one.
    if (!element.IsObject())
        return false;
    auto member = element.FindMember(name);
    return member != element.MemberEnd() && member->value.IsString();
}

// The first record of a reply's array: its first object, or null. A reply
// names its day by its first record's time; elements that are no object
// are no records.
const rapidjson::Value* firstRecord(const rapidjson::Value& array)
{
    for (const rapidjson::Value& element : array.GetArray())
        if (element.IsObject())
            return &element;
    return nullptr;
}

// From the first blank to the end, the blank included; "" without a blank.
std::string fromFirstBlank(const std::string& text)
{
    // The blank stays in the result: "2024-05-01 20:30:00" gives " 20:30:00".
    const size_t blank = text.find(' ');
    return blank == std::string::npos ? std::string() : text.substr(blank);
}

// Without a blank, find gives npos and substr returns the whole text, so a plain date passes
// through unchanged and applying this twice does no harm.
std::string beforeFirstBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

// Four decimals, halves up.
double fourDecimals(const std::string& text) { return std::floor(std::atof(text.c_str()) * 10000 + 0.5) / 10000; }

// The numbers of a day key; false when it is none.
bool dayOfKey(const std::string& dayKey, int& year, int& month, int& day)
{
    // All three numbers must be read for the key to count; "2024-05-01" gives 2024, 5 and 1, the
    // leading zeros being read as decimal. What follows the third number is not examined.
    return std::sscanf(dayKey.c_str(), "%d-%d-%d", &year, &month, &day) == 3;
}

// Both tables are indexed by Kind, so their order must follow the enum's values 0, 1 and 2.
const char* const kKindNames[] = {"data", "event", "holiday"};
const char* const kUsagePrefixes[] = {"request_data=", "request_event=", "request_holiday="};

}  // namespace

CalendarNet* CalendarNet::getInstance()
{
    static CalendarNet instance;
    return &instance;
}

int64_t CalendarNet::parsePubTime(const std::string& text)
{
    return int64_t(ParseDateTime(text)) - kChinaTimeOffset;
}

// ---- requests

bool CalendarNet::requestData(int year, int month, int day, bool force, bool notify)
{
    const std::string dayKey = formatDate(year, month, day);
    // Consulted also when forced, so that a forced request counts.
    const bool allowed = CalendarData::getInstance()->allowDataRequest(dayKey);
    // A request held back leaves m_lastDay alone, so the reply to the request sent before it is
    // still accepted.
    if (!allowed && !force)
        return false;
    // Set before sending, because replyArray accepts only a reply whose tag equals this key.
    m_lastDay[kData] = dayKey;
    sendRequest(year, month, day, kDataPath, dayKey, &CalendarNet::onRiliDataCallback);
    // notify silences only the start notice; the delegate still hears of the arrival through
    // tellArrived.
    if (m_delegate != nullptr && notify)
        m_delegate->onRiliRequestStarted(year, month, day, dayKey, kData);
    SessionMgr::getInstance()->addCalendarEvent(kUsagePrefixes[kData] + dayKey);
    return true;
}

bool CalendarNet::requestEvent(int year, int month, int day)
{
    const std::string dayKey = formatDate(year, month, day);
    // True here means only that the caller need not react: nothing was sent, and neither the
    // delegate nor the session hears of it.
    if (!CalendarData::getInstance()->allowEventRequest(dayKey))
        return true;
    m_lastDay[kEvent] = dayKey;
    sendRequest(year, month, day, kEventPath, dayKey, &CalendarNet::onRiliEventCallback);
    if (m_delegate != nullptr)
        m_delegate->onRiliRequestStarted(year, month, day, dayKey, kEvent);
    SessionMgr::getInstance()->addCalendarEvent(kUsagePrefixes[kEvent] + dayKey);
    return true;
}

bool CalendarNet::requestHoliday(int year, int month, int day)
{
    const std::string dayKey = formatDate(year, month, day);
    // The second half of the pair tells whether the store holds the day; such a day is not asked
    // for again, whatever its holidays are.
    if (CalendarData::getInstance()->getHolidaysOfDay(dayKey).second)
        return true;
    m_lastDay[kHoliday] = dayKey;
    sendRequest(year, month, day, kHolidayPath, dayKey, &CalendarNet::onHolidayRiliCallback);
    if (m_delegate != nullptr)
        m_delegate->onRiliRequestStarted(year, month, day, dayKey, kHoliday);
    SessionMgr::getInstance()->addCalendarEvent(kUsagePrefixes[kHoliday] + dayKey);
    return true;
}

void CalendarNet::followLanguage()
{
    // sendRequest records the current language, and the forced data request below always reaches
    // it, so a second call in the same language returns here.
    if (m_askedLanguage == -1 || m_askedLanguage == LanguageDataBase::getCurLanguage())
        return;
    CalendarData* store = CalendarData::getInstance();
    // A copy, not a reference: requestEvent calls the delegate in between, and all three requests
    // must name the same day even if the selection changes meanwhile.
    const CalendarDate day = store->selectedDate;
    requestData(day.year, day.month, day.day, true, false);
    // requestEvent has no force flag, so the day's throttle is lifted first; otherwise the repeat
    // could be held back.
    store->clearEventThrottle(day.text);
    requestEvent(day.year, day.month, day.day);
    // The store holds the day's holidays already: asked past that check.
    m_lastDay[kHoliday] = day.text;
    // Going round requestHoliday also skips its start notice and its usage entry, and it is why
    // m_lastDay had to be set by hand above.
    sendRequest(day.year, day.month, day.day, kHolidayPath, day.text, &CalendarNet::onHolidayRiliCallback);
}

std::vector<std::string> CalendarNet::requestHeaders()
{
    // The service writes its texts (periods, indicators, events, holidays)
    // in the language asked for, so that a row reads in one language.
    const bool english = LanguageDataBase::getCurLanguage() == LanguageDataBase::kEnglish;
    // Every interface language other than English asks for the Chinese texts.
    return {"Content-Type: application/json; charset=utf-8", "x-version: 1.0.0",
            "x-app-id: " + ConfigDataBase::getString(kAppIdKey, kDefaultAppId),
            std::string("Accept-Language: ") + (english ? "en" : "zh-CN")};
}

bool CalendarNet::sendRequest(int year, int month, int day, const std::string& path, const std::string& dayKey,
                              Handler handler)
{
    char date[32];
    // The service gets the date padded from the numbers, so 2024, 5, 1 becomes "2024-05-01"; the
    // day key is not used in the address and serves only to match the reply.
    std::snprintf(date, sizeof(date), "%d-%02d-%02d", year, month, day);
    const std::string address =
        ConfigDataBase::getString(kUrlKey, kDefaultUrl) + path + "?date=" + date + "&category=cj";
    // Noted for requests of every kind, since followLanguage compares against the latest one.
    m_askedLanguage = LanguageDataBase::getCurLanguage();
    // The callback holds a bare this, which stays valid because the instance is a function-local
    // static that outlives ordinary requests.
    NetClient::sendGetWithHeaders(
        address, dayKey,
        [this, handler](HttpClient* client, HttpResponse* response) { (this->*handler)(client, response); },
        requestHeaders());
    return true;
}

// ---- replies

const rapidjson::Value* CalendarNet::replyArray(HttpResponse* response, Kind kind, const char* handler,
                                                rapidjson::Document& json)
{
    // The array returned lies inside json, so the caller must keep its document alive while it
    // reads the records. On null the handlers return at once: nothing is stored, no throttle is
    // cleared and the delegate is not told.
    if (response == nullptr || response->getHttpRequest() == nullptr)
        return nullptr;
    const std::string& tag = response->getHttpRequest()->getTag();
    // If day A is asked for and then day B, m_lastDay holds B, and a late reply tagged A ends here
    // before its JSON is parsed.
    if (tag != m_lastDay[kind]) {
        APPLOG(applog::LOG_LEVEL_WARN, "not same day rili %s:%s->%s", kKindNames[kind], m_lastDay[kind].c_str(),
               tag.c_str());
        return nullptr;
    }
    if (!NetClient::RequestToJson(response, json)) {
        APPLOG(applog::LOG_LEVEL_INFO, "%s RequestToJson Err", handler);
        return nullptr;
    }
    if (!json.IsObject())
        return nullptr;
    auto status = json.FindMember("status");
    // Only a numeric status other than 200 rejects the reply; one without a status goes on to the
    // check of "data".
    if (status != json.MemberEnd() && status->value.IsNumber() && status->value.GetDouble() != 200) {
        APPLOG(applog::LOG_LEVEL_INFO, "err of status code %d", jsonInt(json, "status"));
        return nullptr;
    }
    auto data = json.FindMember("data");
    if (data == json.MemberEnd() || !data->value.IsArray())
        return nullptr;
    return &data->value;
}

void CalendarNet::tellArrived(int year, int month, int day, const std::string& dayKey, Kind kind)
{
    if (m_delegate != nullptr)
        m_delegate->onRiliDataArrived(year, month, day, dayKey, kind);
}

// The reply's tag is its request's day: an empty reply marks that day, not
// whichever day the page shows by now.
void CalendarNet::storeEmptyDay(const std::string& dayKey, Kind kind)
{
    CalendarData* calendar = CalendarData::getInstance();
    bool known = false;
    if (kind == kData) {
        // Records already held outlive an empty reply: the empty list is written only for a day
        // the store does not know yet.
        known = calendar->copyDataOfDay(dayKey).second;
        if (!known) {
            std::vector<CalendarDataItem> none;
            calendar->setDataOfDay(dayKey, none);
        }
        calendar->clearDataThrottle(dayKey);
    } else {
        // This branch serves events alone; the holiday handler deals with an empty array itself
        // and does not come here.
        known = calendar->getEventsOfDay(dayKey).second;
        if (!known) {
            std::vector<CalendarEventItem> none;
            calendar->setEventsOfDay(dayKey, none);
        }
        calendar->clearEventThrottle(dayKey);
    }
    APPLOG(applog::LOG_LEVEL_INFO, "rili %s of %s: none", kKindNames[kind], dayKey.c_str());
    int year = 0, month = 0, day = 0;
    // The delegate hears only of a day that was newly stored and whose key yields three numbers;
    // for a known day nothing has changed.
    if (!known && dayOfKey(dayKey, year, month, day))
        tellArrived(year, month, day, dayKey, kind);
}

void CalendarNet::onRiliDataCallback(HttpClient* /*client*/, HttpResponse* response)
{
    rapidjson::Document json;
    const rapidjson::Value* data = replyArray(response, kData, "onRiliDataCallback", json);
    if (data == nullptr)
        return;
    const rapidjson::Value* first = firstRecord(*data);
    // An array without any object names no day of its own, so the request's tag supplies it.
    if (first == nullptr) {
        storeEmptyDay(response->getHttpRequest()->getTag(), kData);
        return;
    }
    CalendarData* calendar = CalendarData::getInstance();
    std::string pubTime = jsonText(*first, "pub_time");
    calendar->clearDataThrottle(beforeFirstBlank(pubTime));

    std::vector<CalendarDataItem> items;
    items.reserve(data->Size());
    // The index counts skipped elements too, so position is the place in the reply: an object, a
    // number and an object give positions 0 and 2.
    for (rapidjson::SizeType i = 0; i < data->Size(); ++i) {
        if (!(*data)[i].IsObject())
            continue;
        items.push_back(dataItemFrom((*data)[i], int(i)));
        // Only releases with an actual value are passed on as data news; the others stay calendar
        // records.
        if (items.back().hasActual)
            StockData::getInstance()->addDataNewsFromCalendar(int64_t(items.back().iPubTime), items.back());
    }
    // Called after the loop, so that every published release of this reply has been handed over
    // first. The test is needed because calling an empty std::function throws.
    if (m_releaseMarker)
        m_releaseMarker();

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    CalendarData::parseDateTime(pubTime, year, month, day, hour, minute, second);
    // The day is taken from the first record, not from the tag, and the whole reply is filed under
    // it, including records with another date.
    const std::string dayKey = beforeFirstBlank(pubTime);
    APPLOG(applog::LOG_LEVEL_INFO, "rili data of %s: %zu releases", dayKey.c_str(), items.size());
    // The store is filled before the delegate and the windows are told, as both notices send their
    // listeners to the store.
    calendar->setDataOfDay(dayKey, items);
    tellArrived(year, month, day, dayKey, kData);
    postCustomEventToAllViews(kReleasesStoredEvent);
}

void CalendarNet::onRiliEventCallback(HttpClient* /*client*/, HttpResponse* response)
{
    rapidjson::Document json;
    const rapidjson::Value* data = replyArray(response, kEvent, "onRiliEventCallback", json);
    if (data == nullptr)
        return;
    const rapidjson::Value* first = firstRecord(*data);
    if (first == nullptr) {
        storeEmptyDay(response->getHttpRequest()->getTag(), kEvent);
        return;
    }
    CalendarData* calendar = CalendarData::getInstance();
    calendar->clearEventThrottle(beforeFirstBlank(jsonText(*first, "pub_time")));

    std::vector<CalendarEventItem> items;
    items.reserve(data->Size());
    for (const rapidjson::Value& element : data->GetArray()) {
        if (element.IsObject())
            items.push_back(eventItemFrom(element));
    }
    // Events are filed under the day of the first record's event_time. The time is cut off, so
    // parseDateTime gets a bare date and only year, month and day are used afterwards.
    std::string eventDay = beforeFirstBlank(jsonText(*first, "event_time"));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    CalendarData::parseDateTime(eventDay, year, month, day, hour, minute, second);
    const std::string dayKey = beforeFirstBlank(eventDay);
    APPLOG(applog::LOG_LEVEL_INFO, "rili event of %s: %zu events", dayKey.c_str(), items.size());
    calendar->setEventsOfDay(dayKey, items);
    tellArrived(year, month, day, dayKey, kEvent);
}

// Unlike the other two handlers, this one merges holiday by holiday instead of setting a whole
// day, since one reply covers many dates. An empty array is not a special case: today's
// placeholder may still be added, and the delegate is told with today's key.
void CalendarNet::onHolidayRiliCallback(HttpClient* /*client*/, HttpResponse* response)
{
    rapidjson::Document json;
    const rapidjson::Value* data = replyArray(response, kHoliday, "onHolidayRiliCallback", json);
    if (data == nullptr)
        return;
    CalendarData* calendar = CalendarData::getInstance();
    const CalendarDate& today = calendar->today;
    const std::string todayKey = formatDate(today.year, today.month, today.day);

    // The walks stop at the first element that is no object.
    bool todayListed = false;
    // This walk must finish before anything is added, because whether today needs a placeholder
    // depends on the whole list.
    for (const rapidjson::Value& element : data->GetArray()) {
        if (!element.IsObject())
            break;
        if (jsonText(element, "date") == todayKey) {
            todayListed = true;
            break;
        }
    }
    // A day asked for again gets the same holidays: what the store holds
    // already is not added twice.
    if (!todayListed && !calendar->getHolidaysOfDay(todayKey).second) {
        CalendarHolidayItem placeholder;
        placeholder.date = todayKey;
        placeholder.isToday = true;
        placeholder.isPlaceholder = true;
        calendar->addHoliday(todayKey, placeholder);
    }
    std::string previousDate;
    std::string firstDate = todayKey;
    for (const rapidjson::Value& element : data->GetArray()) {
        if (!element.IsObject())
            break;
        CalendarHolidayItem item = holidayItemFrom(element, todayKey);
        // Comparing addresses recognises the first element of the array; its date is the key the
        // delegate receives.
        if (&element == &(*data)[0])
            firstDate = item.date;
        // Only neighbours are compared: dates A, A, B give false, true, false, so the second A can
        // share the first one's date heading. Equal dates that are apart in the reply are not
        // joined.
        item.repeatsDate = item.date == previousDate;
        if (!item.repeatsDate)
            previousDate = item.date;
        // A holiday held already takes the reply's texts (a day asked again
        // in another language); a new one is added.
        if (!calendar->replaceHoliday(item.date, item))
            calendar->addHoliday(item.date, item);
    }
    APPLOG(applog::LOG_LEVEL_INFO, "rili holiday from %s: %u holidays", firstDate.c_str(), data->Size());
    // The numbers are 0 because the reply spans several dates; for holidays the delegate has to go
    // by the key and the kind.
    tellArrived(0, 0, 0, firstDate, kHoliday);
}

// ---- records

int CalendarNet::compareValues(const std::string& actual, const std::string& consensus, const std::string& previous,
                               int affect)
{
    if (actual.empty())
        return 0;
    // Both sides are rounded the same way, so "0.3" and "0.30" compare equal, and 1.23456 counts
    // as 1.2346. A text that atof cannot read counts as 0.
    const double value = fourDecimals(actual);
    const double reference = !consensus.empty()  ? fourDecimals(consensus)
                             : !previous.empty() ? fourDecimals(previous)
                                                 : value;
    // With actual "2.5", consensus "2.3" and previous "2.0" the reference is 2.3 and the result 1.
    // With neither reference the value meets itself and gives 3.
    int result = value > reference ? 1 : value < reference ? 2 : 3;
    // 3 - result swaps 1 and 2. Equal must stay out of it, because 3 - 3 would give 0, the answer
    // for an empty actual.
    if (affect == 1 && result != 3)
        result = 3 - result;
    return result;
}

CalendarDataItem CalendarNet::dataItemFrom(const rapidjson::Value& element, int index)
{
    CalendarDataItem item;
    item.indicatorId = jsonInt(element, "indicator_id");
    item.dataId = jsonInt(element, "data_id");
    item.affect = jsonInt(element, "affect");
    item.position = index;
    // Looked up by the data id, so dataId has to be filled before this line.
    item.remindTime = FavoritesData::getInstance()->getCalenderWarringTime(item.dataId);
    item.star = jsonInt(element, "star");
    // The flag keeps apart what the text alone cannot: a member that is absent or null, and one
    // that is an empty string.
    item.hasPrevious = isText(element, "previous");
    item.previous = jsonText(element, "previous");
    item.hasConsensus = isText(element, "consensus");
    item.consensus = jsonText(element, "consensus");
    item.actual = jsonText(element, "actual");
    item.hasActual = !item.actual.empty();
    item.result = compareValues(item.actual, item.consensus, item.previous, item.affect);
    item.unit = jsonText(element, "unit");
    item.area = item.areaFilter = jsonText(element, "country");
    // The service names the area in English (the filter and the flags key
    // by it); the title shows it in the language of the rest of the title.
    // Chinese runs the three together; other languages read words apart.
    const std::string gap = LanguageDataBase::getCurLanguage() == LanguageDataBase::kChinese ? "" : " ";
    item.title = CountryFlagTable::getInstance()->areaName(item.area);
    for (const char* part : {"time_period", "indicator_name"}) {
        const std::string text = jsonText(element, part);
        // The gap goes in only once the title has text, so an empty area name or period leaves no
        // leading or double blank. "Germany", "May" and "CPI" read "Germany May CPI".
        if (!text.empty())
            item.title += (item.title.empty() ? "" : gap) + text;
    }
    // A percent sign is left out of the title; any other unit follows in brackets, as in "Germany
    // May CPI(bps)".
    if (!item.unit.empty() && item.unit != "%")
        item.title += "(" + item.unit + ")";
    item.pubTimeText = jsonText(element, "pub_time");
    item.timeText = jsonText(element, "time_show");
    // The fallback is the clock part of pub_time with its leading blank.
    if (item.timeText.empty())
        item.timeText = fromFirstBlank(item.pubTimeText);
    item.iPubTime = jsonInt(element, "pub_time_unix");
    return item;
}

CalendarEventItem CalendarNet::eventItemFrom(const rapidjson::Value& element)
{
    CalendarEventItem item;
    item.id = jsonInt(element, "id");
    item.timeText = jsonText(element, "time_status");
    // A status text replaces the clock time, and then eventTime keeps the record's default. Only
    // without a status are the shown time and the instant both derived from event_time.
    if (item.timeText.empty()) {
        const std::string eventTime = jsonText(element, "event_time");
        item.timeText = fromFirstBlank(eventTime);
        item.eventTime = int(parsePubTime(eventTime));
    }
    item.area = item.areaFilter = jsonText(element, "country");
    item.region = jsonText(element, "region");
    item.star = jsonInt(element, "star");
    item.content = jsonText(element, "event_content");
    item.flagUrl = jsonText(element, "flag_url");
    item.remindTime = FavoritesData::getInstance()->getCalenderWarringTime(item.id);
    return item;
}

// repeatsDate is not decided here, as it depends on the previous element; the reply handler sets
// it.
CalendarHolidayItem CalendarNet::holidayItemFrom(const rapidjson::Value& element, const std::string& todayKey)
{
    CalendarHolidayItem item;
    item.id = jsonInt(element, "id");
    item.date = jsonText(element, "date");
    item.area = item.areaFilter = jsonText(element, "country");
    item.heading = CountryFlagTable::getInstance()->areaName(item.area) + ":" + jsonText(element, "name");
    item.exchange = jsonText(element, "exchange_name");
    item.note = item.exchange + jsonText(element, "rest_note");
    // A comparison of texts, so the service's date must be written exactly as formatDate writes
    // todayKey to count as today.
    item.isToday = item.date == todayKey;
    return item;
}

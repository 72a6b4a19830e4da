#pragma once

#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/NetModule/NetClient.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// What the calendar page hears of the calendar client. kind: 0 economic
// data, 1 financial events, 2 holidays.
class CalendarNetDelegate {
public:
    virtual ~CalendarNetDelegate() = default;
    // The records of one kind for the day are in the calendar store.
    virtual void onRiliDataArrived(int year, int month, int day, const std::string& dayKey, int kind) = 0;
    // A request of one kind for the day went out.
    virtual void onRiliRequestStarted(int year, int month, int day, const std::string& dayKey, int kind) = 0;
};

// The one client of the economic-calendar web service: for a day it asks
// over HTTPS for the data releases, the financial events and the exchange
// holidays around it, within the store's per-day throttle. Only the reply to
// the latest request of each kind is used; its JSON becomes the store's
// records, kept per day, and the delegate (the calendar page) hears of each
// request and each stored day. Published releases go to the symbol store's
// data news, and the chart panes are told to mark them. One instance for the
// process, made on first use; main thread only.
class CalendarNet {
public:
    using HttpClient = NetClient::HttpClient;
    using HttpResponse = NetClient::HttpResponse;
    using Handler = void (CalendarNet::*)(HttpClient*, HttpResponse*);

    // The service's address and the id it knows this client by (the news
    // flash's history knows it by the same), with their built-in values.
    static constexpr const char* kUrlKey = "calendarUrl";
    static constexpr const char* kDefaultUrl = "https://calendar.quorvan.example";
    static constexpr const char* kAppIdKey = "flashAppId";
    static constexpr const char* kDefaultAppId = "Vn5KqT2wLx8MhZcR";
    static constexpr const char* kDataPath = "/get/data";
    static constexpr const char* kEventPath = "/get/event";
    static constexpr const char* kHolidayPath = "/get/holiday";

    enum Kind { kData = 0, kEvent = 1, kHoliday = 2 };

    // Posted to every window once a reply's releases are in the store, in
    // the language they were asked in: whoever shows a release outside the
    // calendar (the news flash) titles it from the store again. Not
    // "calendar_data_update": a page on another tab still points into the
    // day's records the reply replaced until it shows its data again.
    static constexpr const char* kReleasesStoredEvent = "calendar_releases_stored";

    static CalendarNet* getInstance();

    // Not owned; null: nobody is told.
    void setDelegate(CalendarNetDelegate* delegate) { m_delegate = delegate; }
    CalendarNetDelegate* getDelegate() const { return m_delegate; }
    // Run after a reply of releases was stored, so that the chart panes mark
    // the published ones (registered by the program with the main scene).
    void setReleaseMarker(std::function<void()> marker) { m_releaseMarker = std::move(marker); }

    // Data and events go out within the throttle (data also when forced;
    // the throttle still counts the request); holidays only while the store
    // does not hold the day. A data request the throttle held back answers
    // false, so that the page stops waiting for it; the others answer true.
    bool requestData(int year, int month, int day, bool force, bool notify);
    bool requestEvent(int year, int month, int day);
    bool requestHoliday(int year, int month, int day);

    // The service writes its texts in the language a request asks for: after
    // a change of the interface language this asks again for the selected
    // day's releases (forced, without the page's waiting), events and
    // holidays, so that its rows read in the new language. Nothing before the first request or
    // when the last one asked in the current language already.
    void followLanguage();

    // The reply handlers of the three requests.
    void onRiliDataCallback(HttpClient* client, HttpResponse* response);
    void onRiliEventCallback(HttpClient* client, HttpResponse* response);
    void onHolidayRiliCallback(HttpClient* client, HttpResponse* response);

    // GET <calendarUrl><path>?date=<y-mm-dd>&category=cj with the JSON,
    // version and application id lines; the day key travels as the tag.
    bool sendRequest(int year, int month, int day, const std::string& path, const std::string& dayKey,
                     Handler handler);

    // The header lines of every request, in order; the last asks for the
    // interface language.
    static std::vector<std::string> requestHeaders();
    // The last day key asked for, by kind ("" before the first request).
    const std::string& lastDay(Kind kind) const { return m_lastDay[kind]; }

    // The instant of "YYYY-MM-DD HH:MM:SS" in the exchange's time (UTC+8,
    // whatever the machine's zone), in seconds since 1970. The numbers are
    // read at the positions 0, 5, 8, 11, 14 and 17, each as far as its
    // digits go; the separators are not examined, and a position past the
    // end of a short text reads 0.
    static int64_t parsePubTime(const std::string& text);

    // 1 actual above the reference (consensus, else previous, else itself),
    // 2 below, 3 equal, each value kept to four decimals; 1 and 2 swap when
    // affect is 1; 0 for an empty actual.
    static int compareValues(const std::string& actual, const std::string& consensus, const std::string& previous,
                             int affect);
    // The records of one element of a reply.
    static CalendarDataItem dataItemFrom(const rapidjson::Value& element, int index);
    static CalendarEventItem eventItemFrom(const rapidjson::Value& element);
    static CalendarHolidayItem holidayItemFrom(const rapidjson::Value& element, const std::string& todayKey);

private:
    CalendarNet() = default;

    // The checks every reply passes; the "data" array, or null.
    const rapidjson::Value* replyArray(HttpResponse* response, Kind kind, const char* handler,
                                       rapidjson::Document& json);
    // An empty reply of data or events: the request's own day holds no
    // records (stored when the day is new), and its throttle ends.
    void storeEmptyDay(const std::string& dayKey, Kind kind);
    void tellArrived(int year, int month, int day, const std::string& dayKey, Kind kind);

    std::string m_lastDay[3];
    // The interface language the last request asked in; -1 before any.
    int m_askedLanguage = -1;
    CalendarNetDelegate* m_delegate = nullptr;
    std::function<void()> m_releaseMarker;
};

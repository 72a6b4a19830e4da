#pragma once

#include "peers/market/MarketService.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace peers {

class MarketScript;

// The economic calendar's web service.
//
// GET "/get/data", "/get/event" and "/get/holiday" with "?date=YYYY-MM-DD"
// (the year may be unpadded) answer {"status": 200, "data": [...]} for any
// date, made up from the date alone: a day's releases cover every star count
// (0 to 5) and the units "%", "K", "" and "bn", their actual values present
// once their time has come on the service's clock; its events are timed or
// carry a status word instead of a time; the holidays are those of a few
// dates around it, two of them on one date. Times are the exchange's (UTC+8);
// country texts are the English area names. The other texts are Chinese
// when "Accept-Language" starts with "zh", else English; the live items of
// the news flash are one text for every client, in English. Every request must carry the
// application id in "x-app-id" (else HTTP 401) and a readable date (else
// HTTP 400). Recorded as "calendar/data", "calendar/event" and
// "calendar/holiday" with the date as body.
//
// A scripted answer for one of those names replaces the next reply:
// HttpError gives HTTP 500, Garbage a body that is no JSON, EmptyBody an
// empty "data" array, and None its message as the whole body or, without
// one, the JSON status of its result with no data.
class CalendarService : public MarketService {
public:
    static constexpr const char* kAppId = "Vn5KqT2wLx8MhZcR";

    explicit CalendarService(MarketScript& script);

    void addRoutes(httplib::Server& server) override;

    // The clock that decides which releases are out (seconds since 1970);
    // the system's until set.
    void setClock(std::function<int64_t()> clock);
    // Every reply waits this long first.
    void setDelay(std::chrono::milliseconds delay);
    // The service's clock now.
    int64_t now() const;

    // Where live items go (the news flash's push); the number of links
    // each reached.
    void setPublisher(std::function<int(const std::string& json)> publisher);
    // Publishes every release due after `from` and up to `to` (seconds since
    // 1970), in time order; the number published.
    int publishDue(int64_t from, int64_t to);
    // The live item of release `index` (0 to kReleasesPerDay - 1) of a day.
    static std::string liveReleaseJson(int year, int month, int day, int index);

    // The "data" arrays as served for a date at the instant `now`, with the
    // texts in Chinese or in English.
    static std::string dataJson(int year, int month, int day, int64_t now, bool chinese = false);
    static std::string eventJson(int year, int month, int day, bool chinese = false);
    static std::string holidayJson(int year, int month, int day, bool chinese = false);
    // The number of releases and events of every day.
    static constexpr int kReleasesPerDay = 12;
    static constexpr int kEventsPerDay = 6;

private:
    void serve(const std::string& kind, const httplib::Request& request, httplib::Response& response);

    MarketScript& m_script;
    mutable std::mutex m_mutex;
    std::function<int64_t()> m_clock;
    std::chrono::milliseconds m_delay{0};
    std::function<int(const std::string&)> m_publisher;
};

}  // namespace peers

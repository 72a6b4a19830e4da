#pragma once

#include "peers/market/MarketService.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

class GatewayPeer;

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace peers {

class MarketScript;

// The news flash: its history pages over HTTPS and its live items over the
// quote gateway.
//
// GET "/get_flash_list?max_time=YYYY-MM-DD-HH:MM:SS&channel=-8200" (the
// exchange's time, UTC+8) answers {"status": 200, "data": [...]}: the 20
// newest items of the sample up to that time and up to the service's clock,
// newest first. The sample has an item every 7 minutes, in a cycle of
// twelve: plain, bold and multi-line news, news with a picture, image news
// with and without a link (pictures on the peer's own address), releases
// (units "%" and "K", an empty consensus), items of channels 2 and 3 only,
// and an item that repeats the id of the one before it. Every request must
// carry the application id in "x-app-id" (else HTTP 401) and a readable
// time (else HTTP 400); it is recorded as "news/history" with the time as
// body. A scripted answer of "news/history" replaces the next reply:
// HttpError gives HTTP 500, Garbage a body that is no JSON, EmptyBody an
// empty "data" array, and None its message as the whole body (for example
// one without "status") or, without one, the JSON status of its result.
//
// GET "/news/pic/newsChart.png" and "/news/pic/newsPhoto.png" give the
// pictures, made by the build from res/news. GET "/news/img/<n>.png" gives a
// picture the peer draws itself (picturePng), recorded as "news/image" with
// n as body; a scripted answer of "news/image" replaces the next one:
// HttpError gives HTTP 404, Garbage the picture with its data damaged.
// "/news/detail/<id>", "/news/video/<id>" and "/news/vip/<id>" are small
// pages, the remarks' links.
//
// The news items with a picture (every twelfth, at index 12k + 6) carry it
// as "/news/img/2.png", taller than any window, and remarks of every kind: a
// link, a note with line breaks and runs of blanks, a picture note, a chart
// of XAGUSD.GOODS at period 3 (the "market" member as JSON text), a video,
// one of an unknown type and a last one for paying members ("vip_level" 1).
//
// Live items (command 1000, one JSON text) go to every open quote link,
// signed in or not (the floater's links never sign in), through pushNews;
// startFeed pushes one from the sample every period, now and then an update
// or a deletion of an earlier one.
class NewsService : public MarketService {
public:
    static constexpr const char* kAppId = "Vn5KqT2wLx8MhZcR";
    static constexpr uint16_t kNewsPush = 1000;
    static constexpr int kPageSize = 20;
    static constexpr int64_t kItemSpacing = 420;
    static constexpr int kCycle = 12;

    // A data release as the news flash carries it.
    struct Release {
        std::string country;
        std::string period;
        std::string name;
        std::string unit;
        std::string previous;
        std::string consensus;
        double actual = 0;
        int affect = 0;
        int star = 0;
    };

    NewsService(MarketScript& script, GatewayPeer& quote);
    ~NewsService() override;

    void addRoutes(httplib::Server& server) override;
    void stop() override;

    // The clock that bounds the sample (seconds since 1970); the system's
    // until set.
    void setClock(std::function<int64_t()> clock);

    // Sends the item's JSON to every open quote link; the number of links
    // it went to.
    int pushNews(const std::string& json);
    // One live item every period, until stop.
    void startFeed(std::chrono::milliseconds period);

    // The sample item of an index (its time is index x kItemSpacing), with
    // pictures and links on the host ("127.0.0.1:port").
    static std::string itemJson(int64_t index, const std::string& host);
    // The "data" array of a page up to the bound, at the instant `now`.
    static std::string pageJson(int64_t bound, int64_t now, const std::string& host);
    // The live item of step k of the feed at the instant.
    static std::string liveJson(int64_t step, int64_t now);
    // The item of a data release (type 1, channels 1 and 5; action 0
    // leaves the action out), at the exchange's time text.
    static std::string releaseJson(const std::string& id, const std::string& time, int action, const Release& release,
                                   int64_t dataId, int indicatorId);
    // "YYYY-MM-DD HH:MM:SS" of the instant on the exchange's clock.
    static std::string exchangeTime(int64_t instant);
    // The "remark" array of the sample's items with a picture.
    static std::string remarksJson(const std::string& id, const std::string& host);
    // Picture n as PNG bytes: 240 x 1440 for n = 2, 480 x 320 otherwise, in
    // bands of colour that n chooses; damaged, its compressed data is cut
    // short.
    static std::string picturePng(int number, bool damaged);
    // A PNG of the size in bands of colour that the seed chooses.
    static std::string png(uint32_t width, uint32_t height, int seed, bool damaged);
    static constexpr int kTallPicture = 2;

private:
    void serve(const httplib::Request& request, httplib::Response& response);
    int64_t now() const;

    MarketScript& m_script;
    GatewayPeer& m_quote;
    mutable std::mutex m_mutex;
    std::function<int64_t()> m_clock;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_feed;
};

}  // namespace peers

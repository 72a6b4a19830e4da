/*
 * Serves made-up market news to a client in two ways: pages of past items over HTTP, and live
 * messages pushed at a fixed period to the quote gateway's open links. Past items are computed
 * from their index alone, so a repeated request meets the same items without any stored list. Live
 * items come from a step counter kept by the feed thread, which runs until stop() wakes and joins
 * it. The same routes also serve the pictures and linked pages that the items name. Requests to
 * the history and numbered-image routes are recorded in the MarketScript, which can also replace
 * or spoil their answers.
 */
#include "peers/market/NewsService.h"

#include "peers/GatewayPeer.h"
#include "peers/market/MarketScript.h"
#include "peers/market/WebReplies.h"
#include "netcore/MsgPacket.h"

#include <httplib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <ctime>
#include <vector>

namespace peers {

namespace {

// Seconds that the exchange's wall clock is ahead of UTC. It is added when a time is written and
// subtracted when a request's time is read, so the two must stay in step.
constexpr int64_t kExchangeOffset = 8 * 3600;

// itemJson() names both files in its picture links, so a file renamed here must be renamed there
// too.
const char* const kPictures[] = {"newsChart.png", "newsPhoto.png"};

// The list is indexed with a literal "% 6", so its length and those expressions must change
// together.
const char* const kHeadlines[] = {
    "Gold holds near its highs as the dollar eases",
    "Copper slips as warehouse stocks climb",
    "Silver tracks gold higher in Asian trade",
    "Crude steadies ahead of the inventory report",
    "The yen firms as traders weigh the next rate move",
    "Euro edges up after the services survey",
};

// The text as a JSON string, quotes included.
std::string quoted(const std::string& text)
{
    // Escapes quotes, backslashes and newlines, so a"b becomes "a\"b". Other control characters
    // pass through unchanged, so texts given to it must not hold any.
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Builds a plain item (type 0). `channels` and `remarks` are inserted as ready JSON, while the
// other texts are quoted here. An action of 0 and an empty `pic` or `remarks` leave their keys out
// altogether instead of writing empty values.
std::string newsItem(const std::string& id, const std::string& time, int important, const std::string& channels,
                     int action, const std::string& content, const std::string& pic, const std::string& remarks = "")
{
    std::string json = "{\"id\": " + quoted(id) + ", \"time\": " + quoted(time) +
                       ", \"type\": 0, \"important\": " + std::to_string(important) + ", \"channel\": " + channels;
    if (action != 0)
        json += ", \"action\": " + std::to_string(action);
    json += ", \"data\": {\"content\": " + quoted(content);
    if (!pic.empty())
        json += ", \"pic\": " + quoted(pic);
    json += "}";
    if (!remarks.empty())
        json += ", \"remark\": " + remarks;
    return json + "}";
}

// Indexed with a literal "% 4", and entry 1 is also used by itself for one item of the cycle.
const NewsService::Release kReleases[] = {
    {"Japan", "Q4", "GDP", "%", "0.9", "", 1.2, 1, 4},
    {"United States", "Dec", "Nonfarm Payrolls", "K", "227", "", 256, 0, 5},
    {"China", "Dec", "CPI YoY", "%", "0.2", "0.1", 0.1, 0, 3},
    {"Euro Zone", "Nov", "Retail Sales MoM", "%", "-0.5", "0.4", 0.1, 0, 2},
};

}  // namespace

// Builds a figures item (type 1). Its importance follows from the stars: 3 or more give 1, fewer
// give 0. `actual` goes out as a bare number with two decimals, so 1.2 becomes 1.20, while the
// previous and consensus figures are quoted strings and may be empty.
std::string NewsService::releaseJson(const std::string& id, const std::string& time, int action,
                                     const Release& release, int64_t dataId, int indicatorId)
{
    char actual[32];
    std::snprintf(actual, sizeof(actual), "%.2f", release.actual);
    std::string json = "{\"id\": " + quoted(id) + ", \"time\": " + quoted(time) +
                       ", \"type\": 1, \"important\": " + std::to_string(release.star >= 3 ? 1 : 0) +
                       ", \"channel\": [1, 5]";
    if (action != 0)
        json += ", \"action\": " + std::to_string(action);
    json += ", \"data\": {\"data_id\": " + std::to_string(dataId) +
            ", \"indicator_id\": " + std::to_string(indicatorId) + ", \"name\": " + quoted(release.name) +
            ", \"time_period\": " + quoted(release.period) + ", \"country\": " + quoted(release.country) +
            ", \"unit\": " + quoted(release.unit) + ", \"previous\": " + quoted(release.previous) +
            ", \"consensus\": " + quoted(release.consensus) + ", \"actual\": " + actual +
            ", \"affect\": " + std::to_string(release.affect) + ", \"star\": " + std::to_string(release.star) + "}}";
    return json;
}

NewsService::NewsService(MarketScript& script, GatewayPeer& quote) : m_script(script), m_quote(quote) {}

NewsService::~NewsService() { stop(); }

// May be called again, as the destructor does after an earlier call: once joined, the thread is no
// longer joinable and the join is skipped.
void NewsService::stop()
{
    {
        // The flag is set under the mutex that the feed waits with, so the wake-up cannot fall
        // between its check and its wait. The lock is released before the join because the feed
        // needs it to finish.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_feed.joinable())
        m_feed.join();
}

// An empty function brings back the system time.
void NewsService::setClock(std::function<int64_t()> clock)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}

int64_t NewsService::now() const
{
    // The clock is copied under the lock and called outside it, so a slow clock holds nobody up
    // and one that calls back into this object does not deadlock.
    std::function<int64_t()> clock;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        clock = m_clock;
    }
    return clock ? clock() : int64_t(time(nullptr));
}

std::string NewsService::exchangeTime(int64_t instant)
{
    // Shifting the instant first and then splitting it as UTC gives exchange time whatever the
    // machine's own time zone. Instant 0 becomes "1970-01-01 08:00:00".
    const time_t wallClock = time_t(instant + kExchangeOffset);
    tm fields{};
    gmtime_r(&wallClock, &fields);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &fields);
    return text;
}

// The item's time is its index times the spacing, and its kind is the index's place in the cycle.
// The kinds vary what a client must cope with: markup, line breaks, pictures inside the text or
// beside it, releases, other channels and a repeated id.
std::string NewsService::itemJson(int64_t index, const std::string& host)
{
    const std::string time = exchangeTime(index * kItemSpacing);
    const std::string id = "n" + std::to_string(index);
    const std::string headline = kHeadlines[index % 6];
    const std::string pictures = "https://" + host + "/news/pic/";
    switch (index % kCycle) {
    case 0:
        return newsItem(id, time, 0, "[1]", 0, headline, "");
    case 1:
        return newsItem(id, time, 1, "[1, 5]", 0, "<b>Flash</b>: " + headline, "");
    case 2:
        return newsItem(id, time, 0, "[5]", 0, headline + "<br/>What to watch:<br>1. Inventories<br />2. The dollar",
                        "");
    case 3:
        return newsItem(id, time, 0, "[1]", 0,
                        "<p><a href=\"https://" + host + "/news/detail/" + id + "\"><img src=\"//" + host +
                            "/news/pic/newsChart.png\"></a></p>",
                        "");
    case 4:
        // Successive cycles walk through the four releases in turn; the item's index doubles as
        // its data id.
        return releaseJson(id, time, 0, kReleases[(index / kCycle) % 4], index, 70 + int(index % 10));
    case 5:
        return newsItem(id, time, 0, "[2]", 0, "For another channel: " + headline, "");
    case 6:
        // The one kind with a separate picture and remarks; its number selects the tall format in
        // picturePng().
        return newsItem(id, time, 1, "[1]", 0, headline + ", with a picture",
                        "https://" + host + "/news/img/" + std::to_string(kTallPicture) + ".png",
                        remarksJson(id, host));
    case 7:
        return newsItem(id, time, 0, "[3]", 0, "For a third channel: " + headline, "");
    case 8:
        return newsItem(id, time, 0, "[5]", 0, "Markets???" + headline, "");
    case 9:
        return releaseJson(id, time, 0, kReleases[1], index, 80 + int(index % 10));
    case 10:
        return newsItem(id, time, 0, "[1]", 0, "<img src=\"" + pictures + "newsPhoto.png\">", "");
    default:
        // The id of the item before: the client keeps the first.
        return newsItem("n" + std::to_string(index - 1), time, 0, "[1]", 0, "A repeat of the item before", "");
    }
}

// One remark of each type, plus a second link that carries a vip_level. The result is a JSON array
// for newsItem() to insert as it stands.
std::string NewsService::remarksJson(const std::string& id, const std::string& host)
{
    const std::string site = "https://" + host;
    return "[{\"id\": 11, \"title\": \"Detail\", \"type\": \"link\", \"link\": " +
           quoted(site + "/news/detail/" + id) +
           "}, {\"id\": 12, \"title\": \"Desk note\", \"type\": \"content\", "
           "\"content\": \"Gold<br/>and silver        rise     together\"}, "
           "{\"id\": 13, \"title\": \"The week in a picture\", \"type\": \"image-text\", "
           "\"content\": \"Five days of gold\", \"pic\": " +
           quoted(site + "/news/img/1.png") +
           "}, {\"id\": 14, \"title\": \"Silver chart\", \"type\": \"market\", "
           "\"market\": " +
           quoted("{\"code\":\"XAGUSD.GOODS\",\"period\":3}") +
           "}, {\"id\": 15, \"title\": \"Morning call\", \"type\": \"video\", "
           "\"content\": \"The desk's morning call\", \"link\": " +
           quoted(site + "/news/video/" + id) + ", \"cover\": " + quoted(site + "/news/img/3.png") +
           "}, {\"id\": 16, \"title\": \"Poll\", \"type\": \"poll\"}, "
           "{\"id\": 17, \"title\": \"Members only\", \"type\": \"link\", \"vip_level\": 1, \"link\": " +
           quoted(site + "/news/vip/" + id) + "}]";
}

namespace {

// Appends one PNG chunk: big-endian data length, four-letter type, data, checksum. The length
// counts the data alone, whereas the CRC covers type and data together.
void appendChunk(std::string& png, const char* type, const std::string& data)
{
    const uint32_t length = uint32_t(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        png += char((length >> shift) & 0xff);
    const std::string body = std::string(type, 4) + data;
    png += body;
    const uint32_t crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        png += char((crc >> shift) & 0xff);
}

std::string bigEndian(uint32_t value)
{
    std::string bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += char((value >> shift) & 0xff);
    return bytes;
}

}  // namespace

std::string NewsService::picturePng(int number, bool damaged)
{
    return number == kTallPicture ? png(240, 1440, number, damaged) : png(480, 320, number, damaged);
}

// Draws an RGB picture of plain horizontal bands whose colours depend on the seed, so differently
// numbered pictures can be told apart. For seed 1, row 80 lies in band 2: red 2*37+53=127, green
// 2*91+40=222, blue 71+120=191.
std::string NewsService::png(uint32_t width, uint32_t height, int seed, bool damaged)
{
    const int number = seed;
    std::string rows;
    rows.reserve(size_t(height) * (width * 3 + 1));
    for (uint32_t y = 0; y < height; ++y) {
        // Each PNG row starts with a filter byte, 0 for unfiltered; that is the extra 1 in the
        // reserved size.
        rows += char(0);
        // Bands 40 pixels high, so that a scrolled picture shows its move.
        const int band = int(y / 40);
        const char red = char((band * 37 + number * 53) & 0xff);
        const char green = char((band * 91 + 40) & 0xff);
        const char blue = char((number * 71 + 120) & 0xff);
        for (uint32_t x = 0; x < width; ++x) {
            rows += red;
            rows += green;
            rows += blue;
        }
    }
    // Holds the buffer's capacity going into compress2 and the real compressed length coming out.
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(&packed[0]), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
              uLong(rows.size()), 6);
    // A damaged picture keeps a third of its compressed stream. The chunk's length and CRC are
    // computed afterwards from the cut data, so the chunks are well formed and the fault shows
    // when the pixels are unpacked.
    packed.resize(damaged ? packedSize / 3 : packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    appendChunk(png, "IHDR", bigEndian(width) + bigEndian(height) + std::string("\x08\x02\x00\x00\x00", 5));
    appendChunk(png, "IDAT", packed);
    appendChunk(png, "IEND", "");
    return png;
}

std::string NewsService::pageJson(int64_t bound, int64_t now, const std::string& host)
{
    // The page starts at the newest item not later than the bound or the present, so a bound in
    // the future brings no future news. An item exactly at the bound is included. Items run from
    // new to old, and the page is short once index 0 is reached.
    int64_t index = std::min(bound, now) / kItemSpacing;
    std::string json = "[";
    for (int i = 0; i < kPageSize && index >= 0; ++i, --index) {
        if (i > 0)
            json += ", ";
        json += itemJson(index, host);
    }
    return json + "]";
}

std::string NewsService::liveJson(int64_t step, int64_t now)
{
    const std::string time = exchangeTime(now);
    // Steps 3, 9, ... rewrite the item of the step before; 6, 13, ...
    // delete it; 4, 10, ... are releases; the others add news.
    if (step % 6 == 3) {
        // Takes the headline by the previous step's number, so the update matches the text it
        // replaces: step 9 rewrites live8 with headline 8 % 6 = 2.
        return newsItem("live" + std::to_string(step - 1), time, 1, "[1]", 2,
                        std::string(kHeadlines[(step - 1) % 6]) + " (updated)", "");
    }
    // The order of these tests settles steps that fit two rules: 27 is a rewrite (27 % 6 = 3)
    // although 27 % 7 = 6, and 34 is a deletion although 34 % 6 = 4.
    if (step % 7 == 6)
        return newsItem("live" + std::to_string(step - 1), time, 0, "[1]", 3, "", "");
    if (step % 6 == 4) {
        Release release = kReleases[(step / 6) % 4];
        return releaseJson("live" + std::to_string(step), time, 1, release, 900000 + step, 90);
    }
    return newsItem("live" + std::to_string(step), time, step % 3 == 0 ? 1 : 0, "[1]", 1,
                    std::string(kHeadlines[step % 6]) + "<br/>Live from the desk", "");
}

// Sends to every open link of the quote gateway and returns how many sends succeeded, which is 0
// when no link is open.
int NewsService::pushNews(const std::string& json)
{
    MsgPacket message;
    message.resetCmd16(kNewsPush);
    message.writeString(json);
    int sent = 0;
    for (uint64_t link : m_quote.openLinks()) {
        if (m_quote.send(link, message))
            ++sent;
    }
    return sent;
}

void NewsService::startFeed(std::chrono::milliseconds period)
{
    // A feed must not be started while another is still joinable, since assigning over a running
    // std::thread ends the program.
    m_feed = std::thread([this, period] {
        for (int64_t step = 0;; ++step) {
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                // Serves as both the period's timer and the stop signal: it returns true only when
                // stopping, so the first push comes one full period after the start.
                if (m_wake.wait_for(lock, period, [this] { return m_stopping; }))
                    return;
            }
            // Runs after the lock's scope has closed, because now() takes the same mutex.
            pushNews(liveJson(step, now()));
        }
    });
}

void NewsService::serve(const httplib::Request& request, httplib::Response& response)
{
    const std::string bound = request.get_param_value("max_time");
    // Recorded before any check, so a test also sees the requests that are refused below.
    m_script.record(PeerRequest{"news/history", bound, 0});
    if (request.get_header_value("x-app-id") != kAppId) {
        response.status = 401;
        return;
    }
    tm fields{};
    // Expects a bound such as "2024-01-02-08:00:00"; fewer than six numbers or another channel
    // gives 400.
    if (std::sscanf(bound.c_str(), "%d-%d-%d-%d:%d:%d", &fields.tm_year, &fields.tm_mon, &fields.tm_mday,
                    &fields.tm_hour, &fields.tm_min, &fields.tm_sec) != 6 ||
        request.get_param_value("channel") != "-8200") {
        response.status = 400;
        return;
    }
    fields.tm_year -= 1900;
    fields.tm_mon -= 1;
    // timegm reads the fields as UTC, so the offset is taken off again: 2024-01-02 08:00:00 at the
    // exchange is midnight UTC.
    const int64_t instant = int64_t(timegm(&fields)) - kExchangeOffset;
    std::string data;
    // Reached after the header and parameter checks, so a refused request does not use up a
    // scripted answer. If `data` is still empty afterwards, the computed page fills it.
    if (WebReplies::answerScripted(m_script, "news/history", response, data))
        return;
    if (data.empty())
        data = pageJson(instant, now(), request.get_header_value("Host"));
    response.set_content("{\"status\": 200, \"data\": " + data + "}", "application/json");
}

void NewsService::addRoutes(httplib::Server& server)
{
    server.Get("/get_flash_list",
               [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    // At most six digits are matched, so the number fits an int and the colour sums cannot
    // overflow.
    server.Get(R"(/news/img/(\d{1,6})\.png)", [this](const httplib::Request& request, httplib::Response& response) {
        const std::string number = request.matches[1];
        m_script.record(PeerRequest{"news/image", number, 0});
        const std::optional<ScriptedAnswer> answer = m_script.takeAnswer("news/image");
        // On this route HttpError gives 404, and Garbage gives a picture with a cut stream. Other
        // scripted answers are used up but the whole picture is still sent.
        if (answer && answer->fault == ScriptedAnswer::HttpError) {
            response.status = 404;
            return;
        }
        const bool damaged = answer && answer->fault == ScriptedAnswer::Garbage;
        response.set_content(picturePng(std::atoi(number.c_str()), damaged), "image/png");
    });
    // Landing pages for the links in items and remarks. The pattern admits only letters and digits
    // in the id, so it can go into the HTML without escaping. These visits are not recorded.
    server.Get(R"(/news/(detail|video|vip)/([A-Za-z0-9]{1,32}))",
               [](const httplib::Request& request, httplib::Response& response) {
                   response.set_content("<html><body><p>" + request.matches[1].str() + " of news item " +
                                            request.matches[2].str() + "</p></body></html>",
                                        "text/html");
               });
    for (const char* picture : kPictures)
        WebReplies::addPictureRoute(server, m_script, std::string("/news/pic/") + picture,
                                    std::string(MARKET_PEER_NEWS_PICTURES) + "/" + picture, "news/picture");
}

}  // namespace peers

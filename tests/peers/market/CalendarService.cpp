/*
 * Serves made-up economic releases, events and bank holidays as JSON over HTTP. The content is
 * computed from the day number and an index, so the same date gives the same entries without any
 * stored calendar; the time matters just for whether a release already shows its actual value.
 * serve() handles delay, checks and scripted answers before it picks a builder. publishDue() hands
 * the same releases to a publisher as live news items. The clock, delay and publisher may be set
 * from other threads, so they are copied under m_mutex and used after it is released.
 */
#include "peers/market/CalendarService.h"

#include "peers/market/MarketScript.h"
#include "peers/market/NewsService.h"
#include "peers/market/WebReplies.h"

#include <httplib.h>

#include <cstdio>
#include <ctime>
#include <thread>

namespace peers {

namespace {

// The exchange's clock runs eight hours ahead of UTC. Day numbers count its civil days, so this
// offset is applied just when converting to or from an instant.
constexpr int64_t kExchangeOffset = 8 * 3600;

const char* const kCountries[] = {"United States", "China",     "Euro Zone", "Japan",
                                  "United Kingdom", "Australia", "Canada",    "Germany"};
const char* const kIndicators[] = {"Nonfarm Payrolls", "CPI YoY",         "Retail Sales MoM", "Trade Balance",
                                   "GDP QoQ",          "Unemployment Rate", "PMI",            "Industrial Output",
                                   "Building Permits", "Jobless Claims",  "Core PCE",         "Crude Inventories"};
// Index for index the same countries as kCountries, so that an event's text matches its country
// field.
const char* const kChineseCountries[] = {"美国", "中国", "欧元区", "日本", "英国", "澳大利亚", "加拿大", "德国"};
// The same indicators as a Chinese reader finds them.
const char* const kChineseIndicators[] = {"非农就业人口",    "CPI年率", "零售销售月率", "贸易帐",   "GDP季率",
                                          "失业率",          "PMI",     "工业产出",     "营建许可", "初请失业金人数",
                                          "核心PCE物价指数", "原油库存"};
const char* const kUnits[] = {"%", "K", "", "bn"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kChineseMonths[] = {"1月", "2月", "3月", "4月",  "5月",  "6月",
                                      "7月", "8月", "9月", "10月", "11月", "12月"};
const char* const kExchanges[] = {"NYSE", "HKEX", "LSE", "TSE", "SGX", "ASX", "TSX"};

// Days since 1970-01-01 of a civil date (out-of-range fields carry over).
int64_t dayNumber(int year, int month, int day)
{
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = 12;
    // Noon lies well inside the day, so the division gives its number: 2024-03-01 is 19783. timegm
    // carries fields over, so 2024-02-30 gives 19783 too.
    return int64_t(timegm(&fields)) / 86400;
}

std::string dayText(int64_t number)
{
    // The inverse of dayNumber, again through noon: 19783 gives "2024-03-01". gmtime_r adds no
    // offset because the number already names a civil day.
    const time_t noon = time_t(number * 86400 + 43200);
    tm fields{};
    gmtime_r(&noon, &fields);
    char text[48];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d", fields.tm_year + 1900, fields.tm_mon + 1, fields.tm_mday);
    return text;
}

// Takes minutes since midnight and does not wrap at 24 hours: 555 gives "09:15:00".
std::string clockText(int minutes)
{
    char text[48];
    std::snprintf(text, sizeof(text), "%02d:%02d:00", minutes / 60, minutes % 60);
    return text;
}

std::string value(double number)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.1f", number);
    return text;
}

// The texts in Chinese when the request's "Accept-Language" asks for it
// first, else in English. The country stays the English area name in both:
// the client keys its filter and flags by it.
bool asksChinese(const httplib::Request& request)
{
    const std::string language = request.get_header_value("Accept-Language");
    // Looks at the first two characters alone: "zh-CN,en" asks for Chinese, while "en,zh" or a
    // missing header gets English.
    return language.compare(0, 2, "zh") == 0;
}

// "YYYY-MM-DD" with an unpadded year allowed.
bool readDate(const std::string& text, int& year, int& month, int& day)
{
    char rest = 0;
    // The extra %c catches trailing text: "2024-03-01x" converts four fields and is refused. The
    // day is not checked against the month's length, so 2024-02-30 passes and carries over. The
    // year limit keeps day numbers positive, which the remainders used as table indexes in
    // holidayJson() rely on.
    return std::sscanf(text.c_str(), "%d-%d-%d%c", &year, &month, &day, &rest) == 3 && month >= 1 && month <= 12 &&
           day >= 1 && day <= 31 && year > 1970;
}

}  // namespace

CalendarService::CalendarService(MarketScript& script) : m_script(script) {}

void CalendarService::setClock(std::function<int64_t()> clock)
{
    // Requests that have already copied the old clock finish with it. An empty function brings
    // back the system time.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clock = std::move(clock);
}

void CalendarService::setDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_delay = delay;
}

int64_t CalendarService::now() const
{
    std::function<int64_t()> clock;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        clock = m_clock;
    }
    // The clock is called without the lock, so it may itself call into this service.
    return clock ? clock() : int64_t(time(nullptr));
}

void CalendarService::setPublisher(std::function<int(const std::string& json)> publisher)
{
    // With an empty function publishDue() does nothing and returns 0.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_publisher = std::move(publisher);
}

namespace {

// Release i of a day as the service gives it, at the instant `now`.
struct DayRelease {
    int64_t dataId = 0;
    int indicatorId = 0;
    int64_t due = 0;
    std::string pubTime;
    std::string country;
    std::string period;
    std::string name;
    std::string unit;
    std::string previous;
    std::string consensus;
    double actual = 0;
    int star = 0;
    int affect = 0;
};

// Sole source of a release's values, so the data list and the live item of the same day and index
// agree. The index must be below 12, the length of the indicator tables, and month runs from 1 to
// 12.
DayRelease releaseOf(int64_t number, int month, int i, bool chinese = false)
{
    DayRelease release;
    // The first release is at 08:00 and the others follow 75 minutes apart: index 1 at 09:15,
    // index 11 at 21:45, still the same day.
    const int minutes = 8 * 60 + i * 75;
    // The day's midnight on the exchange's clock comes eight hours before midnight UTC, so the
    // 08:00 release falls at exactly 00:00 UTC.
    release.due = number * 86400 - kExchangeOffset + minutes * 60;
    release.pubTime = dayText(number) + " " + clockText(minutes);
    // Unique across days as long as a day has fewer than 100 releases: index 0 of day 19783 gets
    // 1978301.
    release.dataId = number * 100 + i + 1;
    release.indicatorId = 1000 + i;
    release.country = kCountries[i % 8];
    // The month before the release: March gives (3 + 10) % 12 = 1, "Feb", and January gives 11,
    // "Dec".
    release.period = (chinese ? kChineseMonths : kMonths)[(month + 10) % 12];
    release.name = (chinese ? kChineseIndicators : kIndicators)[i];
    release.unit = kUnits[i % 4];
    // The size follows the unit: index 0 (%) starts at 1.5, index 1 (K) at 160, index 3 (bn) at
    // -43.
    const double base =
        release.unit == "K" ? 150 + i * 10 : release.unit == "bn" ? -40.0 - i : 1.5 + i * 0.3;
    // Above, below and at the consensus in turn.
    release.actual = base + 0.1 * double((number + i) % 3);
    release.previous = value(base - 0.2);
    // Indexes 4 and 9 have no consensus, which lets a client meet an empty field. For index 0 of
    // day 19783 the previous value is 1.3, and consensus and actual are both 1.6, since 19783 % 3
    // is 1.
    release.consensus = i % 5 == 4 ? std::string() : value(base + 0.1);
    release.star = i % 6;
    release.affect = i % 3 == 2 ? 1 : 0;
    return release;
}

// The exchange's month of a day number.
int monthOf(int64_t number)
{
    const time_t noon = time_t(number * 86400 + 43200);
    tm fields{};
    gmtime_r(&noon, &fields);
    return fields.tm_mon + 1;
}

// The live news item of release i of a day.
std::string liveItem(int64_t number, int i)
{
    // Leaves the language at its default, so live items are in English. The actual value is filled
    // in whatever the time; publishDue() is what holds an item back until it is due.
    const DayRelease release = releaseOf(number, monthOf(number), i);
    NewsService::Release item;
    item.country = release.country;
    item.period = release.period;
    item.name = release.name;
    item.unit = release.unit;
    item.previous = release.previous;
    item.consensus = release.consensus;
    item.actual = release.actual;
    item.affect = release.affect;
    item.star = release.star;
    return NewsService::releaseJson("rili" + std::to_string(release.dataId), release.pubTime, 1, item,
                                    release.dataId, release.indicatorId);
}

}  // namespace

std::string CalendarService::dataJson(int year, int month, int day, int64_t now, bool chinese)
{
    const int64_t number = dayNumber(year, month, day);
    std::string json = "[";
    for (int i = 0; i < kReleasesPerDay; ++i) {
        const DayRelease release = releaseOf(number, month, i, chinese);
        // A release due exactly now already counts as out; before that its actual value is an
        // empty string.
        const bool out = release.due <= now;
        if (i > 0)
            json += ", ";
        // Texts go into the JSON unescaped, so the tables must stay free of quotes and
        // backslashes.
        json += "{\"indicator_id\": " + std::to_string(release.indicatorId) +
                ", \"data_id\": " + std::to_string(release.dataId) + ", \"country\": \"" + release.country +
                "\", \"time_period\": \"" + release.period + "\", \"indicator_name\": \"" + release.name +
                "\", \"unit\": \"" + release.unit + "\", \"star\": " + std::to_string(release.star) +
                ", \"affect\": " + std::to_string(release.affect) + ", \"previous\": \"" + release.previous +
                "\", \"consensus\": \"" + release.consensus + "\", \"actual\": \"" +
                (out ? value(release.actual) : std::string()) + "\", \"pub_time\": \"" + release.pubTime +
                "\", \"pub_time_unix\": " + std::to_string(release.due) + ", \"time_show\": \"\"}";
    }
    return json + "]";
}

std::string CalendarService::liveReleaseJson(int year, int month, int day, int index)
{
    return liveItem(dayNumber(year, month, day), index);
}

int CalendarService::publishDue(int64_t from, int64_t to)
{
    std::function<int(const std::string&)> publisher;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Copied so that the publisher runs without the lock and may call back into this service.
        publisher = m_publisher;
    }
    int published = 0;
    if (!publisher || to <= from)
        return published;
    // Shifted to the exchange's days, because 16:30 UTC is already 00:30 of the next one. Releases
    // lie within their own day, so the days from first to last cover the whole span.
    const int64_t first = (from + kExchangeOffset) / 86400;
    const int64_t last = (to + kExchangeOffset) / 86400;
    for (int64_t number = first; number <= last; ++number) {
        const int month = monthOf(number);
        for (int i = 0; i < kReleasesPerDay; ++i) {
            const DayRelease release = releaseOf(number, month, i);
            // The span excludes from and includes to, so calls that pass the last to as the next
            // from publish each release once.
            if (release.due <= from || release.due > to)
                continue;
            publisher(liveItem(number, i));
            // Counts the items handed over; the publisher's own return value is ignored.
            ++published;
        }
    }
    return published;
}

std::string CalendarService::eventJson(int year, int month, int day, bool chinese)
{
    const int64_t number = dayNumber(year, month, day);
    const std::string date = dayText(number);
    std::string json = "[";
    for (int j = 0; j < kEventsPerDay; ++j) {
        // Every third event (index 2, 5 and so on) has no fixed time: it is marked tentative and
        // shows 00:00:00. The others start at 09:00 and move by 150 minutes per index, so index 1
        // is at 11:30 and index 3 at 16:30.
        const bool timed = j % 3 != 2;
        if (j > 0)
            json += ", ";
        // The field keeps the English name in both languages; just the text in content changes.
        const std::string country = kCountries[(j + 3) % 8];
        const std::string content =
            chinese ? std::string(kChineseCountries[(j + 3) % 8]) + "央行行长就物价与就业前景发表讲话"
                    : country + " central bank governor speaks on the outlook for prices and jobs ";
        json += "{\"id\": " + std::to_string(number * 100 + j + 1) + ", \"country\": \"" + country +
                "\", \"region\": \"\", \"star\": " + std::to_string(j % 6) + ", \"event_content\": \"" + content + "(" +
                std::to_string(j + 1) + ")\", \"time_status\": \"" +
                (timed     ? ""
                 : chinese ? "待定"
                           : "Tentative") +
                "\", \"event_time\": \"" + date + " " + clockText(timed ? 9 * 60 + j * 150 : 0) +
                "\", \"pub_time\": \"" + date + " 07:00:00\", \"flag_url\": \"\"}";
    }
    return json + "]";
}

// A holiday falls on every day whose number is 3 after a multiple of 7, two
// (of two exchanges) on those that are multiples of 7: the same whichever
// day asks.
std::string CalendarService::holidayJson(int year, int month, int day, bool chinese)
{
    const int64_t number = dayNumber(year, month, day);
    std::string json = "[";
    bool first = true;
    // These 21 days hold three multiples of 7 and three days of remainder 3, which makes nine
    // entries for any date.
    for (int64_t other = number - 10; other <= number + 10; ++other) {
        const int count = other % 7 == 0 ? 2 : other % 7 == 3 ? 1 : 0;
        for (int k = 0; k < count; ++k) {
            if (!first)
                json += ", ";
            first = false;
            const char* exchange = kExchanges[(other + k) % 7];
            // The id comes from the holiday's own day, not the one asked for, so overlapping
            // windows repeat the same ids: day 19782 gives 197820 and 197821.
            json += "{\"id\": " + std::to_string(other * 10 + k) + ", \"date\": \"" + dayText(other) +
                    "\", \"country\": \"" + kCountries[(other + k) % 8] + "\", \"name\": \"" +
                    (chinese ? "银行假日" : "Bank Holiday") + "\", \"exchange_name\": \"" + exchange +
                    "\", \"rest_note\": \"" +
                    (chinese ? "全天休市，当日交易顺延至下一交易日交收"
                             : " closed all day; trades of the day settle on the next business day") +
                    "\"}";
        }
    }
    return json + "]";
}

void CalendarService::serve(const std::string& kind, const httplib::Request& request, httplib::Response& response)
{
    const std::string service = "calendar/" + kind;
    const std::string date = request.get_param_value("date");
    std::chrono::milliseconds delay{0};
    std::function<int64_t()> clock;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        delay = m_delay;
        clock = m_clock;
    }
    // Recorded once the delay is taken: a test that sees the record may
    // change the delay for the next request.
    m_script.record(PeerRequest{service, date, 0});
    // Sleeps without the lock, so setters and other requests are not held up. The request is
    // already recorded, even if it is refused below.
    if (delay.count() > 0)
        std::this_thread::sleep_for(delay);
    // The app id is checked before the parameters, so a request wrong in both gets 401, not 400.
    if (request.get_header_value("x-app-id") != kAppId) {
        response.status = 401;
        return;
    }
    int year = 0, month = 0, day = 0;
    if (!readDate(date, year, month, day) || request.get_param_value("category") != "cj") {
        response.status = 400;
        return;
    }
    std::string data;
    // True means the script has already completed the response, so nothing may be added to it.
    // Scripted answers come after the checks and do not replace a 401 or 400.
    if (WebReplies::answerScripted(m_script, service, response, data))
        return;
    // Still empty unless an empty day was scripted.
    const bool chinese = asksChinese(request);
    if (data.empty() && kind == "data")
        data = dataJson(year, month, day, clock ? clock() : int64_t(time(nullptr)), chinese);
    else if (data.empty() && kind == "event")
        data = eventJson(year, month, day, chinese);
    else if (data.empty())
        data = holidayJson(year, month, day, chinese);
    // All three kinds share this envelope; data is already JSON text and is inserted as it stands.
    response.set_content("{\"status\": 200, \"message\": \"OK\", \"data\": " + data + "}", "application/json");
}

void CalendarService::addRoutes(httplib::Server& server)
{
    for (const char* kind : {"data", "event", "holiday"}) {
        const std::string name = kind;
        // The name is captured by value because the handler runs long after the loop's string is
        // gone. It also holds this, so the service must outlive the server's handling of requests.
        server.Get("/get/" + name, [this, name](const httplib::Request& request, httplib::Response& response) {
            serve(name, request, response);
        });
    }
}

}  // namespace peers

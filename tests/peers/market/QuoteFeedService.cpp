/*
 * Serves price history files over HTTP and live quotes, bars and file lists over the quote
 * gateway. A subscription request replaces or edits the link's entry in m_links, is recorded, and
 * gets its first data at once on the handler's thread. The push thread, started by
 * addQuoteHandlers and ended by stop, then sends the same kinds of data again to every subscribed
 * link and drops the links whose sends fail. m_mutex guards the subscriptions and the stop flag
 * and is not held while sending. Prices come from PricePath, the rest of a symbol's figures from
 * the board.
 */
#include "peers/market/QuoteFeedService.h"

#include "netcore/MsgPacket.h"
#include "peers/GatewayPeer.h"
#include "peers/market/MarketBoard.h"
#include "peers/market/MarketScript.h"
#include "peers/market/PricePath.h"
#include "peers/market/QuoteSessionService.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>
#include <tuple>
#include <vector>

namespace peers {

namespace {

// The client sends 10002, 10003, 10006, 10013, 10020 and 10100; the others only go out. A direct
// answer reuses the number of its request.
enum : uint16_t {
    kServerEvent = 2001,
    kKLineQuote = 10002,
    kAdvancedQuote = 10003,
    kKLinePush = 10004,
    kQuoteSnapshot = 10005,
    kHistoryFile = 10006,
    kKLineList = 10007,
    kChangeKLine = 10013,
    kShortSubscribe = 10020,
    kShortPush = 10021,
    kTickSubscribe = 10100,
};

int64_t now() { return int64_t(std::time(nullptr)); }

// The kind of server event that carries a distribution, and its levels on
// each side of the price.
constexpr uint8_t kDistributionEvent = 5;
constexpr int64_t kDistributionLevels = 8;

// One list of a distribution: a count, then per level its label (a byte of
// length and the text) and its value.
void writeDistributionList(MsgPacket& message, int64_t base, int64_t from, int64_t to, uint64_t step)
{
    // Both ends count: from -8 to 0 makes 9 levels, and the level at offset 0 stands in both lists
    // of a distribution.
    message.writeUInt32(uint32_t(to - from + 1));
    for (int64_t offset = from; offset <= to; ++offset) {
        const std::string label = std::to_string(base + offset);
        message.writeUInt8(uint8_t(label.size()));
        message.writeBytes(label.data(), uint32_t(label.size()));
        // Adding the level count keeps the offset from being negative before the unsigned cast.
        // The value stays within 1 to 90 and moves with the step: offset 0 gives 27 at step 0 (296
        // % 90 + 1) and 40 at step 1.
        message.writeUInt16(uint16_t(1 + (uint64_t(offset + kDistributionLevels) * 37 + step * 13) % 90));
    }
}

// The message has the high before the open, so the fields must not be put into the more common
// order of open, high, low, close.
void writeBar(MsgPacket& message, const BoardBar& bar)
{
    message.writeInt64(bar.time);
    message.writeInt64(bar.high);
    message.writeInt64(bar.open);
    message.writeInt64(bar.low);
    message.writeInt64(bar.close);
    message.writeUInt64(bar.volume);
}

void sendResultAndTime(GatewayPeer& gateway, uint64_t link, uint16_t opcode)
{
    MsgPacket reply;
    reply.resetCmd16(opcode);
    reply.writeUInt16(1);
    reply.writeUInt32(uint32_t(now()));
    gateway.send(link, reply);
}

// The kind of block that follows a symbol's quote.
uint8_t kindOf(const GeneratedSymbol& symbol)
{
    // The exchange decides before isTrade does: a tradable symbol of a commodity exchange is of
    // kind 3, not 1.
    if (symbol.exchange == "ICBCM")
        return 2;
    for (const char* exchange : generated_symbols::kCommodityExchanges) {
        if (symbol.exchange == exchange)
            return 3;
    }
    return symbol.isTrade ? 1 : 0;
}

// The bank's record after the quote: settlement, a reserved word, ten bid
// levels down from the bid and their volumes, ten ask levels up from the ask
// and theirs, the traded weight, the day's limits ten per cent either side of
// the previous close, the open interest, two reserved words, the amount and
// the average price.
void writeBankRecord(MsgPacket& message, const PricePath::Quote& quote, int64_t settlement, int64_t close)
{
    // The levels lie at least 10,000 wire units (0.01) apart. A bid of 30,000,000 with that tick
    // gives 29,990,000 as the second level and 29,910,000 as the tenth. The bid levels stop at 0,
    // since a negative number cast to unsigned would become a huge price.
    const int64_t tick = std::max<int64_t>(quote.ask - quote.last, 10000);
    message.writeUInt64(uint64_t(settlement));
    message.writeUInt64(0);
    for (int level = 0; level < 10; ++level)
        message.writeUInt64(uint64_t(std::max<int64_t>(quote.bid - tick * level, 0)));
    for (int level = 0; level < 10; ++level)
        message.writeUInt64(uint64_t(8 * (level + 1)));
    for (int level = 0; level < 10; ++level)
        message.writeUInt64(uint64_t(quote.ask + tick * level));
    for (int level = 0; level < 10; ++level)
        message.writeUInt64(uint64_t(6 * (level + 1)));
    message.writeUInt64(uint64_t(1250) * 1000000000);
    message.writeUInt64(uint64_t(close + close / 10));
    message.writeUInt64(uint64_t(close - close / 10));
    message.writeUInt64(4200);
    message.writeUInt64(0);
    message.writeUInt64(0);
    message.writeUInt64(uint64_t(quote.last / 10000) * 1250);
    message.writeUInt64(uint64_t(quote.last));
}

std::string decoded(std::string text)
{
    // Only an escaped plus sign in capitals is turned back; other escapes stay as they are. The
    // search goes on behind the inserted character.
    for (size_t at = text.find("%2B"); at != std::string::npos; at = text.find("%2B", at + 1))
        text.replace(at, 3, "+");
    return text;
}

} // namespace

// A scale of zero or less counts as 1, because pushLoop divides by it.
QuoteFeedService::QuoteFeedService(MarketScript& script, const MarketBoard& board, const PricePath& prices,
                                   double timeScale)
    : m_script(script), m_board(board), m_prices(prices), m_timeScale(timeScale > 0 ? timeScale : 1)
{
}

QuoteFeedService::~QuoteFeedService()
{
    stop();
}

void QuoteFeedService::stop()
{
    {
        // Setting the flag under the lock keeps the push thread from missing the wake-up between
        // its check and its wait. A second call finds nothing to join, so the destructor may
        // follow an explicit stop.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_pusher.joinable())
        m_pusher.join();
}

void QuoteFeedService::addRoutes(httplib::Server& server)
{
    server.Get(R"(/history/([^/]+)/(\d+)/([^/]+))", [this](const httplib::Request& request,
                                                         httplib::Response& response) {
        const GeneratedSymbol* symbol = m_board.find(decoded(request.matches[1]));
        const int period = std::atoi(request.matches[2].str().c_str());
        const std::string name = request.matches[3];
        // An unknown symbol gets an empty body, which ends in the same 404 as a file the board
        // does not have.
        std::string body = symbol != nullptr ? m_board.historyFile(*symbol, period, name, now()) : std::string();
        m_script.record(PeerRequest{"history", request.path, 0});
        // The fault is taken before the body is checked, so a request that ends in 404 anyway uses
        // it up too.
        const std::optional<HistoryFault> fault = m_script.takeHistoryFault(name);
        if (body.empty() || fault == HistoryFault::NotFound) {
            response.status = 404;
            return;
        }
        // The body is not empty from here on, so its middle byte exists. One fault inverts that
        // byte and keeps the length, the other drops the second half.
        if (fault == HistoryFault::EmptyBody)
            body.clear();
        else if (fault == HistoryFault::BrokenGzip)
            body[body.size() / 2] = char(~body[body.size() / 2]);
        else if (fault == HistoryFault::CutGzip)
            body.resize(body.size() / 2);
        response.set_content(body, "application/octet-stream");
    });
}

void QuoteFeedService::addQuoteHandlers(GatewayPeer& gateway)
{
    m_gateway = &gateway;
    // The three requests have the same layout; subscribe tells them apart by the command number.
    for (uint16_t opcode : {kTickSubscribe, kAdvancedQuote, kShortSubscribe}) {
        gateway.onCommand(opcode, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
            subscribe(peer, link, request);
        });
    }
    gateway.onCommand(kKLineQuote, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        klineQuote(peer, link, request);
    });
    gateway.onCommand(kChangeKLine, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        changeKLine(peer, link, request);
    });
    gateway.onCommand(kHistoryFile, [this](GatewayPeer& peer, uint64_t link, MsgPacket& request) {
        historyFile(peer, link, request);
    });
    // m_gateway must be set before the thread starts, as pushLoop dereferences it. Call this
    // function once: assigning over a running thread ends the process.
    m_pusher = std::thread([this] { pushLoop(); });
}

// interval; count; codes.
void QuoteFeedService::subscribe(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    const uint16_t opcode = uint16_t(request.getCmd());
    uint32_t interval = 0;
    uint16_t count = 0;
    request.readUInt32(interval).readUInt16(count);
    std::set<std::string> codes;
    // The loop ends at the first code that cannot be read, whatever the count says, and keeps the
    // codes before it. The set merges duplicates.
    for (uint16_t i = 0; i < count && !request.readFailed(); ++i) {
        std::string code;
        request.readString(code);
        if (!request.readFailed())
            codes.insert(code);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The new codes replace the link's earlier ones of the same kind and leave the other kinds
        // alone, so an empty list unsubscribes. The interval belongs to the whole link: the latest
        // request sets it for all its kinds.
        Subscriptions& subscriptions = m_links[link];
        subscriptions.interval = interval;
        (opcode == kShortSubscribe ? subscriptions.shorts
                                   : opcode == kAdvancedQuote ? subscriptions.advanced : subscriptions.ticks) = codes;
    }
    // Recording comes before the reply, so a test that has seen the reply finds the request
    // recorded.
    recordGatewayMessage(m_script, link, request);
    // A tick subscription gets no acknowledgement; its quotes are the only answer.
    if (opcode != kTickSubscribe)
        sendResultAndTime(gateway, link, opcode);
    // The first quotes go out at once, as the push thread may be in the middle of a wait of up to
    // 3 seconds (before scaling).
    for (const std::string& code : codes) {
        if (opcode == kShortSubscribe)
            sendShortQuote(gateway, link, code);
        else
            sendQuote(gateway, link, code);
    }
}

// interval; count; {code, period}.
void QuoteFeedService::klineQuote(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    uint32_t interval = 0;
    uint16_t count = 0;
    request.readUInt32(interval).readUInt16(count);
    // A pane is a code with its period, so one symbol may be followed at several periods, while a
    // repeated pair counts once.
    std::set<std::pair<std::string, uint16_t>> panes;
    for (uint16_t i = 0; i < count && !request.readFailed(); ++i) {
        std::string code;
        uint16_t period = 0;
        request.readString(code).readUInt16(period);
        if (!request.readFailed())
            panes.emplace(code, period);
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The list replaces all the panes of the link; changeKLine edits single ones.
        m_links[link].klines = panes;
        m_links[link].interval = interval;
    }
    recordGatewayMessage(m_script, link, request);
    sendResultAndTime(gateway, link, kKLineQuote);
    for (const auto& pane : panes)
        sendBarList(gateway, link, pane.first, pane.second);
}

// interval; old code; old period; new code; new period.
void QuoteFeedService::changeKLine(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    uint32_t interval = 0;
    std::string oldCode;
    uint16_t oldPeriod = 0;
    std::string newCode;
    uint16_t newPeriod = 0;
    request.readUInt32(interval).readString(oldCode).readUInt16(oldPeriod).readString(newCode).readUInt16(newPeriod);
    if (!request.readFailed()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        Subscriptions& subscriptions = m_links[link];
        // Either code may be empty: without an old one the pane is only added, without a new one
        // it is only removed.
        if (!oldCode.empty())
            subscriptions.klines.erase({oldCode, oldPeriod});
        if (!newCode.empty())
            subscriptions.klines.emplace(newCode, newPeriod);
    }
    recordGatewayMessage(m_script, link, request);
    if (!request.readFailed() && !newCode.empty())
        sendBarList(gateway, link, newCode, newPeriod);
}

// code; period; time; pane id; marker.
void QuoteFeedService::historyFile(GatewayPeer& gateway, uint64_t link, MsgPacket& request)
{
    std::string code;
    uint8_t period = 0;
    uint64_t time = 0;
    uint16_t pane = 0;
    uint8_t marker = 0;
    // The period takes one byte here, but two in the requests for panes.
    request.readString(code).readUInt8(period).readUInt64(time).readUInt16(pane).readUInt8(marker);
    std::vector<std::string> names;
    // Scripted names take the place of the board's, even for a code the board does not know.
    // Otherwise an unknown code is answered with no names.
    if (std::optional<std::vector<std::string>> scripted = m_script.takeHistoryNames())
        names = *scripted;
    else if (m_board.find(code) != nullptr)
        names = m_board.historyFiles(period, int64_t(time), marker, now());
    MsgPacket reply;
    // The request's own values go back with the names, so the client can match the answer to its
    // pane; their order differs from the request's.
    reply.resetCmd16(kHistoryFile);
    reply.writeString(code);
    reply.writeUInt16(pane);
    reply.writeUInt8(marker);
    reply.writeUInt8(period);
    reply.writeUInt64(time);
    // The count is one signed byte, so a list must not exceed 127 names.
    reply.writeInt8(int8_t(names.size()));
    for (const std::string& name : names)
        reply.writeString(name);
    recordGatewayMessage(m_script, link, request);
    gateway.send(link, reply);
}

void QuoteFeedService::pushLoop()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stopping) {
        // One pace serves all links: the shortest interval among them, never under 50 ms nor over
        // 3000. Links asking for 500 and 2000 at a time scale of 10 are both pushed to every 50
        // ms. A request does not wake the thread, so a shorter interval takes effect after the
        // current wait.
        uint32_t interval = 3000;
        for (const auto& link : m_links)
            interval = std::min(interval, std::max<uint32_t>(link.second.interval, 50));
        const auto wait = std::chrono::microseconds(int64_t(1000.0 * interval / m_timeScale));
        if (m_wake.wait_for(lock, wait, [this] { return m_stopping; }))
            return;
        // The round works on a copy because the handlers need the lock to change subscriptions
        // while the sends go on. Their changes show in the next round.
        const std::map<uint64_t, Subscriptions> links = m_links;
        lock.unlock();
        std::vector<uint64_t> gone;
        for (const auto& link : links) {
            if (!pushTo(*m_gateway, link.first, link.second))
                gone.push_back(link.first);
        }
        lock.lock();
        // Forgetting a lost link also keeps its interval from setting the pace any longer.
        for (uint64_t link : gone)
            m_links.erase(link);
    }
}

bool QuoteFeedService::pushTo(GatewayPeer& gateway, uint64_t link, const Subscriptions& subscriptions)
{
    // In the lines below the send stands before "&& linked", so that every message is still tried
    // after one has failed.
    bool linked = true;
    // A code subscribed both ways gets one quote a round, not two.
    std::set<std::string> quoted = subscriptions.ticks;
    quoted.insert(subscriptions.advanced.begin(), subscriptions.advanced.end());
    for (const std::string& code : quoted)
        linked = sendQuote(gateway, link, code) && linked;
    for (const std::string& code : subscriptions.shorts)
        linked = sendShortQuote(gateway, link, code) && linked;
    for (const auto& pane : subscriptions.klines) {
        const GeneratedSymbol* symbol = m_board.find(pane.first);
        // A pane that cannot be served is passed over without making the link count as lost.
        if (symbol == nullptr || MarketBoard::periodSeconds(pane.second) == 0)
            continue;
        const BoardBar bar = liveBar(*symbol, pane.second, now());
        MsgPacket message;
        message.resetCmd16(kKLinePush);
        message.writeString(pane.first);
        message.writeUInt32(pane.second);
        writeBar(message, bar);
        linked = gateway.send(link, message) && linked;
    }
    return linked;
}

bool QuoteFeedService::sendQuote(GatewayPeer& gateway, uint64_t link, const std::string& code)
{
    const GeneratedSymbol* symbol = m_board.find(code);
    // True means that the link is not known to be lost. An unknown code sends nothing, and
    // reporting false would make pushLoop drop the link's other subscriptions.
    if (symbol == nullptr)
        return true;
    const uint64_t step = m_prices.step();
    const PricePath::Quote quote = m_prices.quote(*symbol);
    const int64_t last = quote.last;
    const int64_t close = m_board.previousClose(*symbol);
    const int64_t spread = quote.ask - quote.last;
    MsgPacket message;
    message.setBounded(false);
    message.resetCmd16(kQuoteSnapshot);
    message.writeString(code);
    // The day's high and low, as far as they have reached, on the exchange's
    // (UTC+8) trading day.
    const int64_t day = (now() + 8 * 3600) / 86400;
    // The previous close takes part in the range: a last price of 31 after a close of 30 passes in
    // 30 and 31. The day number changes at 16:00 UTC, which is midnight in UTC+8.
    const auto [low, high] = m_extremes.widen(code, day, std::min(last, close), std::max(last, close));
    // The fourth value grows by 37 a step, to 100,370 at step 10. The previous close fills both
    // the sixth and the eighth place.
    for (int64_t value : {last, quote.bid, quote.ask, int64_t(100000 + step * 37), high, close, low, close})
        message.writeInt64(value);
    message.writeUInt32(uint32_t(step));
    message.writeUInt32(0);
    message.writeUInt32(1); // type
    const uint8_t kind = kindOf(*symbol);
    // This byte tells the reader which block follows; after kind 0 there is none.
    message.writeUInt8(kind);
    if (kind == 1) {
        // First the side below the last price, then the one above, each with five prices and then
        // five volumes from 10 to 50. A last price of 30,000,000 and a spread of 3,000 give
        // 29,997,000 down to 29,985,000 and 30,003,000 up to 30,015,000.
        for (int side = 0; side < 2; ++side) {
            for (int level = 0; level < 5; ++level)
                message.writeUInt64(uint64_t(side == 0 ? last - spread * (level + 1) : last + spread * (level + 1)));
            for (int level = 0; level < 5; ++level)
                message.writeUInt64(uint64_t(10 * (level + 1)));
        }
    } else if (kind == 2) {
        writeBankRecord(message, quote, m_board.settlementPrice(*symbol), close);
    } else if (kind == 3) {
        // The settlement price comes first, then eight words that hold just their own numbers, 1
        // to 8.
        message.writeInt64(m_board.settlementPrice(*symbol));
        for (int field = 1; field < 9; ++field)
            message.writeInt64(field);
    }
    // The distribution follows its quote and is not tried when the quote could not be sent.
    return gateway.send(link, message) && sendDistribution(gateway, link, *symbol);
}

bool QuoteFeedService::sendDistribution(GatewayPeer& gateway, uint64_t link, const GeneratedSymbol& symbol)
{
    const std::string code = symbol.fullKey();
    if (!m_script.hasDistribution(code))
        return true;
    // Labels are whole price units: 30,250,000 gives the base 30, with labels 22 to 30 and 30 to
    // 38. The lower bound of 8 keeps the lowest label from being negative.
    const int64_t base = std::max<int64_t>(m_prices.quote(symbol).last / 1000000, kDistributionLevels);
    const uint64_t step = m_prices.step();
    MsgPacket message;
    message.setBounded(false);
    message.resetCmd16(kServerEvent);
    message.writeUInt8(kDistributionEvent);
    message.writeString(code);
    message.writeUInt32(uint32_t(now()));
    writeDistributionList(message, base, -kDistributionLevels, 0, step);
    writeDistributionList(message, base, 0, kDistributionLevels, step);
    return gateway.send(link, message);
}

bool QuoteFeedService::sendShortQuote(GatewayPeer& gateway, uint64_t link, const std::string& code)
{
    const GeneratedSymbol* symbol = m_board.find(code);
    if (symbol == nullptr)
        return true;
    MsgPacket message;
    message.resetCmd16(kShortPush);
    message.writeString(code);
    message.writeUInt32(uint32_t(m_prices.step()));
    // The short form carries only the last price and the previous close, without bid, ask or the
    // day's range.
    message.writeInt64(m_prices.quote(*symbol).last);
    message.writeInt64(m_board.previousClose(*symbol));
    return gateway.send(link, message);
}

BoardBar QuoteFeedService::liveBar(const GeneratedSymbol& symbol, int period, int64_t at)
{
    BoardBar bar = m_board.liveBar(symbol, period, at, m_prices.quote(symbol).last);
    // The code with its period as key, and the bar's index, keep this range apart from other
    // periods and from the day's range, which sendQuote stores under the code alone.
    std::tie(bar.low, bar.high) = m_extremes.widen(symbol.fullKey() + "/" + std::to_string(period),
                                                   MarketBoard::barIndex(period, at), bar.low, bar.high);
    return bar;
}

void QuoteFeedService::sendBarList(GatewayPeer& gateway, uint64_t link, const std::string& code, uint16_t period)
{
    const GeneratedSymbol* symbol = m_board.find(code);
    if (symbol == nullptr || MarketBoard::periodSeconds(period) == 0)
        return;
    const int64_t at = now();
    // Only a bar that starts at the present index is swapped for the live one: index 100 of a
    // 60-second period starts at 6000. If the board's list ends earlier, its last bar stays as it
    // is.
    const int64_t newest = MarketBoard::barIndex(period, at);
    std::vector<BoardBar> bars = m_board.listBars(*symbol, period, MarketBoard::kListBars, at);
    // The newest bar, while it forms, is the live one: it closes at the
    // quote's last price.
    if (!bars.empty() && bars.back().time == newest * MarketBoard::periodSeconds(period))
        bars.back() = liveBar(*symbol, period, at);
    MsgPacket message;
    message.setBounded(false);
    message.resetCmd16(kKLineList);
    message.writeString(code);
    // The period is one byte in this list but four in the bar pushes.
    message.writeUInt8(uint8_t(period));
    message.writeUInt32(uint32_t(bars.size()));
    for (const BoardBar& bar : bars)
        writeBar(message, bar);
    // The result is not needed here: if the link is lost, the next push round finds out and
    // removes it.
    gateway.send(link, message);
}

} // namespace peers

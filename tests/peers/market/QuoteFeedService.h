#pragma once

#include "peers/market/MarketService.h"
#include "peers/market/RunningExtremes.h"

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

class MsgPacket;
struct GeneratedSymbol;

namespace peers {

class MarketBoard;
struct BoardBar;
class MarketScript;
class PricePath;

// The market data of the quote gateway. Subscriptions per link: ticks
// (10100), advanced quotes (10003, answered with result 1 and the server
// time), short quotes (10020, answered likewise) and K-lines (10002 replaces
// a link's panes and is answered with the time; 10013 moves one). Each new
// subscription gets its quotes (10005, with the order book, bank or futures
// block of its kind), short quotes (10021) or bar lists (10007) at once;
// afterwards a pusher sends the quotes and the current bars (10004) every
// interval of the subscription, divided by the peer's time scale. History
// file queries (10006) are answered with the board's files (or the script's
// names), which GET "/history/<code>/<period>/<name>" serves with the
// script's faults per file. Quotes and live bars carry the market's prices
// as they are when they are sent. Records every message as "quote/<opcode>"
// and every file GET as "history". Symbols with a distribution (the
// script's list) get it with each of their quotes.
class QuoteFeedService : public MarketService {
public:
    static constexpr const char* kHistoryPath = "/history/";

    QuoteFeedService(MarketScript& script, const MarketBoard& board, const PricePath& prices, double timeScale);
    ~QuoteFeedService() override;

    void addRoutes(httplib::Server& server) override;
    void addQuoteHandlers(GatewayPeer& gateway) override;
    void stop() override;

private:
    struct Subscriptions {
        // Each subscription replaces only its own codes: the client keeps
        // the panes' ticks and the advanced quotes of its panels apart.
        std::set<std::string> ticks;
        std::set<std::string> advanced;
        std::set<std::string> shorts;
        std::set<std::pair<std::string, uint16_t>> klines;
        uint32_t interval = 3000; // milliseconds
    };

    void subscribe(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void klineQuote(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void changeKLine(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void historyFile(GatewayPeer& gateway, uint64_t link, MsgPacket& request);
    void pushLoop();
    // One round of quotes, short quotes and bars to a link; false when the
    // link is gone.
    bool pushTo(GatewayPeer& gateway, uint64_t link, const Subscriptions& subscriptions);
    // False when the link is gone.
    bool sendQuote(GatewayPeer& gateway, uint64_t link, const std::string& code);
    bool sendShortQuote(GatewayPeer& gateway, uint64_t link, const std::string& code);
    // The long and short distribution (server event 2001, kind 5) of a
    // symbol that has one: positions by whole price around the last price,
    // longs at and below it, shorts at and above it. True without one.
    bool sendDistribution(GatewayPeer& gateway, uint64_t link, const GeneratedSymbol& symbol);
    void sendBarList(GatewayPeer& gateway, uint64_t link, const std::string& code, uint16_t period);
    // The bar being made, its high and low as far as they have reached.
    BoardBar liveBar(const GeneratedSymbol& symbol, int period, int64_t at);

    MarketScript& m_script;
    const MarketBoard& m_board;
    const PricePath& m_prices;
    const double m_timeScale;
    GatewayPeer* m_gateway = nullptr;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::map<uint64_t, Subscriptions> m_links;
    std::thread m_pusher;
    RunningExtremes m_extremes;
};

} // namespace peers

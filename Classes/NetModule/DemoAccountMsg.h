#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class DemoOrderStore;
class MsgPacket;
struct DemoOrderReport;

// The demo account's messages on the trade gateway (orders, position closes,
// cancels and stops; order reports, positions and account data; the profit
// ranking and the long/short statistics of the charts' symbols): the
// requests and the handlers, which hand what they read to the order-record
// store, the ranking store, the charts and the notification stack
// (TradeNeighbours). The trade gateway dispatcher is one of these and
// registers the handlers in its table; it sends the requests and keeps the
// "orders ready" flag. Main thread only.
class DemoAccountMsg {
public:
    // A history page shorter than this is the last one.
    static constexpr int kHistoryPageSize = 100;
    // The loading overlay of a request, seconds.
    static constexpr float kLoadingSeconds = 0.5f;
    static constexpr float kNoticeSeconds = 5.0f;

    virtual ~DemoAccountMsg() = default;

    // Hands the message to the trade link; dropped without one.
    virtual void sendPacket(const MsgPacket& message) = 0;
    // 0 while a list of order reports is being applied, 1 after.
    virtual void setOrdersReady(uint8_t ready) = 0;

    // ---- requests ----
    // 30003, only while the main scene exists and with code and exchange:
    // side 'B' or 'S', order kind '0' market or '1' limit, stops 0 for none.
    void sendOrder(const std::string& exchange, const std::string& code, double price, int64_t hands, uint8_t side,
                   uint8_t orderKind, double stopLoss, double takeProfit, int32_t value);
    // 30004.
    void closePosition(const std::string& serial, const std::string& orderId);
    // 30013.
    void cancelOrder(const std::string& serial, const std::string& orderId);
    // 30014, only while the main scene exists.
    void setStopPrices(const std::string& orderId, double stopLoss, double takeProfit);
    // 30016: begin and end in milliseconds since 1970.
    void requestHistoryPage(uint8_t listKind, int64_t begin, int64_t end);
    // 30017: 'd' day, 'w' week, 'm' month, 'a' all.
    void requestRanking(uint8_t period);
    // 30019.
    void requestMoreMoney();
    // 30020: nothing for an empty list.
    void requestSymbolStats(const std::vector<std::string>& keys);

    // ---- handlers (read position just behind the opcode) ----
    void HandleHistoryOrder(MsgPacket& message);          // 30007
    void transactionPositionCallback(MsgPacket& message); // 30008
    void transactionDataCallback(MsgPacket& message);     // 30010
    void HandleRankingEntry(MsgPacket& message);          // 30011
    void HandleHistoryPage(MsgPacket& message);           // 30016
    void HandleRankingList(MsgPacket& message);           // 30018
    void HandleApplyMoney(MsgPacket& message);            // 30019
    void HandleSymbolStats(MsgPacket& message);           // 30020
    void HandleMultiorderReport(MsgPacket& message);      // 30022

private:
    // Applies up to `count` order reports of the message to the store, its
    // updates held and the orders not ready meanwhile; `closed` sees each
    // closed order the store took. Stops at a report that does not read.
    void takeReports(MsgPacket& message, DemoOrderStore& store, uint32_t account, uint16_t count,
                     const std::function<void(const DemoOrderReport&)>& closed);
};

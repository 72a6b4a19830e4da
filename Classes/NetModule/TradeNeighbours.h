#pragma once

#include <cstdint>
#include <string>
#include <vector>

class BankAccountManager;
struct DemoOrderReport;
struct QuoteRecord;

// What the trade gateway's messages (the trade login, the bank messages and
// the demo account) ask of the parts of the program that stand above them or
// come later, beside what they share with the quote gateway's messages
// (NetNeighbours: the network icons, the notices, switching the loading
// overlay off). Each part registers itself here when it exists
// (TradeNeighbours::set...); until then the messages go without it.

// A demo position as the position lists show it.
struct DemoPositionRecord {
    double price = 0;
    double profit = 0;
    bool profitNegative = false;
    bool isLong = true;
    int64_t hands = 0;
    std::string symbolKey;
    std::string exchange;
    std::string code;
    // Exchange text, display name, code, side key, hand count, profit,
    // price, amount.
    std::vector<std::string> texts;
};

// The order-record store's flags and times (0: unset).
struct DemoOrderFlags {
    bool historyLoading = false;
    bool rangeComplete = false;
    bool historyComplete = false;
    bool orderPending = false;
    bool closePending = false;
    bool holdUpdates = false;
    int64_t historyFirstTime = 0;
    int64_t historyLastTime = 0;
    int64_t rangeFirstTime = 0;
    int64_t rangeLastTime = 0;
};

// The demo account's order-record store (OrderRecordManager) with the
// quantity rules (TransactionManager).
class DemoOrderStore {
public:
    virtual ~DemoOrderStore() = default;

    // Stores or updates the order of a report; false when it refuses it.
    virtual bool deaWithHistoryOrder(uint32_t account, const DemoOrderReport& report) = 0;
    // A position under symbol key + "." + side character.
    virtual void setRecord(const std::string& key, const DemoPositionRecord& record) = 0;
    virtual void removeRecord(const std::string& key) = 0;
    virtual void setAccountData(double balance, double margin, uint32_t value, double amountA, double amountB) = 0;
    virtual void removeHistoryEndRow() = 0;
    // Posts "updateOrder" unless updates are held.
    virtual void postUpdateOrder(bool flag, const std::string& text) = 0;
    virtual void eraseByKey(const std::string& orderId) = 0;
    // The closed and canceled records held.
    virtual int countClosedRecords() = 0;
    virtual DemoOrderFlags& flags() = 0;
    // The quantity-rule type of a symbol; 1: hand counts with five implied
    // decimals.
    virtual int getTransactionTypeTag(const std::string& exchange, const std::string& code) = 0;

    // The records' texts again, once the symbol list is in.
    virtual void refreshRecords() = 0;
    // Appends the symbols of the open positions.
    virtual void getPositionSymbols(std::vector<std::string>& codes) = 0;
    // The floating profit of the symbol's positions with the new quote,
    // then the account's totals.
    virtual void updateSymbolProfit(const std::string& code, const QuoteRecord& quote) = 0;
    virtual void sumFloatProfit() = 0;
    // At sign-out: the filter dates and the history bounds back to unset.
    virtual void resetFilterDates() = 0;
    // Every ticket, position and list forgotten.
    virtual void clearAll() = 0;
};

// One entry of the profit ranking: the user id and its five texts (id,
// name, two six-decimal values, the profit with two decimals).
struct RankingRecord {
    int64_t userId = 0;
    std::vector<std::string> texts;
};

// The ranking store (RankingStore); the ranking panel is redrawn through
// NetNeighbours' GatewayPopups.
class RankingList {
public:
    virtual ~RankingList() = default;
    // Stores the user's own entry of a period (own) or adds an entry to the
    // period's list.
    virtual void setRankingList(const std::string& key, const RankingRecord& record, char period, bool own) = 0;
    // Every entry forgotten (a sign-out).
    virtual void clear() = 0;
};

// The chart windows (ChartWindowManager).
class ChartPanes {
public:
    virtual ~ChartPanes() = default;
    // Sends the keys of the symbols of the panes in use with
    // requestSymbolStats; nothing when there are none.
    virtual void sendOpenCodesToTradeServer() = 0;
    // The long/short numbers of a symbol to every pane that shows it.
    virtual void setLongShortRatio(const std::string& key, uint32_t first, uint32_t second) = 0;
    // Every pane reads its trading state again (the bank account's state
    // changed).
    virtual void refreshTradeState() = 0;
};

// The registry. Owners register on the main thread and unregister (null)
// before they go.
class TradeNeighbours {
public:
    static BankAccountManager* bank() { return s_bank; }
    static void setBank(BankAccountManager* bank) { s_bank = bank; }
    static DemoOrderStore* orders() { return s_orders; }
    static void setOrders(DemoOrderStore* orders) { s_orders = orders; }
    static RankingList* ranking() { return s_ranking; }
    static void setRanking(RankingList* ranking) { s_ranking = ranking; }
    static ChartPanes* charts() { return s_charts; }
    static void setCharts(ChartPanes* charts) { s_charts = charts; }

private:
    static inline BankAccountManager* s_bank = nullptr;
    static inline DemoOrderStore* s_orders = nullptr;
    static inline RankingList* s_ranking = nullptr;
    static inline ChartPanes* s_charts = nullptr;
};

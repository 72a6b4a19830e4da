#pragma once

#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/ChartWindow/ChartNeighbours.h"
#include "Classes/UIModule/GeneralModule/LanguageNode.h"
#include "Classes/UIModule/GeneralModule/TradingRecordRow.h"
#include "Classes/UIModule/Transaction/DemoOrderRecord.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class StockInfo;

// The client-side store of the demo account: the tickets the trade gateway
// reports (pending, open, closed, cancelled), the positions per symbol and
// side, the account figures and the floating profit of the open tickets; the
// lists the demo pages show (open tickets, the history with its day headers,
// positions), rebuilt only when their kind or their data changed; the filter
// state of those lists and the bounds of the history loaded; and the marks
// that turn the server's next report into a success or failure notice.
// Every change is announced by "updateOrder" and "updateOrderTotalData".
// One per process; the trade gateway's messages reach it as their
// DemoOrderStore, the tooltips as TradingRecordValues and the chart panes as
// ChartOrderRecords. Times are milliseconds since 1970, shown in local time.
// A ticket's symbol name is that of the language in force: a language switch
// writes the records' texts again. Main thread only.
class OrderRecordManager : public DemoOrderStore,
                           public TradingRecordValues,
                           public ChartOrderRecords,
                           public LanguageNode {
public:
    using OrderRows = std::vector<OrderRow>;
    // A position as kept: its row index (-1), its key and the record.
    struct PositionValue {
        int32_t rowIndex = -1;
        std::string key;
        DemoPositionRecord record;
    };
    using PositionRows = std::map<std::string, PositionValue*>;

    // The keys of the history's placeholder rows.
    static constexpr const char* kHistoryEndKey = "historyEnd";
    static constexpr const char* kDayHeaderKey = "orderTimeItemTag";
    static constexpr const char* kUpdateOrderEvent = "updateOrder";
    static constexpr const char* kTotalDataEvent = "updateOrderTotalData";
    // "updateOrder" kinds.
    static constexpr int32_t kPositionsChanged = 0;
    static constexpr int32_t kHistoryChanged = 1;
    static constexpr int32_t kOpenTicketsChanged = 2;
    // A history page shorter than this ends the requested range.
    static constexpr int kHistoryPageSize = 100;
    // The balance from which no more demo money is asked for.
    static constexpr double kApplyMoneyBelow = 10000;

    static OrderRecordManager* getInstance();
    // Registers the one instance with the trade gateway's messages, the
    // tooltips, the chart panes and the top bar.
    static void install();

    // ---- properties
    virtual bool isHistoryShown() const { return m_historyShown; }
    virtual void setHistoryShown(bool shown) { m_historyShown = shown; }
    virtual const std::string& getSpareText() const { return m_spareText; }
    virtual void setSpareText(const std::string& text) { m_spareText = text; }
    virtual const std::string& getSecondSpareText() const { return m_secondSpareText; }
    virtual void setSecondSpareText(const std::string& text) { m_secondSpareText = text; }
    virtual float getUsdCnyAsk() const { return m_usdCnyAsk; }
    virtual void setUsdCnyAsk(float ask) { m_usdCnyAsk = ask; }
    virtual float getUsdCnyBid() const { return m_usdCnyBid; }
    virtual void setUsdCnyBid(float bid) { m_usdCnyBid = bid; }
    virtual bool isHistoryLoading() const { return m_flags.historyLoading; }
    virtual void setHistoryLoading(bool loading) { m_flags.historyLoading = loading; }
    virtual bool hasNewOrder() const { return m_newOrder; }
    virtual void setNewOrder(bool newOrder) { m_newOrder = newOrder; }
    virtual bool hasBankOrderMark() const { return m_bankOrderMark; }
    virtual void setBankOrderMark(bool mark) { m_bankOrderMark = mark; }
    virtual int64_t getPageMinTime() const { return m_flags.historyFirstTime; }
    virtual void setPageMinTime(int64_t time) { m_flags.historyFirstTime = time; }
    virtual int64_t getPageMaxTime() const { return m_flags.historyLastTime; }
    virtual void setPageMaxTime(int64_t time) { m_flags.historyLastTime = time; }
    virtual bool isRangeComplete() const { return m_flags.rangeComplete; }
    virtual void setRangeComplete(bool complete) { m_flags.rangeComplete = complete; }
    virtual bool isHistoryComplete() const { return m_flags.historyComplete; }
    virtual void setHistoryComplete(bool complete) { m_flags.historyComplete = complete; }
    virtual int64_t getRangeMinTime() const { return m_flags.rangeFirstTime; }
    virtual void setRangeMinTime(int64_t time) { m_flags.rangeFirstTime = time; }
    virtual int64_t getRangeMaxTime() const { return m_flags.rangeLastTime; }
    virtual void setRangeMaxTime(int64_t time) { m_flags.rangeLastTime = time; }
    virtual bool isOrderNoticePending() const { return m_flags.orderPending; }
    virtual void setOrderNoticePending(bool pending) { m_flags.orderPending = pending; }
    virtual bool isCancelNoticePending() const { return m_cancelPending; }
    virtual void setCancelNoticePending(bool pending) { m_cancelPending = pending; }
    virtual bool isEventsHeld() const { return m_flags.holdUpdates; }
    virtual void setEventsHeld(bool held) { m_flags.holdUpdates = held; }

    // ---- tickets (DemoOrderStore)
    bool deaWithHistoryOrder(uint32_t account, const DemoOrderReport& report) override;
    // The status's text key; the notice its report settles (see the marks).
    std::string getStatusKey(char status, const std::string& id, const std::string& name,
                             const std::string& priceText, const std::string& handsText,
                             const std::string& closePriceText, const std::string& openClock,
                             const std::string& closeClock, const std::string& profitText);
    DemoOrderRecord* findRecord(const std::string& id);
    // Clears the list and appends every ticket of the symbol key.
    int collectByCode(const std::string& key, std::vector<DemoOrderRecord*>& out);
    int countClosedRecords() override;
    DemoOrderFlags& flags() override { return m_flags; }
    int getTransactionTypeTag(const std::string& exchange, const std::string& code) override;
    // The lots of one counted hand: hundredths of a lot travel as a count
    // with five implied decimals.
    double handScale(const std::string& exchange, const std::string& code);

    // ---- close notices
    void addCloseNotice(const std::string& id) { m_closeNotices.insert(id); }
    bool hasCloseNotice(const std::string& id) const { return m_closeNotices.count(id) != 0; }
    void removeCloseNotice(const std::string& id) { m_closeNotices.erase(id); }
    void eraseByKey(const std::string& id) override { removeCloseNotice(id); }

    // ---- positions and figures
    void setRecord(const std::string& key, const DemoPositionRecord& record) override;
    void removeRecord(const std::string& key) override;
    PositionValue* findPosition(const std::string& key);
    void setAccountData(double balance, double margin, uint32_t count, double amountA, double amountB) override;
    double getBalance() const { return m_balance; }
    double getMargin() const { return m_margin; }
    double getAmountA() const { return m_amountA; }
    double getAmountB() const { return m_amountB; }
    int32_t getCount() const { return m_count; }
    double getTotalFloatProfit() const { return m_totalFloatProfit; }
    // A member whose balance is below 10000.
    bool canApplyMoney() const;

    // ---- floating profit
    double computeFloatProfit(const QuoteRecord& quote, DemoOrderDetail& detail);
    float getConversionRate(const QuoteRecord& quote, const std::string& key, bool isBuy);
    bool formatPositionProfit(std::string& profitText, std::string& priceText, const QuoteRecord& quote,
                              DemoOrderDetail& detail);
    // The sums of the symbol's open tickets into its positions, recomputed
    // from the quote when asked.
    void updateSymbolProfit(const std::string& key, bool recompute, const QuoteRecord* quote);
    void updateSymbolProfit(const std::string& key, const QuoteRecord& quote) override;
    void setPositionProfit(const std::string& positionKey, double profit);
    void sumFloatProfit() override;
    double getSymbolTotal(const std::string& key) const;

    // ---- lists
    const OrderRows& getOrderList(int32_t kind, bool force);
    const OrderRows& getHistoryList(int32_t kind, bool force);
    const PositionRows& getPositionList(int32_t kind, bool force);
    std::string getHistoryFilterText();
    std::string getOrderFilterText();
    std::string getPositionFilterText();
    void setHistoryDirection(int32_t direction) { m_historyDirection = direction; }
    int32_t getHistoryDirection() const { return m_historyDirection; }
    // False, asking the server for the rest (30016 kind 1), while the
    // history filter's range is not loaded.
    bool ensureHistoryRange();
    void removeHistoryEndRow() override;
    void setHistoryBeginDate(const OrderFilterDate& date);
    void setHistoryEndDate(const OrderFilterDate& date);
    void setOrderBeginDate(const OrderFilterDate& date) { m_orderBegin = date; }
    void setOrderEndDate(const OrderFilterDate& date) { m_orderEnd = date; }
    const OrderFilterDate& getHistoryBeginDate() const { return m_historyBegin; }
    const OrderFilterDate& getHistoryEndDate() const { return m_historyEnd; }
    const OrderFilterDate& getOrderBeginDate() const { return m_orderBegin; }
    const OrderFilterDate& getOrderEndDate() const { return m_orderEnd; }
    void clearHistoryDates();
    void clearOrderDates();
    // Seconds since 1970 of the date's local time; 0 for an unset date.
    static int64_t makeTime(const OrderFilterDate& date);

    // ---- symbol list, subscriptions, resets
    void refreshRecords() override;
    void onLanguageChanged() override { refreshRecords(); }
    void getPositionSymbols(std::vector<std::string>& codes) override;
    void clearAll() override;
    void resetFilterDates() override;

    // ---- events
    void postUpdateOrder(bool, const std::string&) override { postUpdate(kHistoryChanged); }
    void postUpdateOrderList() { postUpdate(kOpenTicketsChanged); }
    void postUpdatePositions() { postUpdate(kPositionsChanged); }
    void postTotalData();

    // ---- the tooltips (TradingRecordValues)
    // The floating profit of the ticket whose symbol key directly followed
    // by its id equals the text.
    double getValueByCode(const std::string& text) const override;
    std::vector<PositionProfitRecord*> getRecordsOfCode(const std::string& code) override;
    void formatProfit(PositionProfitRecord& record, const QuoteRecord& quote) override;

    // ---- the chart panes (ChartOrderRecords)
    std::vector<DemoOrderReport> demoOrders(const std::string& code) override;

    // Back to the state of a new store (tests).
    void resetForTests();

private:
    // Later open time first; equal times by id, so that none is lost.
    struct LaterFirst {
        bool operator()(const DemoOrderRecord* a, const DemoOrderRecord* b) const;
    };

    OrderRecordManager();

    void postUpdate(int32_t kind);
    void clearNoticeMarks();
    // Shows a trade notice of the kind (0 success, 1 failure).
    void showTradeNotice(int kind, const std::string& title, const std::string& message,
                         const std::vector<std::pair<std::string, std::string>>& rows);
    void showKeyNotice(const std::string& key);
    // The texts of a ticket that follow the symbol's price format.
    void writePriceTexts(DemoOrderDetail& detail, const std::string& format);
    // The closed tickets into the history rows, with day headers and the
    // load-more row.
    void rebuildHistory();
    // The ticket out of the closed tickets, while its open time and id are
    // still those it was sorted by.
    void dropClosed(DemoOrderRecord* ticket);

    DemoOrderFlags m_flags;
    bool m_historyShown = false;
    std::string m_spareText = "0";
    std::string m_secondSpareText;
    float m_usdCnyAsk = 0;
    float m_usdCnyBid = 0;
    bool m_newOrder = false;
    bool m_bankOrderMark = false;
    bool m_cancelPending = false;

    std::map<std::string, DemoOrderRecord> m_tickets;
    // The closed tickets, later first. Those closed since the last rebuild
    // wait in m_newlyClosed and are merged in by it: a page of reports adds
    // a hundred at once, and a sorted array is read far faster than a tree.
    std::vector<DemoOrderRecord*> m_closed;
    std::vector<DemoOrderRecord*> m_newlyClosed;
    OrderRows m_openRows;
    int32_t m_openKind = -1;
    bool m_openDirty = false;
    OrderRows m_historyRows;
    int32_t m_historyKind = -1;
    bool m_historyChanged = false;
    bool m_filterChanged = false;
    std::map<std::string, PositionValue> m_positions;
    PositionRows m_positionRows;
    int32_t m_positionKind = -1;
    std::map<std::string, double> m_symbolTotals;
    std::set<std::string> m_closeNotices;
    int32_t m_historyDirection = 0;
    bool m_dateFilter = false;
    OrderFilterDate m_historyBegin;
    OrderFilterDate m_historyEnd;
    OrderFilterDate m_orderBegin;
    OrderFilterDate m_orderEnd;
    double m_balance = 0;
    double m_margin = 0;
    double m_amountA = 0;
    double m_amountB = 0;
    int32_t m_count = 0;
    double m_totalFloatProfit = 0;
    DemoOrderRecord m_historyEndRow;
    DemoOrderRecord m_dayHeaderRow;
    std::map<std::string, PositionProfitRecord> m_profitRecords;
};

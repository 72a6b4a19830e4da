#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BusinessManager;

// One list of the bank account's entrusted orders, with the rows that show
// it. Four exist, one per list type: 2 the current spot orders (order type
// 2), 3 the current deferred orders (order type 1), and 6 and 7 the past
// spot and deferred orders of a date range that the order filter sets. The
// current orders span today to today + 15 days, exchange time. Orders come
// in pages (4012), all current ones again (4032) and one status change at a
// time (4505). Main thread only.
class BusinessCommissionManager {
public:
    using Rows = std::vector<BankListRow<BankOrderRecord>>;

    // The key of the row after which a further page is asked.
    static constexpr const char* kMoreKey = "bCommissionMore";
    // The key of the date-header rows' record.
    static constexpr const char* kHeaderKey = "orderTimeItemTag";
    // The page size of a first or further page.
    static constexpr uint8_t kPageSize = 5;

    // The list of that type, made on first use.
    static BusinessCommissionManager* getTypeInstance2();
    static BusinessCommissionManager* getTypeInstance3();
    static BusinessCommissionManager* getTypeInstance6();
    static BusinessCommissionManager* getTypeInstance7();
    // The list of the type; null for a type other than 2, 3, 6 and 7.
    static BusinessCommissionManager* getTypeInstance(int listType);

    // 4012: a page for the list of the type; other types are ignored.
    static void handleCommissionReply(const rapidjson::Value& json, int listType, const BusinessManager& account);
    // 4032: the current orders of the list of the type again.
    static void handleCommissionMoreReply(const rapidjson::Value& json, int listType, const BusinessManager& account);
    // 4505: answers the push at once and updates the order's status in list
    // 3 (order type 1) or 2 (order type 2). False for a deferred order (its
    // positions change), true otherwise (the storage does).
    static bool onOrderStatusPush(const rapidjson::Value& json);

    explicit BusinessCommissionManager(int listType);

    // The first page (4012); false, sending nothing, without a client id or
    // for a dated list without dates.
    bool requestCommission(const BusinessManager& account);
    // The page after the more row (4012, direction 3).
    void requestPrevPage(const BusinessManager& account);
    // The page after the page buffer (4012, direction 2); the buffer is
    // filled by no reply, so nothing is sent while it is empty.
    void requestNextPage(const BusinessManager& account);
    // The current orders again (4032): as many as the list holds and
    // `extra` more, at most 255; the first page while it holds none. Only
    // lists 2 and 3.
    void requestMore(const BusinessManager& account, int extra);

    void parseCommissionList(const rapidjson::Value& json, const BusinessManager& account);
    void parseCommissionMore(const rapidjson::Value& json, const BusinessManager& account);

    // The rows, latest order first; dated lists put a header row before each
    // date's first order; a more row ends them while a further page exists.
    // Built again when the version differs from the last one or `force` is
    // set.
    const Rows& buildShowList(int version, bool force);
    // Empties the list, its dates and its rows; `withFilter` the filter
    // state too.
    void clearData(bool withFilter);
    // The order under the key, or null.
    const BankOrderRecord* findOrder(const std::string& key) const;

    const std::map<std::string, BankOrderRecord>& orders() const { return m_orders; }
    const std::string& getMoreKey() const { return m_moreKey; }
    void setMoreKey(const std::string& key) { m_moreKey = key; }
    const std::string& getSecondText() const { return m_secondText; }
    void setSecondText(const std::string& text) { m_secondText = text; }
    // The filter's dates, "%04d-%02d-%02d".
    const std::string& getStartDate() const { return m_startDate; }
    void setStartDate(const std::string& date) { m_startDate = date; }
    const std::string& getEndDate() const { return m_endDate; }
    void setEndDate(const std::string& date) { m_endDate = date; }
    int getListType() const { return m_listType; }
    // 1 deferred, 2 spot.
    int getOrderType() const { return m_orderType; }
    bool hasDateFilter() const { return m_dateFilter; }
    // 1 first page, 3 further page.
    uint8_t getDirection() const { return m_direction; }
    BankFilterDate& filterStart() { return m_filterStart; }
    BankFilterDate& filterEnd() { return m_filterEnd; }

private:
    // The list types of the last 4012 and 4032 sent: the kind of the event
    // of a reply that stores nothing.
    static int s_lastPageList;
    static int s_lastMoreList;

    // The range of a request: the filter's, or today to today + 15 days.
    void requestRange(std::string& start, std::string& end) const;
    // Dated lists ask only with a date.
    bool hasDates() const { return !m_dateFilter || !m_startDate.empty() || !m_endDate.empty(); }
    // A page anchored on the record.
    void sendPage(uint8_t direction, const BankOrderRecord& anchor);
    // Stores the rows of a reply ("delegation_detail"); `removes` takes out
    // the orders of rows without lots or weight. Whether a record was
    // stored.
    bool storeRows(const rapidjson::Value& rows, bool more, bool removes, const BusinessManager& account);
    // "updateBOrder" of this list, or of `otherwise` when nothing was stored;
    // the chart markers of the current orders.
    void announce(bool stored, int otherwise) const;
    void dropRows();

    int m_listType;
    int m_orderType;
    bool m_dateFilter;
    std::string m_moreKey;
    std::string m_secondText;
    std::string m_startDate;
    std::string m_endDate;
    std::map<std::string, BankOrderRecord> m_orders;
    Rows m_rows;
    int m_rowVersion = -1;
    BankOrderRecord m_anchor;
    BankOrderRecord m_more;
    BankOrderRecord m_header;
    std::vector<BankOrderRecord> m_pageBuffer;
    uint8_t m_direction = 1;
    BankFilterDate m_filterStart{};
    BankFilterDate m_filterEnd{};
};

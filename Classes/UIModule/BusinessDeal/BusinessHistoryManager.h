#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include <rapidjson/fwd.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class BusinessManager;

// The bank account's matched trades of one order type, with the rows that
// show them: list 4 the spot trades (order type 2), list 5 the deferred ones
// (order type 1). One reply (4019) brings the trades of both and sorts each
// into its list; replies add to a list, which only clearData empties. Main
// thread only.
class BusinessHistoryManager {
public:
    using Rows = std::vector<BankListRow<BankTradeRecord>>;

    static BusinessHistoryManager* getInstance4();
    static BusinessHistoryManager* getInstance5();

    // 4019.
    static void onHistoryReply(const rapidjson::Value& json, const BusinessManager& account);

    explicit BusinessHistoryManager(int listType);

    // The first page of the range; nothing without a client id.
    void requestHistory(const BusinessManager& account, const std::string& start, const std::string& end);
    // The page after the more row.
    void requestPrevPage(const BusinessManager& account);
    // The page after the page buffer; the buffer is filled by no reply, so
    // nothing is sent while it is empty.
    void requestNextPage(const BusinessManager& account);

    // The rows in key order, a header row before each new match number and
    // a more row at the end while a further page exists. Built again when
    // the version differs from the last one or `force` is set.
    const Rows& buildShowList(int version, bool force);
    // Empties the list and its rows; `withFilter` the filter state and the
    // range too.
    void clearData(bool withFilter);

    const std::map<std::string, BankTradeRecord>& trades() const { return m_trades; }
    const std::string& getFirstText() const { return m_firstText; }
    void setFirstText(const std::string& text) { m_firstText = text; }
    const std::string& getSecondText() const { return m_secondText; }
    void setSecondText(const std::string& text) { m_secondText = text; }
    int getListType() const { return m_listType; }
    // 1 deferred, 2 spot.
    int getOrderType() const { return m_orderType; }
    const std::string& getMoreKey() const { return m_moreKey; }
    const std::string& getStartDate() const { return m_startDate; }
    const std::string& getEndDate() const { return m_endDate; }
    // 1 first page, 3 further page.
    uint8_t getDirection() const { return m_direction; }
    BankFilterDate& filterStart() { return m_filterStart; }
    BankFilterDate& filterEnd() { return m_filterEnd; }

private:
    // Stores a trade under its key; `anchors` makes it the one after which
    // the next page is asked.
    void addRecord(const BankTradeRecord& trade, bool anchors);
    void send(uint8_t direction, int64_t anchorOrderNo, const std::string& first, const std::string& third);

    int m_listType;
    int m_orderType;
    std::string m_firstText;
    std::string m_secondText;
    std::map<std::string, BankTradeRecord> m_trades;
    Rows m_rows;
    int m_rowVersion = -1;
    std::string m_moreKey;
    // The record of the more row, and the anchor of the further page.
    BankTradeRecord m_anchor;
    BankTradeRecord m_header;
    std::string m_startDate;
    std::string m_endDate;
    std::vector<BankTradeRecord> m_pageBuffer;
    uint8_t m_direction = 1;
    BankFilterDate m_filterStart{};
    BankFilterDate m_filterEnd{};
};

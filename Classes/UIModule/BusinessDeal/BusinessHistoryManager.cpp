/*
 * Keeps two lists of matched trades, types 4 and 5, and turns them into rows to show.
 * requestHistory starts a query, onHistoryReply sorts the reply's trades into the lists and posts
 * an order update, and buildShowList then makes the rows. When the bank has more, the last trade
 * stored becomes the anchor, from which requestPrevPage asks for the next part. The rows point
 * into m_trades, m_header and m_anchor, so they are valid only while those stay unchanged.
 */
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"

#include "Classes/DataBase/SettingJson.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include <rapidjson/document.h>

BusinessHistoryManager* BusinessHistoryManager::getInstance4()
{
    static BusinessHistoryManager list(4);
    return &list;
}

BusinessHistoryManager* BusinessHistoryManager::getInstance5()
{
    static BusinessHistoryManager list(5);
    return &list;
}

// List 4 stands for order type 2 and list 5 for order type 1, the same pairing by which
// onHistoryReply shares out the trades.
BusinessHistoryManager::BusinessHistoryManager(int listType) : m_listType(listType), m_orderType(listType == 4 ? 2 : 1)
{
    m_header.key = BusinessCommissionManager::kHeaderKey;
}

// The list it is called on does not matter: each trade goes to the list of its own order type. A
// reply without a "transaction_detail" array changes nothing and posts nothing.
void BusinessHistoryManager::onHistoryReply(const rapidjson::Value& json, const BusinessManager& account)
{
    const rapidjson::Value* rows = json.IsObject() ? findJsonMember(json, "transaction_detail") : nullptr;
    if (rows == nullptr || !rows->IsArray())
        return;
    const bool more = bankPageHasMore(json, rows->Size());
    size_t stored = 0;
    BusinessHistoryManager* last = nullptr;
    for (const rapidjson::Value& row : rows->GetArray()) {
        if (getJsonInt64(row, "order_no") == 0)
            continue;
        BankTradeRecord trade = readBankTradeRecord(row, account.getPriceStep(getJsonString(row, "contract_id")));
        last = trade.orderType == 2 ? getInstance4() : getInstance5();
        // The list's size makes the key differ between trades of one match: with 3 trades stored,
        // match 77 gets "77_3".
        trade.key = trade.matchNo + "_" + std::to_string(last->m_trades.size());
        ++stored;
        last->addRecord(trade, more && stored == rows->Size());
    }
    if (last != nullptr) {
        BusinessManager::postOrderUpdate(last->m_listType);
        return;
    }
    // With no trade stored, nothing tells which list was asked for, so both are updated.
    BusinessManager::postOrderUpdate(4);
    BusinessManager::postOrderUpdate(5);
}

void BusinessHistoryManager::addRecord(const BankTradeRecord& trade, bool anchors)
{
    // Each added trade drops the earlier anchor, so an anchor survives only if it was set by the
    // last trade added.
    m_moreKey.clear();
    m_trades[trade.key] = trade;
    if (anchors)
        m_moreKey = trade.key;
}

void BusinessHistoryManager::send(uint8_t direction, int64_t anchorOrderNo, const std::string& first,
                                  const std::string& third)
{
    m_direction = direction;
    // The end date always comes from the last requestHistory; further pages replace only the start
    // date and add the anchor's order and match numbers.
    HandleIcbcMetalMsg::getInstance()->requestMatchedTrades(direction, uint8_t(m_listType), anchorOrderNo, first,
                                                            m_endDate, third);
}

void BusinessHistoryManager::requestHistory(const BusinessManager& account, const std::string& start,
                                            const std::string& end)
{
    if (account.getClientId() == 0)
        return;
    // The old anchor key goes before the new query, but the stored trades stay until clearData.
    m_moreKey.clear();
    m_pageBuffer.clear();
    m_startDate = start;
    m_endDate = end;
    send(HandleIcbcMetalMsg::kFirstQuery, 0, start, "");
}

void BusinessHistoryManager::requestPrevPage(const BusinessManager& account)
{
    // The anchor's key is set only by buildShowList, so that must have run with an anchor present
    // before a further page can be asked for.
    if (account.getClientId() == 0 || m_anchor.key.empty())
        return;
    send(HandleIcbcMetalMsg::kPreviousPage, m_anchor.orderNo, m_anchor.matchDate, m_anchor.matchNo);
}

void BusinessHistoryManager::requestNextPage(const BusinessManager& account)
{
    if (account.getClientId() == 0 || m_pageBuffer.empty())
        return;
    const BankTradeRecord& anchor = m_pageBuffer.back();
    send(HandleIcbcMetalMsg::kNextPage, anchor.orderNo, anchor.matchDate, anchor.matchNo);
}

// The same version returns the rows as they are unless forced. Otherwise a header row precedes
// each run of equal match numbers: trades of matches A, A, B give header, trade, trade, header,
// trade, and an anchor adds one row at the end.
const BusinessHistoryManager::Rows& BusinessHistoryManager::buildShowList(int version, bool force)
{
    if (version == m_rowVersion && !force)
        return m_rows;
    m_rowVersion = version;
    m_rows.clear();
    std::string lastMatch;
    for (const auto& entry : m_trades) {
        if (entry.second.matchNo != lastMatch) {
            lastMatch = entry.second.matchNo;
            m_rows.push_back({lastMatch, &m_header});
        }
        m_rows.push_back({entry.first, &entry.second});
    }
    auto anchored = m_moreKey.empty() ? m_trades.end() : m_trades.find(m_moreKey);
    if (anchored != m_trades.end()) {
        m_anchor.orderNo = anchored->second.orderNo;
        m_anchor.matchDate = anchored->second.matchDate;
        m_anchor.matchNo = anchored->second.matchNo;
        m_anchor.key = BusinessCommissionManager::kMoreKey;
        m_rows.push_back({BusinessCommissionManager::kMoreKey, &m_anchor});
    }
    return m_rows;
}

// The anchor goes too: a further page after a new query starts from that
// query's rows, never from the old ones.
void BusinessHistoryManager::clearData(bool withFilter)
{
    m_moreKey.clear();
    m_trades.clear();
    // The rows hold pointers to the trades just cleared, so they must go with them; the version of
    // -1 makes the next buildShowList with a real version start afresh.
    m_rows.clear();
    m_rowVersion = -1;
    m_anchor = BankTradeRecord();
    if (withFilter) {
        m_filterStart = BankFilterDate{};
        m_filterEnd = BankFilterDate{};
        m_startDate.clear();
        m_endDate.clear();
    }
}

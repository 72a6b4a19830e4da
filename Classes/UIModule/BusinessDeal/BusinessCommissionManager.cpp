/*
 * Keeps four lists of bank orders, one static object per list type, and turns each into sorted
 * rows for display. Requests go out through HandleIcbcMetalMsg; replies are routed by list type,
 * stored in m_orders under the order number and announced with an order update. The built rows
 * point into m_orders, so whatever erases orders must also drop the rows, and buildShowList makes
 * them again. m_moreKey names the order on which the request for a further page is anchored.
 */
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"

#include "Classes/DataBase/SettingJson.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>

// Static, thus shared by the four lists; each request sets its variable just before sending.
int BusinessCommissionManager::s_lastPageList = 3;
int BusinessCommissionManager::s_lastMoreList = 3;

namespace {

// How far ahead the current orders reach, in days.
constexpr int kCurrentOrderDays = 15;

// The order time of a row as a number that sorts like it: trade date and
// declare time without their "-" and "." ("2024-03-05" and "10.30.15" give
// 20240305103015).
int64_t orderTimeKey(const BankOrderRecord& order)
{
    // The order holds only while each part is zero-padded: "9.30.15" would give one digit fewer
    // and sort below the times of other days.
    std::string digits = order.tradeDate + order.declareTime;
    digits.erase(std::remove_if(digits.begin(), digits.end(), [](char c) { return c == '.' || c == '-'; }),
                 digits.end());
    int64_t value = 0;
    // With no digits to read, from_chars leaves the value at 0, so an order without date and time
    // comes last in the newest-first rows.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

bool isCurrentOrderList(int listType)
{
    return listType == 2 || listType == 3;
}

} // namespace

BusinessCommissionManager* BusinessCommissionManager::getTypeInstance2()
{
    // The function-local static lives until the program ends, so callers may keep the pointer and
    // must not delete it.
    static BusinessCommissionManager list(2);
    return &list;
}

BusinessCommissionManager* BusinessCommissionManager::getTypeInstance3()
{
    static BusinessCommissionManager list(3);
    return &list;
}

BusinessCommissionManager* BusinessCommissionManager::getTypeInstance6()
{
    static BusinessCommissionManager list(6);
    return &list;
}

BusinessCommissionManager* BusinessCommissionManager::getTypeInstance7()
{
    static BusinessCommissionManager list(7);
    return &list;
}

BusinessCommissionManager* BusinessCommissionManager::getTypeInstance(int listType)
{
    switch (listType) {
    case 2:
        return getTypeInstance2();
    case 3:
        return getTypeInstance3();
    case 6:
        return getTypeInstance6();
    case 7:
        return getTypeInstance7();
    default:
        return nullptr;
    }
}

void BusinessCommissionManager::handleCommissionReply(const rapidjson::Value& json, int listType,
                                                      const BusinessManager& account)
{
    if (BusinessCommissionManager* list = getTypeInstance(listType))
        list->parseCommissionList(json, account);
}

void BusinessCommissionManager::handleCommissionMoreReply(const rapidjson::Value& json, int listType,
                                                          const BusinessManager& account)
{
    if (BusinessCommissionManager* list = getTypeInstance(listType))
        list->parseCommissionMore(json, account);
}

bool BusinessCommissionManager::onOrderStatusPush(const rapidjson::Value& json)
{
    const int64_t orderNo = getJsonInt64(json, "order_no");
    const int32_t status = getJsonNumber(json, "status", 0);
    const int32_t orderType = getJsonNumber(json, "order_type", 0);
    // Answered before the lookup, so that an order the list does not hold is answered too.
    HandleIcbcMetalMsg::getInstance()->answerOrderStatus(orderNo);
    // The dated lists 6 and 7 are not touched by a push. For any other order type, nothing but the
    // answer is sent.
    BusinessCommissionManager* list = orderType == 1 ? getTypeInstance3() : orderType == 2 ? getTypeInstance2() : nullptr;
    if (list != nullptr) {
        auto order = list->m_orders.find(std::to_string(orderNo));
        if (order != list->m_orders.end()) {
            // Changed in place: rows built earlier point to this same record and so carry the new
            // status without a rebuild.
            order->second.status = status;
            order->second.statusText = bankOrderStatusKey(status);
            BusinessManager::postOrderUpdate(list->m_listType);
        }
    }
    return orderType != 1;
}

BusinessCommissionManager::BusinessCommissionManager(int listType)
    : m_listType(listType), m_orderType(listType == 2 || listType == 6 ? 2 : 1),
      m_dateFilter(listType == 6 || listType == 7)
{
    // These two records belong to the list itself and carry just a key, so that marker rows have
    // something to point to, as order rows do.
    m_more.key = kMoreKey;
    m_header.key = kHeaderKey;
}

void BusinessCommissionManager::requestRange(std::string& start, std::string& end) const
{
    if (m_dateFilter) {
        start = m_startDate;
        end = m_endDate;
    } else {
        start = BusinessManager::getServerDateText();
        end = BusinessManager::getDateDaysAhead(kCurrentOrderDays);
    }
}

bool BusinessCommissionManager::requestCommission(const BusinessManager& account)
{
    if (account.getClientId() == 0 || !hasDates())
        return false;
    // The orders held are left alone, since a first page is merged into them like any other; only
    // the paging state starts again.
    m_moreKey.clear();
    m_pageBuffer.clear();
    s_lastPageList = m_listType;
    std::string start;
    std::string end;
    requestRange(start, end);
    m_anchor = BankOrderRecord();
    m_direction = HandleIcbcMetalMsg::kFirstQuery;
    // A first query has no order to start from, so it is anchored on the last moment of the end
    // date.
    HandleIcbcMetalMsg::getInstance()->requestOrders(uint8_t(m_listType), start, end, m_direction,
                                                     HandleIcbcMetalMsg::kFirstOrderAnchor, end,
                                                     HandleIcbcMetalMsg::kLastTimeOfDay);
    return true;
}

void BusinessCommissionManager::sendPage(uint8_t direction, const BankOrderRecord& anchor)
{
    s_lastPageList = m_listType;
    std::string start;
    std::string end;
    requestRange(start, end);
    m_direction = direction;
    HandleIcbcMetalMsg::getInstance()->requestOrders(uint8_t(m_listType), start, end, direction, anchor.orderNo,
                                                     anchor.tradeDate, anchor.declareTime);
}

void BusinessCommissionManager::requestPrevPage(const BusinessManager& account)
{
    if (account.getClientId() == 0 || m_moreKey.empty() || !hasDates())
        return;
    // The key alone is not enough: the request needs the order's number, date and time, and the
    // order may have been erased since the key was set.
    auto anchored = m_orders.find(m_moreKey);
    if (anchored == m_orders.end())
        return;
    m_anchor = anchored->second;
    sendPage(HandleIcbcMetalMsg::kPreviousPage, m_anchor);
}

void BusinessCommissionManager::requestNextPage(const BusinessManager& account)
{
    if (account.getClientId() == 0 || m_pageBuffer.empty() || !hasDates())
        return;
    sendPage(HandleIcbcMetalMsg::kNextPage, m_pageBuffer.back());
}

void BusinessCommissionManager::requestMore(const BusinessManager& account, int extra)
{
    if (account.getClientId() == 0 || m_dateFilter)
        return;
    // An empty list has no count to ask for, so the first page (4012) is asked instead and
    // s_lastMoreList stays as it was.
    if (m_orders.empty()) {
        requestCommission(account);
        return;
    }
    s_lastMoreList = m_listType;
    m_anchor = BankOrderRecord();
    std::string start;
    std::string end;
    requestRange(start, end);
    HandleIcbcMetalMsg::getInstance()->requestMoreOrders(uint8_t(m_listType), start, end, int(m_orders.size()),
                                                         extra);
}

bool BusinessCommissionManager::storeRows(const rapidjson::Value& rows, bool more, bool removes,
                                          const BusinessManager& account)
{
    bool stored = false;
    bool removed = false;
    for (const rapidjson::Value& row : rows.GetArray()) {
        const int64_t orderNo = getJsonInt64(row, "order_no");
        if (orderNo == 0)
            continue;
        const std::string key = std::to_string(orderNo);
        // Both figures must be 0. A removal does not count as stored, so a page of removals alone
        // returns false and leaves m_moreKey as it was.
        if (removes && getJsonInt64(row, "entrust_number") == 0 && getJsonInt64(row, "entrust_weight") == 0) {
            removed = m_orders.erase(key) != 0 || removed;
            continue;
        }
        // Set anew for each stored row, so the last one wins: orders 11, 12 and 13 leave "13" when
        // more exist, and an empty key otherwise.
        m_moreKey.clear();
        m_orders[key] = readBankOrderRecord(row, account.getPriceStep(getJsonString(row, "contract_id")));
        if (more)
            m_moreKey = key;
        stored = true;
    }
    // Rows of erased orders would point to freed records. Overwritten orders are no problem, as
    // assigning to a map entry keeps its address.
    if (removed)
        dropRows();
    return stored;
}

void BusinessCommissionManager::announce(bool stored, int otherwise) const
{
    BusinessManager::postOrderUpdate(stored ? m_listType : otherwise);
    if (isCurrentOrderList(m_listType))
        BankNeighbours::refreshOrderMarkers();
}

void BusinessCommissionManager::parseCommissionList(const rapidjson::Value& json, const BusinessManager& account)
{
    const rapidjson::Value* rows = json.IsObject() ? findJsonMember(json, "delegation_detail") : nullptr;
    if (rows == nullptr || !rows->IsArray())
        return;
    // Pages add up: orders that this one does not name stay in the list.
    const bool stored = storeRows(*rows, bankPageHasMore(json, rows->Size()), true, account);
    announce(stored, s_lastPageList);
}

// A reply that says more orders exist than it carries (the count is capped)
// keeps the orders it does not name; a complete one replaces the list.
void BusinessCommissionManager::parseCommissionMore(const rapidjson::Value& json, const BusinessManager& account)
{
    const rapidjson::Value* rows = json.IsObject() ? findJsonMember(json, "delegation_detail") : nullptr;
    if (rows == nullptr || !rows->IsArray())
        return;
    const bool more = bankPageHasMore(json, rows->Size());
    // The rows go first, because they point into the map that may be emptied next.
    dropRows();
    if (!more)
        m_orders.clear();
    // Here a row without lots and weight is stored like any other, as `removes` is false.
    const bool stored = storeRows(*rows, more, false, account);
    announce(stored, s_lastMoreList);
}

const BusinessCommissionManager::Rows& BusinessCommissionManager::buildShowList(int version, bool force)
{
    // Orders added by a page show only with a new version or `force`. After dropRows the stored
    // version is -1, so a call with 0 or above builds again.
    if (version == m_rowVersion && !force)
        return m_rows;
    m_rowVersion = version;
    m_rows.clear();
    // The pointers survive later insertions, because std::map does not move its entries.
    for (const auto& entry : m_orders)
        m_rows.push_back({entry.first, &entry.second});
    // Stable, so orders of the same time keep the map's order, which compares the numbers as text.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const BankListRow<BankOrderRecord>& a,
                                                      const BankListRow<BankOrderRecord>& b) {
        return orderTimeKey(*a.record) > orderTimeKey(*b.record);
    });
    if (m_dateFilter) {
        Rows dated;
        // Equal dates are neighbours after the sort, so comparing with the previous one is enough:
        // two orders of the 5th and one of the 4th give header, order, order, header, order. The
        // headers share m_header and differ only in the row's key, the date.
        std::string lastDate;
        for (const auto& row : m_rows) {
            if (row.record->tradeDate != lastDate) {
                lastDate = row.record->tradeDate;
                dated.push_back({lastDate, &m_header});
            }
            dated.push_back(row);
        }
        m_rows.swap(dated);
    }
    // The key can outlive its order, for instance when a complete reply has replaced the list,
    // hence the check.
    if (!m_moreKey.empty() && m_orders.count(m_moreKey) != 0)
        m_rows.push_back({kMoreKey, &m_more});
    return m_rows;
}

void BusinessCommissionManager::dropRows()
{
    m_rows.clear();
    m_rowVersion = -1;
}

void BusinessCommissionManager::clearData(bool withFilter)
{
    m_startDate.clear();
    m_endDate.clear();
    m_moreKey.clear();
    m_secondText.clear();
    m_pageBuffer.clear();
    m_orders.clear();
    dropRows();
    m_anchor = BankOrderRecord();
    if (withFilter) {
        m_filterStart = BankFilterDate{};
        m_filterEnd = BankFilterDate{};
    }
    // Comes last, so that anything reading orders() from here finds the list already empty.
    if (isCurrentOrderList(m_listType))
        BankNeighbours::refreshOrderMarkers();
}

// The pointer is good until that order is erased or the list is emptied; a new page or a status
// push changes the record behind it.
const BankOrderRecord* BusinessCommissionManager::findOrder(const std::string& key) const
{
    auto found = m_orders.find(key);
    return found == m_orders.end() ? nullptr : &found->second;
}

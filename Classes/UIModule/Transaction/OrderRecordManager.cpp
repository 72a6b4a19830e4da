/*
 * Turns order reports of the trade gateway into kept tickets, list rows, notices and update
 * events, and answers lookups on them for tooltips and chart panes. A report goes through
 * deaWithHistoryOrder, which checks it, lets getStatusKey settle the waiting notice marks, writes
 * the ticket into m_tickets, then files it under the open rows or the newly closed tickets and
 * posts the updates. Those lists hold plain pointers into m_tickets, so a ticket must leave them
 * before it is erased. The notice marks are shared state: one report uses them up, so the order of
 * the steps matters.
 */
#include "Classes/UIModule/Transaction/OrderRecordManager.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/UIModule/ChartWindow/ChartWindowManager.h"
#include "Classes/UIModule/ChartWindow/FrameNeighbours.h"
#include "Classes/UIModule/Transaction/TransactionManager.h"
#include "Classes/WorldScene.h"
#include "engine/director/Director.h"
#include "engine/core/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

constexpr float kNoticeSeconds = 5.0f;
constexpr double kFixedHandsScale = 0.00001;
constexpr const char* kNoTime = "0000/00/00 00:00:00";
constexpr const char* kNoClock = "00:00:00";

// Cancelled ('4') counts as closed along with '6', so a cancelled order leaves the open rows and
// goes to the history like a closed one.
bool isClosedStatus(char status)
{
    return status == '6' || status == '4';
}

// The local date and time of milliseconds since 1970, and its clock; "-----"
// and "---" when the time cannot be converted.
void timeTexts(int64_t milliseconds, std::string& dateTime, std::string& clock)
{
    // Whole seconds only: 1999 milliseconds become 1 second.
    const time_t seconds = time_t(milliseconds / 1000);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        dateTime = "-----";
        clock = "---";
        return;
    }
    char buffer[64];
    // The tm fields count years from 1900 and months from 0, so 124 and 0 print as 2024/01. The
    // precision pads with zeros and keeps the texts equally wide.
    std::snprintf(buffer, sizeof buffer, "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    dateTime = buffer;
    std::snprintf(buffer, sizeof buffer, "%.2d:%.2d:%.2d", local.tm_hour, local.tm_min, local.tm_sec);
    clock = buffer;
}

} // namespace

OrderRecordManager* OrderRecordManager::getInstance()
{
    // Built at the first call and kept until the process ends, so the pointers that install hands
    // out stay valid.
    static OrderRecordManager store;
    return &store;
}

void OrderRecordManager::install()
{
    OrderRecordManager* store = getInstance();
    TradeNeighbours::setOrders(store);
    TradingRecordValues::set(store);
    ChartNeighbours::setOrderRecords(store);
    // The balance is read at each call, so a later setAccountData shows without registering again.
    FrameNeighbours::demoTotal = [store] { return store->getBalance(); };
}

OrderRecordManager::OrderRecordManager()
{
    // The two placeholder records live outside m_tickets, so loops over the tickets, such as
    // countClosedRecords, do not meet them.
    m_historyEndRow.id = kHistoryEndKey;
    m_dayHeaderRow.id = kDayHeaderKey;
}

void OrderRecordManager::resetForTests()
{
    clearAll();
    // Assigned in place: a reference taken earlier from flags() still points at the live flags.
    m_flags = DemoOrderFlags();
    m_historyShown = false;
    m_usdCnyAsk = 0;
    m_usdCnyBid = 0;
    m_cancelPending = false;
    m_symbolTotals.clear();
    m_closeNotices.clear();
    m_historyBegin = m_historyEnd = m_orderBegin = m_orderEnd = OrderFilterDate();
    m_balance = m_margin = m_amountA = m_amountB = 0;
    m_count = 0;
    m_totalFloatProfit = 0;
    m_profitRecords.clear();
}

// Strict order for the closed tickets. It reads openTime and id through the pointers, so neither
// may change while a ticket sits in a sorted list; times 500, 900, 500 with ids b, c, a give c, a,
// b.
bool OrderRecordManager::LaterFirst::operator()(const DemoOrderRecord* a, const DemoOrderRecord* b) const
{
    if (a->detail.openTime != b->detail.openTime)
        return a->detail.openTime > b->detail.openTime;
    return a->id < b->id;
}

int OrderRecordManager::getTransactionTypeTag(const std::string& exchange, const std::string& code)
{
    return TransactionManager::getInstance()->getTransactionTypeTag(exchange, code);
}

double OrderRecordManager::handScale(const std::string& exchange, const std::string& code)
{
    // A count of 150000 fixed hands gives 1.5 lots; for other types the count is already the
    // amount shown.
    return getTransactionTypeTag(exchange, code) == TransactionManager::kFixedHands ? kFixedHandsScale : 1.0;
}

// ---- notices and events

void OrderRecordManager::clearNoticeMarks()
{
    // The close notices are kept per ticket and stay as they are; a caller that knows the ticket
    // removes its own with removeCloseNotice.
    m_flags.orderPending = false;
    m_flags.closePending = false;
    m_cancelPending = false;
}

void OrderRecordManager::showTradeNotice(int kind, const std::string& title, const std::string& message,
                                         const std::vector<std::pair<std::string, std::string>>& rows)
{
    // Without a notices object the notice is dropped, not kept for later, and the mark that led to
    // it is already used up.
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showTradeResult(kind, title, message, rows);
}

void OrderRecordManager::showKeyNotice(const std::string& key)
{
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice(key, kNoticeSeconds, false);
}

void OrderRecordManager::postUpdate(int32_t kind)
{
    // Held updates are lost, not queued, and setEventsHeld posts nothing itself, so whoever ends
    // the hold must post the kinds that changed.
    if (m_flags.holdUpdates)
        return;
    UpdateOrderEventData data;
    data.kind = kind;
    // The data lives in this stack frame; a listener must copy what it needs and not keep the
    // pointer.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, kUpdateOrderEvent, &data);
}

void OrderRecordManager::postTotalData()
{
    // Not subject to holdUpdates: the totals are announced even while a list of reports is being
    // taken in.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, kTotalDataEvent);
}

// More than a lookup: it also shows and uses up the waiting notice, so calling it twice for one
// report gives the same key but no second notice.
std::string OrderRecordManager::getStatusKey(char status, const std::string& id, const std::string& name,
                                             const std::string& priceText, const std::string& handsText,
                                             const std::string& closePriceText, const std::string& openClock,
                                             const std::string& closeClock, const std::string& profitText)
{
    // A mark set before sending shows its notice once, then is cleared.
    auto noticeOnce = [&](bool& mark, int kind, const char* key) {
        if (!mark)
            return;
        // Cleared before the notice is shown, so a call that comes back here from the notice
        // cannot show it again.
        mark = false;
        showTradeNotice(
            kind, key, name,
            {{"recordTitle_2_11", priceText}, {"recordTitle_2_8", handsText}, {"recordTitle_2_7", openClock}});
    };
    switch (status) {
    case '0':
        noticeOnce(m_flags.orderPending, 0, "orderSuccess");
        return "OrderStatus_New";
    // A fill settles no mark here; an orderPending mark still set stays for a later report.
    case '2':
        return "OrderStatus_Filled";
    case '4':
        noticeOnce(m_cancelPending, 0, "cancelSuccess");
        return "OrderStatus_Canceled";
    case '5':
        noticeOnce(m_flags.orderPending, 1, "orderFailed");
        return "OrderStatus_Rejected";
    case '6':
        // Closing is tracked by ticket id rather than by one shared mark, so several tickets may
        // wait at once and each gets its own notice. The id is removed first, so a repeated report
        // of the same close stays silent.
        if (hasCloseNotice(id)) {
            removeCloseNotice(id);
            showTradeNotice(0, "orderClosed", name,
                            {{"recordTitle_1_9", closePriceText},
                             {"recordTitle_1_8", closeClock},
                             {"recordTitle_1_10", profitText}});
        }
        return "OrderStatus_Closed";
    // Reached by '1', '3' and '7', as deaWithHistoryOrder turns away anything outside '0' to '7'.
    // If both marks are set, both failures are shown.
    default:
        noticeOnce(m_flags.orderPending, 1, "orderFailed");
        noticeOnce(m_cancelPending, 1, "cancelFailed");
        return "OrderStatus_Max";
    }
}

// ---- tickets

void OrderRecordManager::writePriceTexts(DemoOrderDetail& detail, const std::string& format)
{
    // The prices are read from the detail, not from a report, so the texts can be written again
    // for a kept ticket; the detail's prices must be set before this runs.
    const char* f = format.c_str();
    detail.texts[DemoOrderDetail::kOrderPriceText] = FormatDoubleFmt(detail.orderPrice, f);
    detail.texts[DemoOrderDetail::kFillPriceText] = FormatDoubleFmt(detail.fillPrice, f);
    detail.texts[DemoOrderDetail::kClosePriceText] = FormatDoubleFmt(detail.closePrice, f);
    detail.texts[DemoOrderDetail::kStopLossText] = FormatDoubleFmt(detail.stopLoss, f);
    detail.texts[DemoOrderDetail::kTakeProfitText] = FormatDoubleFmt(detail.takeProfit, f);
}

// Returns true only when the report was stored. The early exits leave m_tickets untouched, and the
// checks run from the least usable report to the most: missing symbol or bad time, server error,
// unknown status, missing id.
bool OrderRecordManager::deaWithHistoryOrder(uint32_t account, const DemoOrderReport& report)
{
    const char status = char(report.status);
    const bool closedNow = isClosedStatus(status);
    // A close time of 0 is accepted and means not closed yet; only a negative one is refused. Both
    // marks are dropped so that an unrelated later report does not settle them.
    if (report.closeTime < 0 || report.code.empty() || report.exchange.empty()) {
        clearNoticeMarks();
        showKeyNotice("unknowErr");
        return false;
    }
    // Code first, then exchange: "ABC" and "X" give "ABC.X". demoOrders cuts the exchange out
    // again by the length of the code, so both must keep the same form.
    const std::string key = report.code + "." + report.exchange;
    StockData* symbols = StockData::getInstance();
    // Until the symbol list is loaded, a symbol made of the report stands in.
    const StockInfo provisional(report.exchange, "", report.code, "", 0);
    const StockInfo* symbol = symbols->isLoaded() ? symbols->getStockInfo(key) : &provisional;
    const bool known = symbol != nullptr && !symbol->exchange.empty();
    const std::string exchangeText = known ? symbol->exchange : LanguageDataBase::getText("agreementExpire");
    const std::string nameText = known ? symbol->shownName() : LanguageDataBase::getText("agreementExpire");
    // An open ticket of a symbol the list no longer has is still the
    // account's: it is kept under the expired name so that it can be closed.
    if (!closedNow && !known)
        APPLOG(applog::LOG_LEVEL_ERROR, "deaWithHistoryOrder Code is nil, OrderID %s, varietyName %s",
               report.orderId.c_str(), report.code.c_str());

    // Needs only a symbol, not a known one: an entry with an empty exchange still gives its own
    // format. Two decimals serve when there is none.
    const std::string priceFormat = symbol != nullptr ? symbol->getPriceFormat() : "%.2f";
    const std::string priceText = FormatDoubleFmt(report.price, priceFormat.c_str());
    const std::string nameCode = nameText + "\n" + report.code;
    const std::string handsText = FormatDouble6(double(report.hands) * handScale(report.exchange, report.code));
    const std::string closePriceText = FormatDoubleFmt(report.price3, priceFormat.c_str());
    const std::string profitText = FormatDouble2(report.profit, true);

    // A report without an order time takes the server clock, which counts seconds. The cast comes
    // before the multiplication because 1700000000 * 1000 does not fit in 32 bits.
    const int64_t openTime = report.orderTime > 0 ? report.orderTime : int64_t(getServerTime()) * 1000;
    std::string openText = kNoTime;
    std::string openClock = kNoClock;
    if (openTime > 0)
        timeTexts(openTime, openText, openClock);
    // A ticket not closed yet has close time 0 and keeps these zero texts instead of showing a
    // date in 1970.
    std::string closeText = kNoTime;
    std::string closeClock = kNoClock;
    if (report.closeTime > 0)
        timeTexts(report.closeTime, closeText, closeClock);

    // Made only for a failure: a page of reports shows none.
    const auto failedRows = [&]() -> std::vector<std::pair<std::string, std::string>> {
        return {{"recordTitle_2_11", priceText}, {"recordTitle_2_8", handsText}, {"recordTitle_2_7", openClock}};
    };
    if (report.errorCode != 0) {
        // An error is shown only if this client waits for an answer: an order, a cancel or the
        // close of this very ticket. Errors among old reports pass silently.
        if (!m_flags.orderPending && !m_cancelPending && !hasCloseNotice(report.orderId))
            return false;
        clearNoticeMarks();
        removeCloseNotice(report.orderId);
        // The code is part of the text key: error 12 asks for "orderError_12".
        showTradeNotice(1, "orderError_" + std::to_string(report.errorCode), nameCode, failedRows());
        return false;
    }
    if (status < '0' || status > '7') {
        clearNoticeMarks();
        removeCloseNotice(report.orderId);
        showKeyNotice("billingErr1");
        APPLOG(applog::LOG_LEVEL_INFO, "transactionOrderCallback failed status is  [%c], client is is %s, account id %d",
               status, report.clientOrderId.c_str(), int(account));
        return false;
    }
    // An empty id cannot be stored: all such reports would share one entry of m_tickets.
    if (report.orderId.empty()) {
        if (m_flags.orderPending || m_cancelPending) {
            clearNoticeMarks();
            showTradeNotice(1, "orderFailed", nameCode, failedRows());
        }
        APPLOG(applog::LOG_LEVEL_INFO, "transactionOrderCallback failed orderID is null, clientID is %s, account is %d",
               report.clientOrderId.c_str(), int(account));
        return false;
    }

    // Read before getStatusKey, which clears orderPending for status '0'; read after it, a newly
    // placed order would not set the new order mark.
    const bool newMark = m_flags.orderPending && !closedNow;
    const std::string statusKey = getStatusKey(status, report.orderId, nameText, priceText, handsText,
                                               closePriceText, openClock, closeClock, profitText);
    auto found = m_tickets.find(report.orderId);
    // The old status must be read before the ticket is overwritten below. For a ticket not seen
    // before, unchanged and moved are both false; '0' to '2' is unchanged, '2' to '6' is moved.
    const bool wasClosed = found != m_tickets.end() && isClosedStatus(found->second.detail.status);
    const bool unchanged = found != m_tickets.end() && wasClosed == closedNow;
    const bool moved = found != m_tickets.end() && wasClosed != closedNow;

    // Creates the ticket at its first report. Map entries do not move when others are added, so
    // the pointers held by the rows and the closed lists stay good.
    DemoOrderRecord& ticket = m_tickets[report.orderId];
    // The closed set is ordered by open time: the ticket leaves it while its
    // time may change.
    if (wasClosed) {
        dropClosed(&ticket);
        m_historyChanged = true;
    }
    ticket.id = report.orderId;
    DemoOrderDetail& d = ticket.detail;
    d.key = key;
    d.openTime = openTime;
    d.extra = report.valueC;
    d.isNew = 0;
    d.status = status;
    d.filledHands = report.valueA;
    d.fillPrice = report.price2;
    d.closeTime = report.closeTime;
    d.stopLoss = report.stopLoss;
    d.takeProfit = report.takeProfit;
    d.orderPrice = report.price;
    d.contractSize = report.valueE;
    d.closePrice = report.price3;
    d.idText = report.orderId;
    d.handsText = handsText;
    d.profitText = profitText;
    // Negative zero equals 0 and is stored as plain 0.0, so no minus sign can come from it later.
    d.profit = report.profit == 0 ? 0.0 : report.profit;
    d.isBuy = report.side == 'B' ? 1 : 0;
    d.texts[DemoOrderDetail::kIdText] = report.orderId;
    d.texts[DemoOrderDetail::kExchangeText] = exchangeText;
    d.texts[DemoOrderDetail::kNameText] = nameText;
    d.texts[DemoOrderDetail::kCodeText] = report.code;
    d.texts[DemoOrderDetail::kOpenTimeText] = openText;
    d.texts[DemoOrderDetail::kHandsText] = handsText;
    d.texts[DemoOrderDetail::kCloseTimeText] = closeText;
    d.texts[DemoOrderDetail::kProfitText] = profitText;
    // Status, side and price kind are stored as text keys, while the symbol's name is stored as
    // shown text.
    d.texts[DemoOrderDetail::kStatusText] = statusKey;
    d.texts[DemoOrderDetail::kSideText] = report.side == 'B' ? "stockTickBuy" : "stockTickSel";
    d.texts[DemoOrderDetail::kPriceKindText] = report.orderKind == '0' ? "transactionMarketPrice" : "transactionLimitPrice";
    writePriceTexts(d, priceFormat);

    if (closedNow) {
        // A ticket that was closed before and is reported again comes here too, after dropClosed,
        // and so is sorted in afresh with its new time.
        m_newlyClosed.push_back(&ticket);
        m_historyChanged = true;
        if (moved) {
            const size_t before = m_openRows.size();
            // The row must go as soon as the ticket closes, or the sum of floating profit below
            // would still count it.
            m_openRows.erase(std::remove_if(m_openRows.begin(), m_openRows.end(),
                                            [&ticket](const OrderRow& row) { return row.record == &ticket; }),
                             m_openRows.end());
            // The sum and the totals event are needed only if a row really went; the rows may not
            // hold this ticket.
            if (m_openRows.size() != before) {
                m_openDirty = true;
                sumFloatProfit();
                postTotalData();
            }
        }
        postUpdate(kHistoryChanged);
        if (moved)
            postUpdate(kOpenTicketsChanged);
    } else {
        if (status == '0')
            d.isNew = 1;
        // Every report of a held ticket with stops, the fill of a pending
        // order and a change of its stops too: a ticket closed by its own
        // stop says so.
        if (status == '2' && (std::fabs(d.stopLoss) >= 0.000001 || std::fabs(d.takeProfit) >= 0.000001))
            addCloseNotice(ticket.id);
        if (newMark)
            setNewOrder(true);
        m_openDirty = true;
        // A ticket that was already open keeps its row, which points at the record just rewritten;
        // a second row would count its profit twice. New and reopened tickets get one here.
        if (!unchanged) {
            m_openRows.push_back({ticket.id, &ticket});
            sumFloatProfit();
            postTotalData();
        }
        postUpdate(kOpenTicketsChanged);
    }
    // The panes of the symbol mark a single report; a list of reports
    // refreshes every pane's marks once at its end.
    if ((status == '2' || status == '0') && !m_flags.holdUpdates && WorldScene::exists())
        ChartWindowManager::getInstance()->onOrderRecord(report);
    return true;
}

DemoOrderRecord* OrderRecordManager::findRecord(const std::string& id)
{
    // The pointer stays valid while other tickets come and go, but not once this ticket is erased.
    auto found = m_tickets.find(id);
    return found != m_tickets.end() ? &found->second : nullptr;
}

int OrderRecordManager::collectByCode(const std::string& key, std::vector<DemoOrderRecord*>& out)
{
    out.clear();
    // Scans all tickets in the order of their id texts, so "10" comes before "9".
    for (auto& entry : m_tickets)
        if (entry.second.detail.key == key)
            out.push_back(&entry.second);
    return int(out.size());
}

int OrderRecordManager::countClosedRecords()
{
    int count = 0;
    for (const auto& entry : m_tickets)
        if (isClosedStatus(entry.second.detail.status))
            ++count;
    return count;
}

// ---- positions and figures

void OrderRecordManager::setRecord(const std::string& key, const DemoPositionRecord& record)
{
    auto found = m_positions.find(key);
    if (found == m_positions.end()) {
        // A new position starts without a row (-1) and announces the list change; an existing one
        // is updated in place below, so pointers to it in m_positionRows hold.
        m_positions[key] = PositionValue{-1, key, record};
        postUpdatePositions();
        return;
    }
    found->second.record = record;
    // No quote is at hand, so the tickets' last floating profits are summed as they are.
    updateSymbolProfit(record.symbolKey, false, nullptr);
}

void OrderRecordManager::removeRecord(const std::string& key)
{
    auto found = m_positions.find(key);
    if (found == m_positions.end())
        return;
    // Must come before the erase, which destroys the record this symbol key is read from.
    m_symbolTotals.erase(found->second.record.symbolKey);
    m_positions.erase(found);
    m_positionKind = -1;
    // The rows point into m_positions, so they are dropped before anyone can read the erased
    // entry; the kind goes back to its starting value with them.
    m_positionRows.clear();
    postUpdatePositions();
}

OrderRecordManager::PositionValue* OrderRecordManager::findPosition(const std::string& key)
{
    auto found = m_positions.find(key);
    return found != m_positions.end() ? &found->second : nullptr;
}

void OrderRecordManager::setAccountData(double balance, double margin, uint32_t count, double amountA,
                                        double amountB)
{
    m_balance = balance;
    m_margin = margin;
    m_count = int32_t(count);
    m_amountA = amountA;
    m_amountB = amountB;
    postTotalData();
}

bool OrderRecordManager::canApplyMoney() const
{
    // A balance of 9999.99 passes, 10000 does not, and a login type other than 0 never does.
    return UserData::getInstance()->getLoginType() == 0 && m_balance < kApplyMoneyBelow;
}

// ---- what others read

double OrderRecordManager::getValueByCode(const std::string& text) const
{
    // The text "ABC.X17" finds ticket "17" of symbol "ABC.X". With no match the result is 0, which
    // a caller cannot tell from a profit of zero.
    for (const auto& entry : m_tickets)
        if (entry.second.detail.key + entry.first == text)
            return entry.second.detail.floatProfit;
    return 0;
}

std::vector<PositionProfitRecord*> OrderRecordManager::getRecordsOfCode(const std::string& code)
{
    // Expects the full symbol key, as in "ABC.X". The symbol's old records are erased first, so
    // pointers from an earlier call for it end here, while those of other symbols stay valid.
    for (auto entry = m_profitRecords.begin(); entry != m_profitRecords.end();)
        entry = entry->second.code == code ? m_profitRecords.erase(entry) : std::next(entry);
    std::vector<PositionProfitRecord*> records;
    for (const OrderRow& row : m_openRows) {
        const DemoOrderDetail& d = row.record->detail;
        if (d.key != code)
            continue;
        PositionProfitRecord& record = m_profitRecords[row.record->id];
        // A profit of exactly 0 counts as a rise.
        record = {d.key, row.record->id, d.status, d.floatProfit, d.floatProfit >= 0};
        records.push_back(&record);
    }
    return records;
}

void OrderRecordManager::formatProfit(PositionProfitRecord& record, const QuoteRecord& quote)
{
    DemoOrderRecord* ticket = findRecord(record.identifier);
    // The ticket may have gone since the record was made; the record then keeps its last values.
    if (ticket == nullptr)
        return;
    std::string profitText;
    std::string priceText;
    record.rise = formatPositionProfit(profitText, priceText, quote, ticket->detail);
    // Read after formatPositionProfit, which takes the detail by plain reference and may change
    // it. The two texts it fills are not used here.
    record.expectedProfit = ticket->detail.floatProfit;
}

// Rebuilds reports from the kept tickets, whatever their status. Only the bare code is compared,
// so tickets of the same code on different exchanges are returned together; fields not set below
// keep the report's defaults.
std::vector<DemoOrderReport> OrderRecordManager::demoOrders(const std::string& code)
{
    std::vector<DemoOrderReport> reports;
    for (const auto& entry : m_tickets) {
        const DemoOrderDetail& d = entry.second.detail;
        if (d.texts[DemoOrderDetail::kCodeText] != code)
            continue;
        DemoOrderReport report;
        report.orderId = entry.first;
        report.code = code;
        // Skips the code and the dot: from "ABC.X" with a code of 3 letters, the text from
        // position 4 is "X". The min keeps substr from throwing when the key is shorter than that.
        report.exchange = d.key.substr(std::min(d.key.size(), code.size() + 1));
        report.price = d.orderPrice;
        report.side = d.isBuy ? 'B' : 'S';
        report.valueA = d.filledHands;
        report.orderTime = d.openTime;
        report.price2 = d.fillPrice;
        report.status = uint8_t(d.status);
        report.price3 = d.closePrice;
        report.closeTime = d.closeTime;
        report.profit = d.profit;
        report.stopLoss = d.stopLoss;
        report.takeProfit = d.takeProfit;
        report.valueE = d.contractSize;
        reports.push_back(report);
    }
    return reports;
}

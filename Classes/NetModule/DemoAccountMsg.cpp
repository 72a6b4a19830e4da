/*
 * Builds the demo account's requests and turns the gateway's replies into records for the order
 * store, the ranking list and the charts. Requests leave through sendPacket, which the deriving
 * class supplies, and replies come back later through that class's opcode map. The targets are
 * looked up through NetNeighbours and TradeNeighbours at the time of use and may be null, so they
 * are tested first. History pages and multi-order reports share takeReports, which holds the
 * store's updates and marks the orders as not ready; its callers mark them ready again and post
 * one update. Fields are written and read strictly in message order.
 */
#include "Classes/NetModule/DemoAccountMsg.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/NetModule/TradeOpcodes.h"
#include "netcore/MsgPacket.h"

#include <algorithm>
#include <cmath>

namespace {

// Amounts this close to 0 are rounding left-overs of the server.
constexpr double kAmountEpsilon = 0.000001;
// Hand counts of quantity-rule type 1 carry five implied decimals.
constexpr int kFixedHandsType = 1;
// A raw count of 250000 stands for 2.5 hands.
constexpr double kFixedHandsScale = 0.00001;

// Works on both signs: 0.0000004 and -0.0000004 become 0, while 0.01 stays. A NaN fails the
// comparison and passes through unchanged, so a caller has to catch it beforehand.
double dropRoundingDust(double value)
{
    return std::fabs(value) < kAmountEpsilon ? 0.0 : value;
}

void showLoading()
{
    if (LoadingOverlay* loading = NetNeighbours::loading())
        loading->showLoading(DemoAccountMsg::kLoadingSeconds, false);
}

// Widens [first, last] to hold the time; 0 counts as unset.
void widen(int64_t& first, int64_t& last, int64_t time)
{
    // Two separate tests, because the first time seen sets both ends: from 0 and 0, a time of 500
    // gives 500 and 500, and a following 300 gives 300 and 500.
    if (first == 0 || time < first)
        first = time;
    if (last == 0 || time > last)
        last = time;
}

// An entry of the profit ranking: the user id as text, the name, B and C
// with six decimals, A (the profit) with two.
RankingRecord rankingRecord(int64_t userId, const std::string& name, double a, double b, double c)
{
    RankingRecord record;
    record.userId = userId;
    // The order is that of the shown columns, not of the message: A is read first of the three
    // amounts but stands last here.
    record.texts = {std::to_string(userId), name, FormatDouble6(b), FormatDouble6(c), FormatDouble2(a, true)};
    return record;
}

// A whole entry of the profit ranking: the name, the period, the user id,
// then A, B and C.
RankingRecord readRankingEntry(MsgPacket& message, uint8_t& period)
{
    std::string name;
    int64_t userId = 0;
    double a = 0;
    double b = 0;
    double c = 0;
    // The period goes out through the reference because the record does not hold it. Whether the
    // reads succeeded is left to the caller, who can ask the message.
    message.readString(name).readUInt8(period).readInt64(userId).readDouble(a).readDouble(b).readDouble(c);
    return rankingRecord(userId, name, a, b, c);
}

} // namespace

// ---- requests ----

void DemoAccountMsg::sendOrder(const std::string& exchange, const std::string& code, double price, int64_t hands,
                               uint8_t side, uint8_t orderKind, double stopLoss, double takeProfit, int32_t value)
{
    // The scene supplies the serial number, so without it no order can be made. Leaving before the
    // overlay and the pending flag are set keeps both from standing for an order that was never
    // sent.
    GatewayScene* scene = NetNeighbours::scene();
    if (scene == nullptr || code.empty() || exchange.empty())
        return;
    showLoading();
    if (DemoOrderStore* store = TradeNeighbours::orders())
        store->flags().orderPending = true;
    const std::string serial = std::to_string(scene->nextSerial());
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_PLACE_ORDER);
    message.writeString(serial).writeString(code).writeString(exchange);
    message.writeDouble(price);
    message.writeInt64(hands);
    message.writeUInt8(side);
    message.writeUInt8(orderKind);
    message.writeDouble(stopLoss);
    message.writeDouble(takeProfit);
    message.writeInt32(value);
    sendPacket(message);
    // Files the order under the serial that went out in the message, with the key in the form
    // code.exchange, so code "AB" on exchange "XY" gives "AB.XY".
    SessionMgr::getInstance()->addClosePositionEvent(code + "." + exchange, serial, double(hands));
}

void DemoAccountMsg::closePosition(const std::string& serial, const std::string& orderId)
{
    showLoading();
    if (DemoOrderStore* store = TradeNeighbours::orders())
        store->flags().closePending = true;
    // The serial is the caller's, unlike in sendOrder and setStopPrices, which draw a new one from
    // the scene.
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_CLOSE_POSITION);
    message.writeString(serial).writeString(orderId).writeString("");
    sendPacket(message);
}

void DemoAccountMsg::cancelOrder(const std::string& serial, const std::string& orderId)
{
    // The order leaves the store under its order id before the request goes out; the gateway's
    // answer is not awaited. A close only sets a pending flag and keeps its record.
    showLoading();
    if (DemoOrderStore* store = TradeNeighbours::orders())
        store->eraseByKey(orderId);
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_CANCEL_ORDER);
    message.writeString(serial).writeString(orderId).writeString("");
    sendPacket(message);
}

void DemoAccountMsg::setStopPrices(const std::string& orderId, double stopLoss, double takeProfit)
{
    // Needed for the serial number only; without a scene neither overlay nor message appears.
    GatewayScene* scene = NetNeighbours::scene();
    if (scene == nullptr)
        return;
    showLoading();
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_SET_STOP);
    message.writeString(std::to_string(scene->nextSerial())).writeString(orderId);
    // Both prices travel in every request, so a caller who changes one has to pass the current
    // value of the other as well.
    message.writeDouble(stopLoss);
    message.writeDouble(takeProfit);
    sendPacket(message);
}

void DemoAccountMsg::requestHistoryPage(uint8_t listKind, int64_t begin, int64_t end)
{
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_HISTORY_PAGE);
    message.writeUInt8(listKind);
    message.writeInt64(begin);
    message.writeInt64(end);
    sendPacket(message);
    // Setting the flag after sending is in time: the reply is dispatched by the pump in a later
    // step on the same thread. HandleHistoryPage clears it, for an empty page too.
    if (DemoOrderStore* store = TradeNeighbours::orders())
        store->flags().historyLoading = true;
}

void DemoAccountMsg::requestRanking(uint8_t period)
{
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_RANKING_REQUEST);
    message.writeUInt8(period);
    sendPacket(message);
}

void DemoAccountMsg::requestMoreMoney()
{
    // The opcode alone is the request; the result returns under the same opcode to
    // HandleApplyMoney.
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_APPLY_MONEY);
    sendPacket(message);
}

void DemoAccountMsg::requestSymbolStats(const std::vector<std::string>& keys)
{
    if (keys.empty())
        return;
    MsgPacket message;
    message.resetCmd16(CMD_DEMO_SYMBOL_STATS);
    // The count precedes the keys, so two keys go out as 2, key, key. HandleSymbolStats reads a
    // single key with its two numbers from a message.
    message.writeUInt32(uint32_t(keys.size()));
    for (const std::string& key : keys)
        message.writeString(key);
    sendPacket(message);
}

// ---- handlers ----

void DemoAccountMsg::HandleApplyMoney(MsgPacket& message)
{
    uint32_t unused = 0;
    uint16_t result = 0;
    message.readUInt32(unused).readUInt16(result);
    // Results from 3 upward share one text: 2 gives "applyMoneyMsg2", while 3 and 7 both give
    // "applyMoneyMsg3".
    if (NetNotices* notices = NetNeighbours::notices())
        notices->showKeyNotice("applyMoneyMsg" + std::to_string(std::min<int>(result, 3)), kNoticeSeconds, false);
}

void DemoAccountMsg::HandleSymbolStats(MsgPacket& message)
{
    uint32_t unused = 0;
    std::string key;
    uint32_t first = 0;
    uint32_t second = 0;
    message.readUInt32(unused).readString(key).readUInt32(first).readUInt32(second);
    ChartPanes* charts = TradeNeighbours::charts();
    if (NetNeighbours::scene() != nullptr && charts != nullptr)
        charts->setLongShortRatio(key, first, second);
}

void DemoAccountMsg::HandleRankingEntry(MsgPacket& message)
{
    uint32_t unused = 0;
    uint8_t period = 0;
    message.readUInt32(unused);
    // The call also fills period, so it has to come before period is used below. This entry is
    // filed under its real user id, whereas HandleRankingList files the others under their place.
    const RankingRecord entry = readRankingEntry(message, period);
    if (RankingList* ranking = TradeNeighbours::ranking())
        ranking->setRankingList(std::to_string(entry.userId), entry, char(period), false);
}

// The user's own entry first (with the period and the user id), then the
// others by place: their user id is their place, their period the first's.
// Reading stops at the end of the message, whatever the count says.
void DemoAccountMsg::HandleRankingList(MsgPacket& message)
{
    uint32_t unused = 0;
    uint32_t count = 0;
    message.readUInt32(unused).readUInt32(count);
    // The count includes the user's own entry, so 0 means that there is nothing to read, not even
    // a period.
    if (count == 0 || message.readFailed())
        return;
    RankingList* ranking = TradeNeighbours::ranking();
    uint8_t period = 0;
    const RankingRecord own = readRankingEntry(message, period);
    // Without a whole first entry the period is not reliable, and the others depend on it; the
    // list and the popup then stay untouched.
    if (message.readFailed())
        return;
    if (ranking != nullptr)
        ranking->setRankingList(std::to_string(own.userId), own, char(period), true);
    std::string name;
    double a = 0;
    double b = 0;
    double c = 0;
    // Starts at 1 because the own entry used up one of the count: a count of 4 leaves places 1 to
    // 3. Reading goes on without a ranking list, which is tested only when an entry is stored.
    for (uint32_t place = 1; place < count; ++place) {
        message.readString(name).readDouble(a).readDouble(b).readDouble(c);
        // An entry cut off by the end of the message is dropped whole; those before it stay, and
        // the popup is still told.
        if (message.readFailed())
            break;
        if (ranking != nullptr)
            ranking->setRankingList(std::to_string(place), rankingRecord(place, name, a, b, c), char(period), false);
    }
    GatewayPopups* popups = NetNeighbours::popups();
    if (NetNeighbours::scene() != nullptr && popups != nullptr)
        popups->postUpdateRanking(period);
}

void DemoAccountMsg::transactionDataCallback(MsgPacket& message)
{
    uint32_t unused = 0;
    double balance = 0;
    double margin = 0;
    uint32_t value = 0;
    double amountA = 0;
    double amountB = 0;
    double amountC = 0;
    message.readUInt32(unused).readDouble(balance).readDouble(margin).readUInt32(value);
    message.readDouble(amountA).readDouble(amountB).readDouble(amountC);
    // Has to come before dropRoundingDust, which lets a NaN through.
    if (std::isnan(margin)) {
        APPLOG(applog::LOG_LEVEL_INFO, "error: transactionDataCallback TakeTheMargin is NAN");
        margin = 0;
    }
    if (DemoOrderStore* store = TradeNeighbours::orders())
        store->setAccountData(dropRoundingDust(balance), dropRoundingDust(margin), value, dropRoundingDust(amountA),
                              dropRoundingDust(amountB));
}

void DemoAccountMsg::transactionPositionCallback(MsgPacket& message)
{
    uint32_t account = 0;
    std::string code;
    std::string exchange;
    int64_t hands = 0;
    uint8_t side = 0;
    double price = 0;
    double amount = 0;
    double profit = 0;
    message.readUInt32(account).readString(code).readString(exchange).readInt64(hands).readUInt8(side);
    message.readDouble(price).readDouble(amount).readDouble(profit);
    DemoOrderStore* store = TradeNeighbours::orders();
    if (store == nullptr)
        return;
    const std::string symbolKey = code + "." + exchange;
    // Until the symbol list is loaded, a record made of the message stands
    // in for the symbol.
    const StockInfo placeholder(exchange, "", code, "", 0);
    const StockInfo* symbol = &placeholder;
    StockData* symbols = StockData::getInstance();
    // Once the list is loaded, a symbol it does not know is an error and the position is dropped.
    // Before that, the placeholder lets early positions through.
    if (symbols->isLoaded()) {
        symbol = symbols->getStockInfo(symbolKey);
        if (symbol == nullptr) {
            APPLOG(applog::LOG_LEVEL_DEBUG,
                   "error: TransactionPositionCallback Code is nil, account %d, varietyName  %s", int(account),
                   code.c_str());
            return;
        }
    }
    // The side is part of the key, so long and short positions in one symbol are separate records:
    // side 'S' gives "AB.XY.S", and side 0 leaves the key ending in the dot.
    std::string recordKey = symbolKey + ".";
    if (side != 0)
        recordKey += char(side);
    // No hands left means the position is closed; the removal needs the same key that setRecord
    // used, side included.
    if (hands == 0) {
        store->removeRecord(recordKey);
        return;
    }
    // Only 'S' is short; any other side, 0 included, counts as long.
    const bool isLong = side != 'S';
    const double handScale = store->getTransactionTypeTag(exchange, code) == kFixedHandsType ? kFixedHandsScale : 1.0;
    DemoPositionRecord record;
    record.price = price;
    record.profit = dropRoundingDust(profit);
    // Taken from the cleaned profit, so a left-over of -0.0000004 is not marked as a loss.
    record.profitNegative = record.profit < 0;
    record.isLong = isLong;
    // The record keeps the raw count; only the shown text is scaled. The text also drops the sign,
    // since the direction has an entry of its own.
    record.hands = hands;
    record.symbolKey = symbolKey;
    record.exchange = exchange;
    record.code = code;
    const std::string priceFormat = symbol->getPriceFormat();
    record.texts = {symbol->exchange,
                    symbol->shownName(),
                    code,
                    isLong ? "recordCastMore" : "recordAirdrop",
                    FormatDouble6(std::fabs(double(hands) * handScale)),
                    FormatDoubleFmt(record.profit, priceFormat.c_str()),
                    FormatDoubleFmt(price, priceFormat.c_str()),
                    FormatDouble6(amount)};
    store->setRecord(recordKey, record);
}

void DemoAccountMsg::HandleHistoryOrder(MsgPacket& message)
{
    uint32_t account = 0;
    message.readUInt32(account);
    DemoOrderReport report;
    report.read(message);
    DemoOrderStore* store = TradeNeighbours::orders();
    if (store == nullptr)
        return;
    store->deaWithHistoryOrder(account, report);
    // Comes after the store took the report, so whoever sees the orders as ready finds it there.
    setOrdersReady(1);
}

void DemoAccountMsg::takeReports(MsgPacket& message, DemoOrderStore& store, uint32_t account, uint16_t count,
                                 const std::function<void(const DemoOrderReport&)>& closed)
{
    DemoOrderFlags& flags = store.flags();
    // Held while the reports go in, so that a page ends in the one update its caller posts. The
    // orders stay not ready on return; the caller sets them ready after its own flags are right.
    flags.holdUpdates = true;
    setOrdersReady(0);
    for (uint16_t i = 0; i < count; ++i) {
        DemoOrderReport report;
        // A report that cannot be read ends the loop, not the method: earlier reports stay and the
        // hold below is still released.
        if (!report.read(message))
            break;
        // The store has to be called first: with the two tests swapped, reports that are not
        // closed would never reach it. The callback sees only closed reports that the store
        // accepted.
        if (store.deaWithHistoryOrder(account, report) && report.status == DemoOrderReport::kClosed)
            closed(report);
    }
    flags.holdUpdates = false;
}

void DemoAccountMsg::HandleHistoryPage(MsgPacket& message)
{
    uint32_t account = 0;
    uint8_t listKind = 0;
    uint16_t count = 0;
    message.readUInt32(account).readUInt8(listKind).readUInt16(count);
    DemoOrderStore* store = TradeNeighbours::orders();
    if (store == nullptr)
        return;
    DemoOrderFlags& flags = store->flags();
    // An empty page means nothing more is to come. A listKind other than 0 belongs to the list of
    // a chosen time range, 0 to the general history, and each has its own flag and time span.
    if (count == 0) {
        (listKind != 0 ? flags.rangeComplete : flags.historyComplete) = true;
        store->removeHistoryEndRow();
        flags.historyLoading = false;
    } else {
        takeReports(message, *store, account, count, [&](const DemoOrderReport& report) {
            if (listKind != 0) {
                // A page below kHistoryPageSize is the last one of its range. The test uses the
                // count the message announces, not the number of reports read so far.
                if (count < kHistoryPageSize)
                    flags.rangeComplete = true;
                widen(flags.rangeFirstTime, flags.rangeLastTime, report.orderTime);
            } else {
                widen(flags.historyFirstTime, flags.historyLastTime, report.orderTime);
            }
        });
        flags.historyLoading = false;
        setOrdersReady(1);
    }
    // Posted after the hold is released and the flags are final, and for an empty page as well,
    // since the end of the list changes what is shown.
    store->postUpdateOrder(true, "");
}

void DemoAccountMsg::HandleMultiorderReport(MsgPacket& message)
{
    uint32_t account = 0;
    uint16_t count = 0;
    message.readUInt32(account).readUInt16(count);
    APPLOG(applog::LOG_LEVEL_INFO, "HandleMultiorderReport %d", int(count));
    DemoOrderStore* store = TradeNeighbours::orders();
    if (store == nullptr)
        return;
    DemoOrderFlags& flags = store->flags();
    if (count == 0) {
        flags.historyComplete = true;
    } else {
        // A closed report in the batch suggests that older ones may exist, so the history is
        // opened for paging again.
        takeReports(message, *store, account, count,
                    [&flags](const DemoOrderReport&) { flags.historyComplete = false; });
        // Asks the whole store and not just this batch: with no closed record at all there is
        // nothing to page back from, and the history counts as complete.
        if (store->countClosedRecords() == 0)
            flags.historyComplete = true;
        setOrdersReady(1);
        if (GatewayScene* scene = NetNeighbours::scene())
            scene->refreshOrderMarkers();
    }
    store->postUpdateOrder(true, "");
}

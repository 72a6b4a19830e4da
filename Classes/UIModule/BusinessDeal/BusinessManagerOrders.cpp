/*
 * Turns typed prices and hand counts into bank orders, sends them, and folds the results back into
 * the account's records. The contract kind, deferred or spot, decides how a price is scaled,
 * whether margin or storage bounds the hands, and which flag an order carries. A limit price runs
 * from priceToValue into sendLimitOrder, and the bank's answer comes back through
 * spotDeferredCall. Orders and results share the position book, whose sides are keyed by the
 * contract plus "_0" for long or "_1" for short; the stop values live in those records and go once
 * a close is answered.
 */
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/CustomEvents.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "Classes/DebugModule/ILogManager.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/NetNeighbours.h"
#include "Classes/NetModule/NetNotices.h"
#include "Classes/NetModule/SessionMgr.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <charconv>
#include <cmath>

// The order rules, the orders and their results.

namespace {

// Matched whole and case-sensitively. A deferred contract missing here counts as spot: its orders
// carry the spot flag, skip the check of free hands, and its largest hands ignore the margin
// rates.
constexpr const char* kDeferredContracts[] = {"Ag(T+D)",  "mAu(T+D)", "Au(T+D)", "Au(T+N2)",
                                              "Au(T+N1)", "NYAuTN06", "NYAuTN12"};

constexpr int kSpotKind = 1;
constexpr int kDeferredKind = 2;
// The flag that every spot order carries instead of the close flag.
constexpr uint8_t kSpotFlag = 9;
constexpr uint8_t kMarketOrderType = 4;
constexpr int kBuy = 1;
// Margin rates are in ten-thousandths.
constexpr double kRateScale = 0.0001;
// The take-profit and stop-loss service's success, and its direction of a
// long side.
constexpr int kServiceOk = 200;
// Not an order direction: in an order 2 is a sell.
constexpr int kLongDirection = 2;

// The leading decimal digits of a text; 0 for none or for a number beyond
// 64 bits.
int64_t leadingNumber(const std::string& text)
{
    // from_chars skips neither spaces nor a plus sign, so " 460" yields 0, while a leading minus
    // is accepted. It stops at the first other character: "5230.7" yields 5230.
    int64_t value = 0;
    const char* end = text.data() + text.size();
    if (std::from_chars(text.data(), end, value).ec != std::errc())
        return 0;
    return value;
}

} // namespace

int BusinessManager::getContractKind(const std::string& code)
{
    const bool deferred = std::any_of(std::begin(kDeferredContracts), std::end(kDeferredContracts),
                                      [&code](const char* contract) { return code == contract; });
    return deferred ? kDeferredKind : kSpotKind;
}

// Prices are typed in units and sent in hundredths: "460.55" is 46055 and
// "460.555" 46055 too (further decimals are cut), "460" 46000. Silver counts
// whole units.
double BusinessManager::priceToValue(const std::string& priceText, const std::string& code, bool keepStep) const
{
    if (code.empty() || priceText.empty())
        return 0;
    const double step = getContractKind(code) == kSpotKind && !keepStep ? 0.001 : 1.0;
    // Cut at the point before scaling: "5230.7" for "Ag(T+D)" becomes 5230 and then 523000.
    if (isSilverContract(code))
        return std::trunc(double(leadingNumber(priceText)) * step) * 100;
    std::string digits = priceText;
    const size_t point = digits.find('.');
    const size_t units = point == std::string::npos ? digits.size() : point;
    if (point != std::string::npos)
        digits.erase(point, 1);
    // Padding before the cut gives two decimals however many were typed: "460.5" turns into
    // "4605", then "460500", and its first 3 + 2 digits are "46050".
    digits = (digits + "00").substr(0, units + 2);
    return double(leadingNumber(digits)) * step;
}

// The pair holds the short hands first, then the long ones. Buying is costed at the ask and
// selling at the bid.
std::pair<int64_t, int64_t> BusinessManager::computeMaxHands(const std::string& code) const
{
    const int64_t handUnit = getHandUnit(code);
    const int kind = getContractKind(code);
    auto rates = m_marginRates.find(code);
    // A spot contract goes on without rates, so the iterator may be at the end and must be read in
    // the deferred branch alone.
    if (kind == kDeferredKind && rates == m_marginRates.end())
        return {0, 0};
    const StockInfo* symbol = StockData::getInstance()->getStockInfo(code + kBankMarketSuffix);
    if (symbol == nullptr)
        return {0, 0};
    const double funds = double(m_balance.transactionBalance) * 0.01;
    // An unknown contract has a hand unit of 0 and so a cost of 0; it gets no hands instead of a
    // division by zero. A negative balance also ends at 0.
    auto handsFor = [funds](double cost) -> int64_t {
        return cost <= 0 ? 0 : std::max<int64_t>(0, int64_t(std::floor(funds / cost)));
    };
    // The quote's prices are single precision, and so is their product with
    // the hand unit.
    double longCost = double(float(handUnit) * symbol->quote.ask);
    double shortCost = double(float(handUnit) * symbol->quote.bid);
    if (kind == kDeferredKind) {
        // With a balance of 100000, a hand unit of 1000, an ask of 460 and a rate of 1000, one
        // hand costs 460000 * 0.1 = 46000, so 2 hands fit.
        longCost *= double(rates->second.icbcLongMarginRate) * kRateScale;
        shortCost *= double(rates->second.icbcShortMarginRate) * kRateScale;
        return {handsFor(shortCost), handsFor(longCost)};
    }
    // A spot sale is also bounded by the storage it sells from.
    auto stored = m_storage.records().find(code);
    int64_t shortHands = 0;
    if (stored != m_storage.records().end() && handUnit > 0) {
        // Storage counts millionths of a gram: 250000000 is 250 grams, which covers 2 hands of 100
        // grams.
        const double grams = double(stored->second.availableStorage) * 1e-9 * 1000;
        const int64_t fromStorage = std::max<int64_t>(0, int64_t(std::floor(grams / double(handUnit))));
        shortHands = std::min(handsFor(shortCost), fromStorage);
    }
    return {shortHands, handsFor(longCost)};
}

// The pointer leads into the book itself, so writes through it change the stored record, and it
// must not be kept beyond that record's life.
BankPosition* BusinessManager::closedSide(const std::string& code, int direction)
{
    auto& positions = m_positions.positions();
    auto side = positions.find(code + (direction == kBuy ? "_1" : "_0"));
    return side == positions.end() ? nullptr : &side->second;
}

void BusinessManager::clearStopValues(BankPosition& side)
{
    side.stopLossPrice = 0;
    side.takeProfitPrice = 0;
    side.stopLots = 0;
    side.stopId = 0;
    side.stopDirection = 0;
}

void BusinessManager::sendMarketOrder(const std::string& code, int64_t hands, int direction)
{
    if (code.empty() || m_clientId == 0)
        return;
    const int kind = getContractKind(code);
    // A deferred market order goes out with flag 0 and thus opens a position; closing goes through
    // sendLimitOrder.
    HandleIcbcMetalMsg::getInstance()->placeOrder(code, kMarketOrderType, 0, hands, uint8_t(direction),
                                                  uint8_t(kind), kind == kSpotKind ? kSpotFlag : 0);
}

void BusinessManager::sendLimitOrder(const std::string& code, double price, int64_t hands, int closeFlag,
                                     int orderType, int direction)
{
    if (m_clientId == 0)
        return;
    const int kind = getContractKind(code);
    // Spot orders drop the caller's close flag, so the check below concerns deferred closes alone.
    const uint8_t flag = kind == kSpotKind ? kSpotFlag : uint8_t(closeFlag);
    if (flag == 1) {
        const BankPosition* side = closedSide(code, direction);
        // Hands frozen by pending closes are not free: with 10 held and 4 frozen, 6 pass and 7 are
        // refused. Widening to 64 bits first lets the difference go below zero.
        if (side == nullptr || hands > int64_t(side->position) - int64_t(side->offsetFrozen)) {
            showKeyNotice("closeBusinessOrderErr", kNoticeSeconds);
            return;
        }
    }
    // Contracts without a price unit are priced in thousandths.
    const double multiplier = getPriceUnit(code) != 0 ? 1 : 1000;
    // The price leaves as an integer: without a price unit 46.5 is sent as 46500, with one 46055
    // stays 46055. Any remaining fraction is cut.
    HandleIcbcMetalMsg::getInstance()->placeOrder(code, uint8_t(orderType), int64_t(multiplier * price), hands,
                                                  uint8_t(direction), uint8_t(kind), flag);
}

void BusinessManager::spotDeferredCall(const rapidjson::Value& json, const std::string& code, uint8_t kind,
                                       uint8_t direction, uint8_t closeFlag)
{
    APPLOG(applog::LOG_LEVEL_INFO, "BusinessManager::spotDeferredCall %s, %d, %d, %d", code.c_str(), int(kind),
           int(direction), int(closeFlag));
    // Filled before the branches because a refused close and an accepted order both post it.
    BankOrderEvent refreshed;
    refreshed.value = kind;
    refreshed.flag = true;
    if (!json.IsObject()) {
        // A refused close still drops the side's stops: the bank has
        // cancelled them with the order.
        BankPosition* side = closeFlag == 1 && !code.empty() ? closedSide(code, direction) : nullptr;
        // Refused opens and spot orders end here, as does a close whose side is no longer held.
        if (side == nullptr)
            return;
        clearStopValues(*side);
        HandleIcbcMetalMsg::getInstance()->requestPositionsRefresh("", HandleIcbcMetalMsg::kFirstQuery);
        postCustomEventToAllViews("onRefreshOrder", &refreshed);
        return;
    }
    if (code.empty())
        return;
    const int64_t entrustBalance = getJsonInt64(json, "entrust_balance");
    const int64_t entrustNumber = getJsonInt64(json, "entrust_number");
    const int64_t orderNo = getJsonInt64(json, "icbc_order_no");
    const int64_t fees = getJsonInt64(json, "exchange_fee") + getJsonInt64(json, "icbc_fee");
    SessionMgr::getInstance()->addClosePositionEvent(code + kBankMarketSuffix, std::to_string(orderNo),
                                                     double(entrustNumber));
    std::string title = "bOrderSucess";
    if (closeFlag == 1) {
        title = "bOrderSucess2";
        if (BankPosition* side = closedSide(code, direction))
            clearStopValues(*side);
    }
    // The current orders of list 2 are the bank's spot orders (order type 2
    // on the wire), those of list 3 its deferred ones.
    if (kind == kSpotKind) {
        // Each kind renews its own order list and the records it settles in: storage for spot,
        // positions for deferred.
        BusinessCommissionManager::getTypeInstance2()->requestMore(*this, 1);
        requestStorageAgain();
    } else if (kind == kDeferredKind) {
        BusinessCommissionManager::getTypeInstance3()->requestMore(*this, 1);
        requestPositionsAgain();
    }
    onTransferReply(json);
    // Without a notice display the result is not shown, but the panels still get their refresh
    // event.
    if (NetNotices* notices = NetNeighbours::notices()) {
        // Balance and fees arrive in hundredths, and the balance also takes the price step:
        // 4605500 shows as 46055 with a price unit and as 46.055 without one. Fees of 1250 are
        // 12.5.
        notices->showTradeResult(
            0, title, code,
            {{"recordTitle_k_2", FormatDoubleDigits(double(entrustBalance) * 0.01 * getPriceStep(code), "%.6f", 6)},
             {"recordTitle_k_1", std::to_string(entrustNumber)},
             {"recordTitle_k_0", FormatDouble2(double(fees) * 0.01, true)}});
    }
    postCustomEventToAllViews("onRefreshOrder", &refreshed);
}

void BusinessManager::updateTakeProfitStopLoss(const rapidjson::Value& json)
{
    if (!json.IsObject())
        return;
    // A reply without a status reads as 0 and is handled as a refusal.
    if (getJsonNumber(json, "status", 0) != kServiceOk) {
        // A refusal without a reason still tells that nothing was set.
        const std::string message = getJsonString(json, "message");
        if (message.empty())
            showKeyNotice("takeProfitStopLossFailed", kNoticeSeconds);
        else
            showTextNotice(message, kNoticeSeconds);
        return;
    }
    const rapidjson::Value* data = findJsonMember(json, "data");
    // A reply for another client must not touch this account's positions, and is dropped without a
    // notice.
    if (data == nullptr || !data->IsObject() || readClientId(*data, "clientId") != m_clientId)
        return;
    const std::string contractId = getJsonString(*data, "contractId");
    const int direction = getJsonNumber(*data, "tradeDirection", 0);
    auto& positions = m_positions.positions();
    // Any direction other than 2, a missing one included, selects the short side.
    auto side = positions.find(contractId + (direction == kLongDirection ? "_0" : "_1"));
    if (side == positions.end())
        return;
    BankPosition& position = side->second;
    position.stopLossPrice = getJsonNumber(*data, "stopLossPrice", 0);
    position.takeProfitPrice = getJsonNumber(*data, "stopProfitPrice", 0);
    position.stopLots = getJsonNumber(*data, "entrustNumber", 0);
    // Zero lots mean that no entry remains, so its id is cleared as well.
    position.stopId = position.stopLots != 0 ? getJsonNumber(*data, "id", 0) : 0;
    position.stopDirection = uint8_t(direction);
    showKeyNotice("takeProfitStopLossSuccess", kNoticeSeconds);
    HandleIcbcMetalMsg::getInstance()->requestPositionsRefresh("", HandleIcbcMetalMsg::kFirstQuery);
    // The panels are told at once and can show the values just stored, without waiting for the
    // requested positions.
    postOrderUpdate(0);
    SessionMgr::getInstance()->addOrderEvent(contractId + kBankMarketSuffix, std::to_string(position.stopId),
                                             direction);
}

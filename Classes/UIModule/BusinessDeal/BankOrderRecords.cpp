/*
 * Turns the rows of order and trade replies into records. Each reader first copies the raw members
 * and then derives the display fields from them, so a derived line must stay below the members it
 * reads. Prices, quantities and amounts arrive as scaled integers and are converted here, while
 * type and status are stored as language keys, not as finished text.
 */
#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/UIModule/Calendar/CalendarNet.h"

#include <rapidjson/document.h>

#include <algorithm>

namespace {

// The server's "hh.mm.ss" as "hh:mm:ss".
std::string withColons(std::string time)
{
    // Works on its own copy, so the record's raw time keeps its dots.
    std::replace(time.begin(), time.end(), '.', ':');
    return time;
}

std::string typeKey(int32_t direction, int32_t flag)
{
    // Direction 1 with flag 0 gives "bType_1_0"; unlike the status key, the result is not looked
    // up here.
    return "bType_" + std::to_string(direction) + "_" + std::to_string(flag);
}

} // namespace

bool bankPageHasMore(const rapidjson::Value& json, size_t rows)
{
    // With 20 rows loaded, a count of 21 means a further page; any other count, including a
    // missing one read as 0 against 20 rows, means none.
    return getJsonInt64(json, "actual_row") == int64_t(rows) + 1;
}

std::string bankOrderStatusKey(int32_t status)
{
    const std::string key = "bOrderStatue_" + std::to_string(status);
    // A status the language data has no entry for falls back to a key of its own, so an unknown
    // code never ends up as a key that was just found missing.
    return LanguageDataBase::getLangData(key, false) != nullptr ? key : "bOrderStatue_None";
}

BankOrderRecord readBankOrderRecord(const rapidjson::Value& row, double priceStep)
{
    BankOrderRecord order;
    order.tradingType = getJsonNumber(row, "trading_type", 0);
    order.orderNo = getJsonInt64(row, "order_no");
    order.tradeDate = getJsonString(row, "trade_date");
    order.declareTime = getJsonString(row, "declaretime");
    order.marketId = getJsonNumber(row, "market_id", 0);
    order.status = getJsonNumber(row, "status", 0);
    order.orderType = getJsonNumber(row, "order_type", 0);
    order.businessDirection = getJsonNumber(row, "business_direction", 0);
    order.positionFlag = getJsonNumber(row, "position_flag", 0);
    order.contractId = getJsonString(row, "contract_id");
    order.matchPrice = getJsonInt64(row, "match_price");
    order.entrustNumber = getJsonNumber(row, "entrust_number", 0);
    order.entrustWeight = getJsonInt64(row, "entrust_weight");
    order.remnantNumber = getJsonInt64(row, "remnant_number");
    order.remnantWeight = getJsonInt64(row, "remnant_weight");
    order.exOrderNo = getJsonString(row, "ex_order_no");
    order.revocationTime = getJsonString(row, "revocation_time");
    order.channelSign = getJsonNumber(row, "channel_sign", 0);
    // Date and time are joined by a space, with the time still as the server sent it; the colons
    // are put in only for the display text.
    order.orderTime = int32_t(CalendarNet::parsePubTime(order.tradeDate + " " + order.declareTime));
    // The integer counts hundredths of the price step: 45012 gives 450.12 at a step of 1 and
    // 90.024 at a step of 0.2. The unrounded value is kept beside its text.
    order.priceValue = double(order.matchPrice) * 0.01 * priceStep;
    order.insertTime = getJsonString(row, "inser_time");
    // Without an insert time the parser is not called and the value keeps its default.
    if (!order.insertTime.empty())
        order.insertTimeValue = int32_t(CalendarNet::parsePubTime(order.insertTime));
    order.key = std::to_string(order.orderNo);
    order.timeText = withColons(order.declareTime);
    order.typeText = typeKey(order.businessDirection, order.positionFlag);
    order.priceText = FormatDouble2(order.priceValue, true);
    order.entrustText = std::to_string(order.entrustNumber);
    order.remnantText = std::to_string(order.remnantNumber);
    order.statusText = bankOrderStatusKey(order.status);
    return order;
}

BankTradeRecord readBankTradeRecord(const rapidjson::Value& row, double priceStep)
{
    BankTradeRecord trade;
    trade.matchNo = getJsonString(row, "match_no");
    trade.businessDirection = getJsonNumber(row, "business_direction", 0);
    trade.contractId = getJsonString(row, "contract_id");
    trade.matchDate = getJsonString(row, "match_date");
    trade.matchTime = getJsonString(row, "match_time");
    trade.matchPrice = getJsonInt64(row, "match_price");
    trade.matchQuantity = getJsonInt64(row, "match_quantity");
    trade.matchHand = getJsonInt64(row, "match_hand");
    trade.amount = getJsonInt64(row, "amount");
    trade.orderNo = getJsonInt64(row, "order_no");
    // The cast keeps the low eight bits, so these four codes must lie within 0 to 255; 256 would
    // read as 0.
    trade.orderType = uint8_t(getJsonNumber(row, "order_type", 0));
    trade.positionFlag = uint8_t(getJsonNumber(row, "position_flag", 0));
    trade.tradingType = uint8_t(getJsonNumber(row, "trading_type", 0));
    trade.icbcCloseFlag = uint8_t(getJsonNumber(row, "icbc_close_flag", 0));
    trade.transactionFee = getJsonInt64(row, "transaction_fee");
    trade.basicMarginRate = getJsonInt64(row, "basic_margin_rate");
    // "2020-01-05" shows as "20-01-05"; a date of another length whole.
    const std::string date = trade.matchDate.size() == 10 ? trade.matchDate.substr(2) : trade.matchDate;
    trade.dateTimeText = date + " " + withColons(trade.matchTime);
    trade.typeText = typeKey(trade.businessDirection, trade.positionFlag);
    // Scaled as in the order reader, so an order and its trades show the same price only when both
    // get the same step.
    trade.priceText = FormatDouble2(double(trade.matchPrice) * 0.01 * priceStep, true);
    // The quantity counts billionths: 1500000000 becomes 1.5 before formatting.
    trade.quantityText = FormatDouble6(double(trade.matchQuantity) * 1e-9);
    // Hundredths again, but independent of the price step: 12345 becomes 123.45.
    trade.amountText = FormatDouble2(double(trade.amount) * 0.01, true);
    return trade;
}

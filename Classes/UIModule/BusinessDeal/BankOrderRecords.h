#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The entrusted orders and the matched trades of the bank account, as the
// bank's order and trade replies carry them, with the texts their rows show.
// Money and prices are read in 64 bits: hundredths of the currency unit,
// prices scaled by the contract's price step (1.0 or 0.001).

// An entrusted order ("delegation_detail" row).
struct BankOrderRecord {
    int32_t tradingType = 0;
    int64_t orderNo = 0;
    std::string tradeDate;
    // As the server sends it, its parts separated by ".".
    std::string declareTime;
    int32_t marketId = 0;
    int32_t status = 0;
    // 1 deferred, 2 spot.
    int32_t orderType = 0;
    int32_t businessDirection = 0;
    int32_t positionFlag = 0;
    std::string contractId;
    int64_t matchPrice = 0;
    int32_t entrustNumber = 0;
    // Millionths.
    int64_t entrustWeight = 0;
    int64_t remnantNumber = 0;
    int64_t remnantWeight = 0;
    std::string exOrderNo;
    std::string revocationTime;
    int32_t channelSign = 0;
    // Trade date and declare time as an instant, seconds.
    int32_t orderTime = 0;
    double priceValue = 0;
    std::string insertTime;
    int32_t insertTimeValue = 0;
    std::string key;
    // The declare time with ":", the type key "bType_<direction>_<flag>",
    // the price, the entrusted and the remaining lots, the status key.
    std::string timeText;
    std::string typeText;
    std::string priceText;
    std::string entrustText;
    std::string remnantText;
    std::string statusText;
};

// A matched trade ("transaction_detail" row).
struct BankTradeRecord {
    std::string matchNo;
    int32_t businessDirection = 0;
    std::string contractId;
    std::string matchDate;
    // As the server sends it, its parts separated by ".".
    std::string matchTime;
    int64_t matchPrice = 0;
    // Billionths of the weight unit.
    int64_t matchQuantity = 0;
    int64_t matchHand = 0;
    int64_t amount = 0;
    int64_t orderNo = 0;
    // 1 deferred, 2 spot.
    uint8_t orderType = 0;
    uint8_t positionFlag = 0;
    uint8_t tradingType = 0;
    uint8_t icbcCloseFlag = 0;
    int64_t transactionFee = 0;
    int64_t basicMarginRate = 0;
    // "<match number>_<records of its list before it>".
    std::string key;
    // "yy-mm-dd hh:mm:ss", the type key, the price, the quantity and the
    // amount.
    std::string dateTimeText;
    std::string typeText;
    std::string priceText;
    std::string quantityText;
    std::string amountText;
};

// A date of the order filter view kept in a list: second, minute, hour,
// day, month (1 to 12), full year and three zeros.
using BankFilterDate = std::array<int32_t, 9>;

// Whether a page reply of `rows` rows says that a further page exists: its
// "actual_row" is one above them.
bool bankPageHasMore(const rapidjson::Value& json, size_t rows);
// The language key of an order status: "bOrderStatue_<status>", or
// "bOrderStatue_None" when the language table has no such key.
std::string bankOrderStatusKey(int32_t status);
// An order row; `priceStep` is its contract's.
BankOrderRecord readBankOrderRecord(const rapidjson::Value& row, double priceStep);
// A trade row, without its key; `priceStep` is its contract's.
BankTradeRecord readBankTradeRecord(const rapidjson::Value& row, double priceStep);

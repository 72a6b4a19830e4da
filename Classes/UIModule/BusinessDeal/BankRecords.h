#pragma once

#include <rapidjson/fwd.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records of the bank account, as the bank's JSON replies carry them, and
// their readers. Amounts and prices are integers in hundredths of the
// currency unit; storage weights are shown x 1e-9. Numbers missing from a
// reply read 0, texts read empty; a reader given something other than an
// object reads a record of zeros.

// The balance: eight amounts.
struct BankBalance {
    int64_t curAccountBalance = 0;
    int64_t balance = 0;
    int64_t transactionBalance = 0;
    int64_t extractableBalance = 0;
    int64_t floatProfit = 0;
    int64_t owingAmount = 0;
    int64_t positionMargin = 0;
    int64_t freezeBalance = 0;
};

// A contract that the bank trades.
struct BankContract {
    std::string contractId;
    int32_t tradingLimit = 0;
    int64_t unitHand = 0;
    // 0 when the contract has none: its prices then step by 0.001.
    int32_t priceUnit = 0;
    int32_t exchangeFeeRate = 0;
    int32_t bankFeeRate = 0;
    int32_t lowestQuantity = 0;
    int32_t highestQuantity = 0;
    int32_t enableSign = 0;
};

// One side of a contract held, under the key "<contract>_0" (long) or
// "<contract>_1" (short).
struct BankPosition {
    bool isLong = true;
    std::string contractId;
    int32_t position = 0;
    int32_t lastPosition = 0;
    int32_t todayPosition = 0;
    int32_t offsetPosition = 0;
    int32_t turnOver = 0;
    int32_t deliveryApplyFrozen = 0;
    int32_t deliveryApply = 0;
    int32_t limitFrozen = 0;
    int32_t offsetFrozen = 0;
    int32_t averagePrice = 0;
    int32_t positionMargin = 0;
    int32_t positionLimit = 0;
    int32_t floatProfit = 0;
    // The take-profit and stop-loss entry of the side; all 0 when none.
    int32_t stopLossPrice = 0;
    int32_t takeProfitPrice = 0;
    int32_t stopLots = 0;
    int32_t stopId = 0;
    uint8_t stopDirection = 0;
    std::string key;
    // The side's language key ("long", "short"), the available and held
    // lots, the cost price; the floating profit once it is computed.
    std::string sideText;
    std::string availableText;
    std::string positionText;
    std::string costText;
    std::string profitText;
    bool loss = false;

    // Neither lots, frozen lots nor an average price.
    bool isEmpty() const { return position == 0 && offsetFrozen == 0 && averagePrice == 0; }
};

// The spot storage of one contract.
struct BankStorage {
    std::string contractId;
    std::string varietyId;
    std::string varietyName;
    int64_t totalStorage = 0;
    int64_t availableStorage = 0;
    int64_t marketValue = 0;
    int64_t transferFrozenStorage = 0;
    int64_t offsetStorage = 0;
    int64_t manualStorage = 0;
    std::string key;
    std::string availableText;
    std::string totalText;
    std::string marketValueText;
};

// A line of the daily statement: the deliveries (id, name, total and
// available storage) or the contracts (id, name, long and short position).
struct BankStatementLine {
    std::string firstText;
    std::string secondText;
    int64_t firstQuantity = 0;
    int64_t secondQuantity = 0;
};

// The statement of one day.
struct BankDailyStatement {
    static constexpr size_t kAmountCount = 42;
    // The reply's keys of the amounts, in their order.
    static const std::array<const char*, kAmountCount> kAmountKeys;

    std::array<int64_t, kAmountCount> amounts{};
    std::vector<BankStatementLine> deliveryLines;
    std::vector<BankStatementLine> contractLines;

    // The amount of the key; 0 for a key that is none of kAmountKeys.
    int64_t amount(const std::string& key) const;
};

// A day of the fee flow; the last record of the list is a marker.
struct BankFeeRecord {
    static constexpr size_t kAmountCount = 34;
    static const std::array<const char*, kAmountCount> kAmountKeys;

    std::string tradeDate;
    std::array<int64_t, kAmountCount> amounts{};
    // Marker only: a further page exists after tradeDate.
    bool more = false;

    int64_t amount(const std::string& key) const;
};

// A transfer between the bank card and the account; the last record of the
// list is a marker.
struct BankTransferRecord {
    std::string serialNo;
    int32_t transferType = 0;
    std::string tradeDate;
    std::string tradeTime;
    int32_t depositFlag = 0;
    int64_t amount = 0;
    int32_t businessType = 0;
    std::string summary;
    // Marker only: a further page exists after serialNo and tradeDate.
    bool more = false;
};

// The margin rates of a deferred contract, in ten-thousandths.
struct BankMarginRates {
    int64_t icbcLongMarginRate = 0;
    int64_t exLongMarginRate = 0;
    int64_t icbcShortMarginRate = 0;
    int64_t exShortMarginRate = 0;
};

// A row of a bank list: its key and the record it shows, which the list's
// owner keeps.
template <typename Record> struct BankListRow {
    std::string key;
    const Record* record = nullptr;
};

// The user data of "updateBOrder": 0 positions changed, 1 storage, 2, 3, 6,
// 7 the order list of that type, 4 and 5 the matched-trade list of that type.
struct BankOrderEvent {
    int32_t kind = 0;
    std::string firstText;
    std::string secondText;
    int32_t value = -1;
    bool flag = false;
};

BankBalance readBankBalance(const rapidjson::Value& json);
BankContract readBankContract(const rapidjson::Value& row);
// One side of a "position_detail" row with its display texts; `priceStep`
// scales the cost price.
BankPosition readBankPosition(const rapidjson::Value& row, bool isLong, double priceStep);
BankStorage readBankStorage(const rapidjson::Value& row);
BankDailyStatement readBankDailyStatement(const rapidjson::Value& json);
BankFeeRecord readBankFeeRecord(const rapidjson::Value& row);
BankTransferRecord readBankTransferRecord(const rapidjson::Value& row);
BankMarginRates readBankMarginRates(const rapidjson::Value& row);
// The rows of a reply that carries rows: the array under `listKey` when
// "actual_row" is not 0, else null. A reply whose "actual_row" is
// `suspectRowCount` (when not 0) is logged as an error.
const rapidjson::Value* bankReplyRows(const rapidjson::Value& json, const char* listKey, int suspectRowCount = 0);
// The key of a contract's side in the position map.
std::string bankPositionKey(const std::string& contractId, bool isLong);

/*
 * Turns the bank's JSON replies into plain records. bankReplyRows decides whether a reply has rows
 * at all, and a read function then converts one row, or the whole reply for the balance and the
 * daily statement. Positions and storage also get their map key and display texts at this point,
 * so those texts do not follow later changes of the numbers. The long fee and statement lists are
 * driven by key tables, which serve both the reading and the later lookup by key.
 */
#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include "Classes/Common/NumberText.h"
#include "Classes/DataBase/SettingJson.h"
#include "Classes/DebugModule/ILogManager.h"

#include <rapidjson/document.h>

#include <algorithm>

// Index i here is index i in `amounts`, and keys are matched letter for letter, in the reply as
// well as in amount(). Adding a key means raising kAmountCount with it: a count above the number
// of entries would leave null pointers at the end, which the lookup would then compare as text.
const std::array<const char*, BankDailyStatement::kAmountCount> BankDailyStatement::kAmountKeys = {
    "trading_amount",
    "current_draw_amonut",
    "next_draw_amount",
    "last_position_margin",
    "current_position_margin",
    "settlement_margin",
    "debt",
    "deposit",
    "today_profit",
    "spot_delivery_amount",
    "defer_delivery_amount",
    "forward_delivery_amount",
    "last_platinum_freeze",
    "today_platinum_freeze",
    "platinum_freeze_margin",
    "today_package_margin",
    "package_amount",
    "trading_fee",
    "storage_fee",
    "expiration_fee",
    "defer_fee",
    "delivery_fee",
    "transport_fee",
    "penalty",
    "diff",
    "pledge_fee",
    "rent_fee",
    "variety_premium",
    "slice_premium",
    "etf_fee",
    "etf_amount",
    "message_fee",
    "total_amount",
    "liquidation_amount",
    "last_trading_balance",
    "current_balance",
    "current_incomings",
    "current_withdrawal",
    "capital_adequacy_ratio",
    "icbc_trade_fee",
    "ex_trade_fee",
    "fine"};

// A separate order from the statement's table, so the two `amounts` arrays are not
// interchangeable: "delivery_fee" is index 3 here and index 21 there.
const std::array<const char*, BankFeeRecord::kAmountCount> BankFeeRecord::kAmountKeys = {"open_account_fee",
                                                                                         "bank_trading_fee",
                                                                                         "exchange_trading_fee",
                                                                                         "delivery_fee",
                                                                                         "storage_fee",
                                                                                         "transport_fee",
                                                                                         "expiration_fee",
                                                                                         "pledge_fee",
                                                                                         "rent_fee",
                                                                                         "penalty",
                                                                                         "defer_fee",
                                                                                         "today_profit",
                                                                                         "diff",
                                                                                         "variety_premium",
                                                                                         "slice_premium",
                                                                                         "sum_premium",
                                                                                         "platinum_freeze_amount",
                                                                                         "etf_fee",
                                                                                         "etf_amount",
                                                                                         "asking_fee",
                                                                                         "ex_delivery_penalty",
                                                                                         "offset_penalty",
                                                                                         "late_fee",
                                                                                         "borrow_interest",
                                                                                         "match_fee",
                                                                                         "transfer_fee",
                                                                                         "io_fee",
                                                                                         "carry_fee",
                                                                                         "keep_fee",
                                                                                         "derate_fee",
                                                                                         "tn_fee",
                                                                                         "out_fee",
                                                                                         "swap_fee",
                                                                                         "depot_interest"};

namespace {

// Both arrays share N, so a key table paired with an amounts array of another length does not
// compile.
template <size_t N>
void readAmounts(const rapidjson::Value& json, const std::array<const char*, N>& keys, std::array<int64_t, N>& amounts)
{
    for (size_t i = 0; i < N; ++i)
        amounts[i] = getJsonInt64(json, keys[i]);
}

template <size_t N>
int64_t amountOf(const std::string& key, const std::array<const char*, N>& keys, const std::array<int64_t, N>& amounts)
{
    // Compares the characters, not the pointers, since `key` is a std::string. For the statement,
    // "today_profit" is found at index 8 and gives amounts[8]. An unknown key gives 0, which a
    // caller cannot tell from an amount that really is 0.
    auto found = std::find(keys.begin(), keys.end(), key);
    return found == keys.end() ? 0 : amounts[size_t(found - keys.begin())];
}

// The lines of one list of the statement.
std::vector<BankStatementLine> readStatementLines(const rapidjson::Value& json, const char* list, const char* firstText,
                                                  const char* secondText, const char* firstQuantity,
                                                  const char* secondQuantity)
{
    std::vector<BankStatementLine> lines;
    const rapidjson::Value* rows = findJsonMember(json, list);
    // A reply without the list, or with something else under its name, counts as an empty list;
    // GetArray may be called on arrays only.
    if (rows == nullptr || !rows->IsArray())
        return lines;
    for (const rapidjson::Value& row : rows->GetArray()) {
        // Filled by position, so the order here must follow the order of the fields in
        // BankStatementLine: two texts, then two quantities.
        lines.push_back({getJsonString(row, firstText), getJsonString(row, secondText),
                         getJsonInt64(row, firstQuantity), getJsonInt64(row, secondQuantity)});
    }
    return lines;
}

// The stop entry of the side in "stop_loss_and_profits": direction 2 is the
// long side's, any other the short side's; the last one of a side wins.
void readStopEntry(const rapidjson::Value& row, BankPosition& position)
{
    const rapidjson::Value* entries = findJsonMember(row, "stop_loss_and_profits");
    // Without entries the stop fields keep the values the record was created with.
    if (entries == nullptr || !entries->IsArray())
        return;
    for (const rapidjson::Value& entry : entries->GetArray()) {
        const int direction = getJsonNumber(entry, "tradeDirection", 0);
        // For the long side, direction 2 gives true != true and the entry is taken, while
        // direction 1 gives false != true and is skipped. For the short side it is the other way
        // round, and a direction of 0 is taken as well.
        if ((direction == 2) != position.isLong)
            continue;
        position.stopLossPrice = getJsonNumber(entry, "stopLossPrice", 0);
        position.takeProfitPrice = getJsonNumber(entry, "stopProfitPrice", 0);
        position.stopLots = getJsonNumber(entry, "entrustNumber", 0);
        position.stopId = getJsonNumber(entry, "id", 0);
        // Keeps the direction itself and not just the side, because the short side accepts more
        // than one value.
        position.stopDirection = uint8_t(direction);
    }
}

} // namespace

int64_t BankDailyStatement::amount(const std::string& key) const
{
    return amountOf(key, kAmountKeys, amounts);
}

int64_t BankFeeRecord::amount(const std::string& key) const
{
    return amountOf(key, kAmountKeys, amounts);
}

// An "actual_row" of 0 means no rows even if the array is there, so callers can treat null as
// "nothing to apply". The array's own length is not checked and may be 0.
const rapidjson::Value* bankReplyRows(const rapidjson::Value& json, const char* listKey, int suspectRowCount)
{
    const int actualRow = getJsonNumber(json, "actual_row", 0);
    const rapidjson::Value* rows = findJsonMember(json, listKey);
    if (actualRow == 0 || rows == nullptr || !rows->IsArray())
        return nullptr;
    // Only writes a log line; the rows are still returned and handled like those of other replies.
    if (actualRow == suspectRowCount)
        APPLOG(applog::LOG_LEVEL_INFO, "Error: There are multiple pieces of data");
    return rows;
}

// Contract "X" gives "X_0" for the long side and "X_1" for the short one. In a map ordered by key
// the long side therefore comes before the short side of the same contract. Code that looks up or
// erases a position must build its key the same way.
std::string bankPositionKey(const std::string& contractId, bool isLong)
{
    return contractId + (isLong ? "_0" : "_1");
}

// The amounts stay integers as the reply carries them; no scaling is done and no texts are made,
// so whoever shows them has to format them.
BankBalance readBankBalance(const rapidjson::Value& json)
{
    BankBalance balance;
    balance.curAccountBalance = getJsonInt64(json, "cur_account_balance");
    balance.balance = getJsonInt64(json, "balance");
    balance.transactionBalance = getJsonInt64(json, "transaction_balance");
    balance.extractableBalance = getJsonInt64(json, "extractable_balance");
    balance.floatProfit = getJsonInt64(json, "float_profit");
    balance.owingAmount = getJsonInt64(json, "owing_amount");
    balance.positionMargin = getJsonInt64(json, "position_margin");
    balance.freezeBalance = getJsonInt64(json, "freeze_balance");
    return balance;
}

BankContract readBankContract(const rapidjson::Value& row)
{
    BankContract contract;
    contract.contractId = getJsonString(row, "contract_id");
    contract.tradingLimit = getJsonNumber(row, "trading_limit", 0);
    contract.unitHand = getJsonInt64(row, "unit_hand");
    contract.priceUnit = getJsonNumber(row, "price_unit", 0);
    contract.exchangeFeeRate = getJsonNumber(row, "exchange_fee_rate", 0);
    contract.bankFeeRate = getJsonNumber(row, "bank_fee_rate", 0);
    contract.lowestQuantity = getJsonNumber(row, "lowest_quantity", 0);
    contract.highestQuantity = getJsonNumber(row, "highest_quantity", 0);
    contract.enableSign = getJsonNumber(row, "enable_sign", 0);
    return contract;
}

// One row holds both sides of a contract, so BankPositionBook::apply calls this twice with the
// same row, once for each side. A side without a position still yields a record with its key,
// which apply needs to erase the old one.
BankPosition readBankPosition(const rapidjson::Value& row, bool isLong, double priceStep)
{
    // The side's keys: "<prefix>long<suffix>" or "<prefix>short<suffix>".
    const std::string side = isLong ? "long" : "short";
    // Builds the key around the side: "last_" and "_position" read "last_long_position" for the
    // long side, and "delivery_apply_" with an empty suffix reads "delivery_apply_short" for the
    // short one.
    auto number = [&](const std::string& prefix, const std::string& suffix) {
        return getJsonNumber(row, (prefix + side + suffix).c_str(), 0);
    };
    BankPosition position;
    position.isLong = isLong;
    position.contractId = getJsonString(row, "contract_id");
    position.position = number("", "_position");
    position.lastPosition = number("last_", "_position");
    position.todayPosition = number("today_", "_position");
    position.offsetPosition = number("", "_offset_position");
    position.turnOver = number("", "_turn_over");
    position.deliveryApplyFrozen = number("delivery_apply_", "_frozen");
    position.deliveryApply = number("delivery_apply_", "");
    position.limitFrozen = number("", "_limit_frozen");
    position.offsetFrozen = number("offset_", "_frozen");
    position.averagePrice = number("", "_position_average");
    position.positionMargin = number("", "_position_margin");
    position.positionLimit = number("", "_position_limit");
    position.floatProfit = number("", "_float_profit");
    // Must come after isLong is set, since that decides which stop entries belong to this record.
    readStopEntry(row, position);
    position.key = bankPositionKey(position.contractId, isLong);
    position.sideText = side;
    // The subtraction is done in 64 bits. A position of 10 with 3 offset-frozen gives "7"; the
    // limit and delivery frozen counts are not taken off here.
    position.availableText = std::to_string(int64_t(position.position) - position.offsetFrozen);
    position.positionText = std::to_string(position.position);
    // The average is in hundredths before the price step: 45012 becomes 450.12 with a step of 1.0,
    // and 0.45012 with a step of 0.001, before the text is formatted. A wrong step from the caller
    // shows up in this text only; averagePrice itself stays unscaled.
    position.costText = FormatDouble2(position.averagePrice * 0.01 * priceStep, true);
    // A profit of exactly 0 falls on the loss side: 0 and -1 give true, 1 gives false.
    position.loss = position.floatProfit <= 0;
    return position;
}

BankStorage readBankStorage(const rapidjson::Value& row)
{
    BankStorage storage;
    storage.contractId = getJsonString(row, "contract_id");
    storage.varietyId = getJsonString(row, "variety_id");
    storage.varietyName = getJsonString(row, "variety_name");
    storage.totalStorage = getJsonInt64(row, "total_storage");
    storage.availableStorage = getJsonInt64(row, "available_storage");
    storage.marketValue = getJsonInt64(row, "gold_market_value");
    storage.transferFrozenStorage = getJsonInt64(row, "transfer_frozen_storage");
    storage.offsetStorage = getJsonInt64(row, "offset_storage");
    storage.manualStorage = getJsonInt64(row, "manual_storage");
    // The contract alone is the key, with no side suffix as positions have, so two rows of one
    // contract would share a key.
    storage.key = storage.contractId;
    // Storage is counted in billionths: 2500000000 becomes 2.5 before formatting. The factor is a
    // double, so the fraction is kept where an integer division would lose it.
    storage.availableText = FormatDouble6(storage.availableStorage * 1e-9);
    storage.totalText = FormatDouble6(storage.totalStorage * 1e-9);
    // Hundredths to whole units: 123456 becomes 1234.56.
    storage.marketValueText = FormatDouble2(storage.marketValue * 0.01, true);
    return storage;
}

// The amounts come from the reply's top level, the lines from two arrays inside it. Both arrays
// become the same line type, so the meaning of a line's two quantities depends on its list: total
// and available storage for deliveries, long and short positions for contracts.
BankDailyStatement readBankDailyStatement(const rapidjson::Value& json)
{
    BankDailyStatement statement;
    readAmounts(json, BankDailyStatement::kAmountKeys, statement.amounts);
    statement.deliveryLines = readStatementLines(json, "delivery_detail", "delivery_id", "delivery_name",
                                                 "total_storage", "available_storage");
    statement.contractLines =
        readStatementLines(json, "contract_detail", "contract_id", "contract_name", "long_position", "short_position");
    return statement;
}

// Works on one row of a list, unlike the daily statement, which is read from the whole reply. The
// trade date is text and so is kept out of the amount table.
BankFeeRecord readBankFeeRecord(const rapidjson::Value& row)
{
    BankFeeRecord record;
    record.tradeDate = getJsonString(row, "trade_date");
    readAmounts(row, BankFeeRecord::kAmountKeys, record.amounts);
    return record;
}

// The type, deposit flag and business type are passed on as bare numbers without a range check, so
// code that switches on them needs a branch for unexpected values.
BankTransferRecord readBankTransferRecord(const rapidjson::Value& row)
{
    BankTransferRecord record;
    record.serialNo = getJsonString(row, "icbc_serial_no");
    record.transferType = getJsonNumber(row, "transfer_type", 0);
    record.tradeDate = getJsonString(row, "trade_date");
    record.tradeTime = getJsonString(row, "trade_time");
    record.depositFlag = getJsonNumber(row, "deposit_flag", 0);
    record.amount = getJsonInt64(row, "amount");
    record.businessType = getJsonNumber(row, "business_type", 0);
    record.summary = getJsonString(row, "summary");
    return record;
}

// The four rates are kept as the integers received. They are neither scaled nor added up here, so
// the caller must apply the same scale to each.
BankMarginRates readBankMarginRates(const rapidjson::Value& row)
{
    BankMarginRates rates;
    rates.icbcLongMarginRate = getJsonInt64(row, "icbc_long_margin_rate");
    rates.exLongMarginRate = getJsonInt64(row, "ex_long_margin_rate");
    rates.icbcShortMarginRate = getJsonInt64(row, "icbc_short_margin_rate");
    rates.exShortMarginRate = getJsonInt64(row, "ex_short_margin_rate");
    return rates;
}

/*
 * Checks the functions that turn the bank's JSON replies into records: positions, storage,
 * balance, daily statement, fees, transfers, contracts and margin rates. Each test parses a
 * fixture or a short inline text, passes one row or the whole reply to a reader and compares the
 * fields and display texts that come out. The last two tests cover poor input: readers fall back
 * to zeros and empty texts, while bankReplyRows answers null when a reply has no usable rows.
 */
#include "BankTestSupport.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"

#include <gtest/gtest.h>

// Both sides of a position row: each reads its own keys, takes the last stop
// entry of its side (direction 2 long, any other short) and gets its texts.
TEST(BankRecords, PositionRowReadsBothSidesWithTheirStopEntries)
{
    const rapidjson::Document json = fixture("positions.json");
    // The row is a reference into the document, so the document has to outlive both reads below.
    const rapidjson::Value& row = json["position_detail"][0];

    // The last argument scales the cost text: with 1.0 the average price 46012 shows as "460.12",
    // a hundredth of it, and with 0.001, as at the end of this test, as "0.46".
    const BankPosition buy = readBankPosition(row, true, 1.0);
    EXPECT_TRUE(buy.isLong);
    EXPECT_EQ(buy.contractId, "Au(T+D)");
    // The suffix keeps the two sides of one contract apart: "_0" for long, "_1" for short.
    EXPECT_EQ(buy.key, "Au(T+D)_0");
    EXPECT_EQ((std::vector<int32_t>{buy.position, buy.lastPosition, buy.todayPosition, buy.offsetPosition, buy.turnOver,
                                    buy.deliveryApplyFrozen, buy.deliveryApply, buy.limitFrozen, buy.offsetFrozen,
                                    buy.averagePrice, buy.positionMargin, buy.positionLimit}),
              (std::vector<int32_t>{2, 1, 1, 4, 5, 6, 7, 8, 1, 46012, 1380360, 100}));
    // Truncated toward zero.
    EXPECT_EQ(buy.floatProfit, -2400);
    EXPECT_EQ((std::vector<int32_t>{buy.stopLossPrice, buy.takeProfitPrice, buy.stopLots, buy.stopId}),
              (std::vector<int32_t>{45500, 47500, 2, 71}));
    EXPECT_EQ(buy.stopDirection, 2);
    EXPECT_EQ((std::vector<std::string>{buy.sideText, buy.availableText, buy.positionText, buy.costText}),
              (std::vector<std::string>{"long", "1", "2", "460.12"}));
    // The flag goes with the sign of the floating profit, here -2400.
    EXPECT_TRUE(buy.loss);

    const BankPosition sell = readBankPosition(row, false, 1.0);
    EXPECT_FALSE(sell.isLong);
    EXPECT_EQ(sell.key, "Au(T+D)_1");
    EXPECT_EQ(sell.position, 1);
    EXPECT_EQ(sell.averagePrice, 46100);
    // The long side of the same row has 4 here, so a short read that took the long side's key
    // would fail.
    EXPECT_EQ(sell.offsetPosition, 0);
    EXPECT_EQ((std::vector<int32_t>{sell.stopLossPrice, sell.takeProfitPrice, sell.stopLots, sell.stopId}),
              (std::vector<int32_t>{47000, 45000, 1, 72}));
    EXPECT_EQ(sell.stopDirection, 1);
    // Trailing zeros are dropped from the texts: 46100 gives "461", not "461.00".
    EXPECT_EQ((std::vector<std::string>{sell.sideText, sell.availableText, sell.positionText, sell.costText}),
              (std::vector<std::string>{"short", "1", "1", "461"}));
    EXPECT_FALSE(sell.loss);

    // A contract without a price unit steps by 0.001.
    EXPECT_EQ(readBankPosition(row, true, 0.001).costText, "0.46");
}

TEST(BankRecords, PositionWithoutStopEntriesHasNone)
{
    const rapidjson::Document json = fixture("positions.json");
    const BankPosition silver = readBankPosition(json["position_detail"][1], true, 1.0);
    EXPECT_EQ((std::vector<int32_t>{silver.stopLossPrice, silver.takeProfitPrice, silver.stopLots, silver.stopId,
                                    silver.stopDirection}),
              (std::vector<int32_t>{0, 0, 0, 0, 0}));
    // Emptiness is judged per side: the same row counts as a position when read as long and as
    // empty when read as short.
    EXPECT_FALSE(silver.isEmpty());
    EXPECT_TRUE(readBankPosition(json["position_detail"][1], false, 1.0).isEmpty());
}

TEST(BankRecords, StorageRowShowsWeightsAndValue)
{
    const rapidjson::Document json = fixture("storage.json");
    const BankStorage gold = readBankStorage(json["storage_detail"][0]);
    EXPECT_EQ(gold.key, "Au99.99");
    EXPECT_EQ(gold.varietyId, "AU9999");
    EXPECT_EQ(gold.varietyName, "Gold 99.99");
    EXPECT_EQ((std::vector<int64_t>{gold.totalStorage, gold.availableStorage, gold.marketValue,
                                    gold.transferFrozenStorage, gold.offsetStorage, gold.manualStorage}),
              (std::vector<int64_t>{2000000000, 1500000000, 92000000, 500000000, 3, 4}));
    // Weights are shown divided by 1000000000 and the value divided by 100: 1500000000 gives "1.5"
    // and 92000000 gives "920000".
    EXPECT_EQ((std::vector<std::string>{gold.availableText, gold.totalText, gold.marketValueText}),
              (std::vector<std::string>{"1.5", "2", "920000"}));
    // Below the last digit of the format.
    const BankStorage speck = readBankStorage(json["storage_detail"][1]);
    EXPECT_EQ((std::vector<std::string>{speck.availableText, speck.totalText, speck.marketValueText}),
              (std::vector<std::string>{"0", "0", "0"}));
}

TEST(BankRecords, BalanceWithoutOwingAmountReadsZero)
{
    const BankBalance balance = readBankBalance(fixture("balance.json"));
    // The eight values all differ, so two swapped fields would fail. The 0 is the owing amount,
    // and the floating profit keeps its minus sign.
    EXPECT_EQ((std::vector<int64_t>{balance.curAccountBalance, balance.balance, balance.transactionBalance,
                                    balance.extractableBalance, balance.floatProfit, balance.owingAmount,
                                    balance.positionMargin, balance.freezeBalance}),
              (std::vector<int64_t>{5123456, 5000000, 4000000, 3900000, -2400, 0, 1380360, 12345}));
}

TEST(BankRecords, DailyStatementReadsAmountsAndBothLists)
{
    const BankDailyStatement statement = readBankDailyStatement(fixture("daily_statement.json"));
    // The amounts sit in one array that amount() searches by key. Checking the first and last
    // slots as well as some keys between them shows up a table that has shifted or lost an entry.
    EXPECT_EQ(statement.amounts[0], 11);
    EXPECT_EQ(statement.amount("current_draw_amonut"), 12);
    EXPECT_EQ(statement.amount("last_position_margin"), 1380360);
    EXPECT_EQ(statement.amount("debt"), -5);
    EXPECT_EQ(statement.amount("capital_adequacy_ratio"), 8512);
    EXPECT_EQ(statement.amounts[BankDailyStatement::kAmountCount - 1], 42);
    EXPECT_EQ(statement.amount("next_draw_amount"), 0);
    // An unknown key reads as 0 too, so a caller cannot tell a misspelt key from an amount that is
    // really zero.
    EXPECT_EQ(statement.amount("no_such_amount"), 0);
    // The size is asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(statement.deliveryLines.size(), 2u);
    EXPECT_EQ(statement.deliveryLines[0].firstText, "AU9999");
    EXPECT_EQ(statement.deliveryLines[0].secondText, "Gold 99.99");
    EXPECT_EQ(statement.deliveryLines[0].firstQuantity, 2000000000);
    EXPECT_EQ(statement.deliveryLines[0].secondQuantity, 1500000000);
    EXPECT_EQ(statement.deliveryLines[1].firstText, "AG999");
    // Contract lines have the same shape as delivery lines, two texts and two quantities, but come
    // from a list of their own.
    ASSERT_EQ(statement.contractLines.size(), 1u);
    EXPECT_EQ(statement.contractLines[0].firstText, "Au(T+D)");
    EXPECT_EQ(statement.contractLines[0].secondText, "Gold deferred");
    EXPECT_EQ(statement.contractLines[0].firstQuantity, 2);
    EXPECT_EQ(statement.contractLines[0].secondQuantity, 1);
}

// Amounts are read in 64 bits, exactly: past 2^53 and past 32 bits.
TEST(BankRecords, FeeAndTransferAmountsAreSixtyFourBits)
{
    const rapidjson::Document fees = fixture("fee_flow.json");
    const BankFeeRecord day = readBankFeeRecord(fees["fee_detail"][0]);
    EXPECT_EQ(day.tradeDate, "2024-03-07");
    EXPECT_EQ(day.amounts[0], 1);
    EXPECT_EQ(day.amount("bank_trading_fee"), 1207);
    EXPECT_EQ(day.amount("storage_fee"), 300);
    // This is 2^53 + 1, which a double cannot hold: read through one, it would come out as
    // 9007199254740992.
    EXPECT_EQ(day.amount("depot_interest"), 9007199254740993);
    // A record read from a row does not claim that more follow; in the flow lists it is the marker
    // at the end that carries this flag.
    EXPECT_FALSE(day.more);

    const rapidjson::Document transfers = fixture("transfers.json");
    const BankTransferRecord out = readBankTransferRecord(transfers["discrepancy_detail"][0]);
    EXPECT_EQ(out.serialNo, "S202403007");
    EXPECT_EQ(out.transferType, 1);
    EXPECT_EQ(out.tradeDate, "2024-03-07");
    EXPECT_EQ(out.tradeTime, "10.00.00");
    EXPECT_EQ(out.depositFlag, 0);
    // A 32-bit read could not hold this amount, as even an unsigned one ends at 4294967295.
    EXPECT_EQ(out.amount, 5000000000);
    EXPECT_EQ(out.businessType, 1);
    EXPECT_EQ(out.summary, "out");
}

TEST(BankRecords, ContractAndMarginRates)
{
    const BankContract contract = readBankContract(parseJson(
        R"J({"contract_id":"Au(T+D)","trading_limit":1,"unit_hand":1000000000000,"price_unit":1,"exchange_fee_rate":6,
            "bank_fee_rate":10,"lowest_quantity":1,"highest_quantity":100,"enable_sign":1})J"));
    EXPECT_EQ(contract.contractId, "Au(T+D)");
    EXPECT_EQ(contract.unitHand, 1000000000000);
    EXPECT_EQ(
        (std::vector<int32_t>{contract.tradingLimit, contract.priceUnit, contract.exchangeFeeRate, contract.bankFeeRate,
                              contract.lowestQuantity, contract.highestQuantity, contract.enableSign}),
        (std::vector<int32_t>{1, 1, 6, 10, 1, 100, 1}));
    // A missing price unit stays 0 here and no default step is filled in; readBankPosition is
    // handed its step by the caller.
    EXPECT_EQ(readBankContract(parseJson(R"J({"contract_id":"Au99.99"})J")).priceUnit, 0);

    const rapidjson::Document detail = fixture("customer_detail.json");
    // The rates are in the first element of the customer detail array, not at the top level of the
    // reply.
    const BankMarginRates rates = readBankMarginRates(detail["customer_detail"][0]);
    EXPECT_EQ((std::vector<int64_t>{rates.icbcLongMarginRate, rates.exLongMarginRate, rates.icbcShortMarginRate,
                                    rates.exShortMarginRate}),
              (std::vector<int64_t>{1500, 1200, 1600, 1300}));
}

// A value that is no object, members of the wrong type and nulls read as
// missing: zeros and empty texts, never a crash.
TEST(BankRecords, ReadersToleratePoorValues)
{
    const BankBalance none = readBankBalance(parseJson("[1, 2]"));
    EXPECT_EQ(none.balance, 0);
    // Nothing is converted: the number 7 does not become a contract id, the text "3" does not
    // become a position, and a stop entry given as an object instead of an array is ignored, so
    // its id 1 is not read.
    const BankPosition odd = readBankPosition(
        parseJson(R"J({"contract_id":7,"long_position":"3","stop_loss_and_profits":{"id":1}})J"), true, 1.0);
    EXPECT_EQ(odd.contractId, "");
    EXPECT_EQ(odd.position, 0);
    EXPECT_EQ(odd.stopId, 0);
    const BankDailyStatement statement =
        readBankDailyStatement(parseJson(R"J({"debt":null,"delivery_detail":{},"contract_detail":[5]})J"));
    EXPECT_EQ(statement.amount("debt"), 0);
    EXPECT_TRUE(statement.deliveryLines.empty());
    // An element that is no object still yields a line, with empty texts, so the line count
    // follows the array; an object in place of the array yields no lines.
    ASSERT_EQ(statement.contractLines.size(), 1u);
    EXPECT_EQ(statement.contractLines[0].firstText, "");
}

TEST(BankRecords, RepliesCarryRowsOnlyWithAnActualRow)
{
    // A zero "actual_row" wins over the array: the row that is present is not handed out. The next
    // two replies announce rows but have an object or nothing under the key.
    EXPECT_EQ(bankReplyRows(parseJson(R"J({"actual_row":0,"x":[{}]})J"), "x"), nullptr);
    EXPECT_EQ(bankReplyRows(parseJson(R"J({"actual_row":2,"x":{}})J"), "x"), nullptr);
    EXPECT_EQ(bankReplyRows(parseJson(R"J({"actual_row":2})J"), "x"), nullptr);
    // The document is kept in a variable because the returned pointer is used to reach its rows
    // after the call.
    const rapidjson::Document json = parseJson(R"J({"actual_row":2,"x":[{},{}]})J");
    ASSERT_NE(bankReplyRows(json, "x"), nullptr);
    EXPECT_EQ(bankReplyRows(json, "x")->Size(), 2u);
}

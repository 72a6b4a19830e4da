/*
 * Drives BusinessManager through its trading paths and compares the bytes it sends, the notices it
 * shows and the events it posts with exact expected values. The fixture first feeds it a login, a
 * contract list and positions as JSON, then drops the traffic and notices these cause, so a case
 * sees only its own. Replies enter either by a direct call with parsed JSON or through reply()
 * under their opcode, while sent() yields just the requests made since its previous call. The
 * order of checks therefore matters: a sent() moved or left out shifts requests into the next
 * comparison.
 */
#include "BankLinkFixture.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/StockData.h"
#include "Classes/DataBase/StockInfo.h"
#include "support/GeneratedSymbolList.h"
#include "support/Gzip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The bytes of a hex dump ("81 6d 0d ...").
std::string fromHexDump(const std::string& dump)
{
    std::string bytes;
    // A byte takes two digits and a space, hence the step of 3. The last pair has no space after
    // it and the bound still lets it in: "96 11" is read at 0 and 3. A dump joined from several
    // literals must keep the space at the seams, or the later pairs are read shifted.
    for (size_t at = 0; at + 1 < dump.size(); at += 3)
        bytes += char(std::stoi(dump.substr(at, 2), nullptr, 16));
    return bytes;
}

// The opcodes of requests, in order.
std::vector<int> opcodes(const std::vector<std::string>& requests)
{
    std::vector<int> ids;
    // The opcode is the first two bytes, low byte first: 96 11 gives 0x1196 = 4502. The casts to
    // uint8_t keep a byte such as 96 from turning negative where char is signed. A request too
    // short for an opcode shows as -1 instead of being read past its end.
    for (const std::string& request : requests)
        ids.push_back(request.size() < 2 ? -1 : uint8_t(request[0]) | uint8_t(request[1]) << 8);
    return ids;
}

// A signed-in customer 880001 with Au(T+D) margin rates of 15 % long and
// 20 % short, contracts of 1000 g (gold, silver) and 10 g (Au99.99), and
// a short side of 5 Au(T+D) lots of which 2 are frozen for closing.
class BusinessManagerOrdersTest : public BankLinkTest {
protected:
    void SetUp() override
    {
        BankLinkTest::SetUp();
        manager.setBalanceWanted(BusinessManager::kTradingArea, true);
        // Margin rates arrive in ten-thousandths, so 1500 is 15 %. Only Au(T+D) gets rates, which
        // leaves the other contracts for the cases without them.
        manager.businessLoginDealWith(parseJson(
            R"J({"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":1,"open_institute_flag":"1",
                 "customer_detail":[{"contract_id":"Au(T+D)","icbc_long_margin_rate":1500,
                                     "icbc_short_margin_rate":2000}]})J"));
        manager.onContractListReply(parseJson(R"J({"actual_row":3,"contract_detail":[
            {"contract_id":"Au(T+D)","unit_hand":1000000000000,"price_unit":1},
            {"contract_id":"Ag(T+D)","unit_hand":1000000000000,"price_unit":1},
            {"contract_id":"Au99.99","unit_hand":10000000,"price_unit":0}]})J"));
        // One entry holds both sides of a contract and becomes two positions: Au(T+D)_0 is the
        // long side, Au(T+D)_1 the short one. A stop is filed by the direction of the order that
        // would close the side, so tradeDirection 1 puts stop 72 on the short side and the long
        // side starts with none. The short side can close 5 - 2 = 3 lots, the limit the close
        // check is tested against.
        manager.addPositionData(parseJson(R"J({"actual_row":1,"position_detail":[
            {"contract_id":"Au(T+D)","short_position":5,"offset_short_frozen":2,"short_position_average":46100,
             "long_position":1,"long_position_average":46000,
             "stop_loss_and_profits":[{"tradeDirection":1,"stopLossPrice":47000,"stopProfitPrice":45000,
                                       "entrustNumber":1,"id":72}]}]})J"));
        sent();
        events.clear();
        fakes.notices.keyNotices.clear();
    }
    void TearDown() override
    {
        // The quotes live in a singleton that outlasts the fixture; without this, one case's
        // prices would still be there for the next.
        StockData::destroyInstance();
        BankLinkTest::TearDown();
    }

    // at() throws on a missing key, so a side that was not stored fails the case instead of
    // passing for an empty position with stop 0.
    const BankPosition& side(const std::string& key) { return manager.getPositions().at(key); }
    // Gives the texts of the latest trade notice only. With no notice the result is empty, and a
    // caller's at(0) then throws rather than reading past the end.
    std::vector<std::string> tradeTexts()
    {
        return fakes.notices.tradeNotices.empty() ? std::vector<std::string>{}
                                                  : fakes.notices.tradeNotices.back().texts;
    }
};

struct PriceCase {
    const char* text;
    const char* code;
    // Matters for spot contracts: true leaves the value in hundredths, false divides it by 1000 as
    // well.
    bool keepStep;
    double value;
};

} // namespace

// Typed prices in hundredths; spot contracts in thousandths of them unless
// the step is kept; silver counts whole units; further decimals are cut.
TEST_F(BusinessManagerOrdersTest, TypedPrices)
{
    // 460.5 is 46050 hundredths, which a spot contract turns into 46.05 unless the step is kept.
    // 460.559 gives 46055, so the third decimal is dropped and not rounded, and silver at 4100.7
    // counts as 4100. Empty text, an empty code and a number too large to hold all give 0.
    const PriceCase cases[] = {
        {"460.55", "Au(T+D)", false, 46055}, {"460", "Au(T+D)", false, 46000},
        {"390", "Au(T+D)", false, 39000},    {"460.559", "Au(T+D)", false, 46055},
        {"4100.7", "Ag(T+D)", false, 410000}, {"460.5", "Au99.99", false, 46.05},
        {"460.5", "Au99.99", true, 46050},   {"", "Au(T+D)", false, 0},
        {"460", "", false, 0},               {"99999999999999999999999", "Au(T+D)", false, 0},
    };
    // A tolerance is needed because values such as 46.05 have no exact double.
    for (const PriceCase& c : cases)
        EXPECT_NEAR(manager.priceToValue(c.text, c.code, c.keepStep), c.value, 1e-9) << c.text << " " << c.code;
}

TEST_F(BusinessManagerOrdersTest, LargestHandsFromTheTradingBalance)
{
    const std::vector<uint8_t> bytes = compressed(symbolListJson(generatedSymbols(0)));
    StockData* store = StockData::getInstance();
    // The list must be parsed and then installed before getStockInfo can find the contract; the &&
    // skips the install when parsing fails.
    ASSERT_TRUE(store->parseSymbleList(bytes.data(), bytes.size(), false) && store->installParsedList());
    StockInfo* gold = store->getStockInfo("Au(T+D).ICBCM");
    ASSERT_NE(gold, nullptr);
    gold->quote.ask = 460.10f;
    gold->quote.bid = 459.90f;
    // The balance is in hundredths, so this is 1,000,000.00. A short lot needs 459.90 x 1000 x
    // 0.20 = 91,980 and a long lot 69,015, which gives 10.87 and 14.49 lots, both cut to whole
    // ones. The resulting pair names the short side first: 10, then 14.
    manager.onBalanceReply(parseJson(R"J({"transaction_balance":100000000})J"));
    // 1,000,000 over 460.10 x 1000 x 15 % long and 459.90 x 1000 x 20 % short.
    EXPECT_EQ(manager.computeMaxHands("Au(T+D)"), std::make_pair(int64_t(10), int64_t(14)));
    // Silver has no margin rates here; a contract without a quote has none.
    EXPECT_EQ(manager.computeMaxHands("Ag(T+D)"), std::make_pair(int64_t(0), int64_t(0)));
    EXPECT_EQ(manager.computeMaxHands("Au99.99"), std::make_pair(int64_t(0), int64_t(0)));
}

// Closing takes at most the side's lots less those frozen; a side not held
// cannot be closed. Spot orders always carry the flag 9 and thousandths.
TEST_F(BusinessManagerOrdersTest, LimitOrdersAndTheCloseCheck)
{
    // The fourth argument, 1, makes this a close and the last is the direction; direction 1 closes
    // the short side, and 3 lots are exactly what it has free. In the dump, 81 6d 0d is client
    // 880001, ba b3 the price 46010, and the bytes 01 02 01 before the closing text are direction,
    // deferred contract and close flag.
    manager.sendLimitOrder("Au(T+D)", 46010, 3, 1, 0, 1);
    EXPECT_EQ(sent(), std::vector<std::string>{fromHexDump("96 11 81 6d 0d 00 00 00 00 00 07 00 41 75 28 54 2b 44 29 00 "
                                                        "ba b3 00 00 00 00 00 00 03 00 00 00 00 00 00 00 01 02 01 "
                                                        "03 00 77 69 6e")});
    // Four lots is one more than the short side has free, and no side of Ag(T+D) is held at all.
    // Both are stopped before anything is sent, with the same notice.
    for (const auto& refused : {std::make_pair("Au(T+D)", 4), std::make_pair("Ag(T+D)", 1)}) {
        manager.sendLimitOrder(refused.first, 46010, refused.second, 1, 0, 1);
        EXPECT_TRUE(sent().empty()) << refused.first;
    }
    EXPECT_EQ(fakes.notices.keyNotices,
              (std::vector<std::string>{"closeBusinessOrderErr 5.0", "closeBusinessOrderErr 5.0"}));

    // The typed price becomes 46.05 and goes out multiplied by 1000 as 46050. The close flag 1
    // passed here is replaced by 9, and no held side is asked for.
    manager.sendLimitOrder("Au99.99", manager.priceToValue("460.5", "Au99.99", false), 2, 1, 0, 2);
    // A market order carries kind 4 and price 0 where a limit order has kind 0 and its price. Its
    // flag 0 marks an opening order, so the close check does not apply.
    manager.sendMarketOrder("Au(T+D)", 2, 2);
    // An empty contract code sends nothing, which is why only two requests are expected below.
    manager.sendMarketOrder("", 2, 2);
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          WireBytes(4502).i64(kClient).text("Au99.99").u8(0).i64(46050).i64(2).u8(2).u8(1).u8(9).text(
                              "win"),
                          WireBytes(4502).i64(kClient).text("Au(T+D)").u8(4).i64(0).i64(2).u8(2).u8(2).u8(0).text(
                              "win")}));

    // Without a client id neither kind of order leaves, even though both would otherwise be valid.
    manager.setClientId(0);
    manager.sendLimitOrder("Au(T+D)", 46010, 1, 0, 0, 1);
    manager.sendMarketOrder("Au(T+D)", 1, 1);
    EXPECT_TRUE(sent().empty());
}

// An accepted order: the notice with its price, hands and fees, the current
// orders and positions again, the balance, and "onRefreshOrder".
TEST_F(BusinessManagerOrdersTest, AcceptedOrder)
{
    // The price is in hundredths, so 4601000 is shown as 46010. The two fees are added before they
    // are shown: 500 + 250 = 750, or 7.5.
    const char* accepted =
        R"J({"entrust_balance":4601000,"entrust_number":1,"icbc_fee":500,"exchange_fee":250,"icbc_order_no":7})J";
    manager.spotDeferredCall(parseJson(accepted), "Au(T+D)", 2, 1, 0);
    EXPECT_EQ(fakes.notices.tradeNotices.size(), 1u);
    EXPECT_EQ(fakes.notices.tradeNotices[0].kind, 0);
    EXPECT_EQ(tradeTexts(), (std::vector<std::string>{"bOrderSucess", "Au(T+D)", "recordTitle_k_2", "46010",
                                                      "recordTitle_k_1", "1", "recordTitle_k_0", "7.5"}));
    // The current orders are empty: their first page (4012), then the
    // positions and the balance.
    EXPECT_EQ(opcodes(sent()), (std::vector<int>{4012, 4009, 4513}));
    EXPECT_EQ(events.further, std::vector<std::string>{"onRefreshOrder 0 2 1"});

    // A close drops the closed side's stops; a close of a side that is gone
    // still tells, refreshes and posts.
    events.clear();
    // The last argument, 1, marks a close. Direction 1 closes the short side, so it is Au(T+D)_1
    // that loses stop 72.
    manager.spotDeferredCall(parseJson(accepted), "Au(T+D)", 2, 1, 1);
    EXPECT_EQ(side("Au(T+D)_1").stopId, 0);
    EXPECT_EQ(side("Au(T+D)_1").stopLossPrice, 0);
    // No Ag(T+D) side is held, so there are no stops to drop, yet the notice, the three requests
    // and the event must still come. A close has its own title, bOrderSucess2.
    manager.spotDeferredCall(parseJson(accepted), "Ag(T+D)", 2, 2, 1);
    EXPECT_EQ(tradeTexts().at(0), "bOrderSucess2");
    EXPECT_EQ(opcodes(sent()), (std::vector<int>{4012, 4009, 4513, 4012, 4009, 4513}));
    EXPECT_EQ(events.further, (std::vector<std::string>{"onRefreshOrder 0 2 1", "onRefreshOrder 0 2 1"}));

    // A spot order asks for the storage instead.
    manager.spotDeferredCall(parseJson(accepted), "Au99.99", 1, 1, 0);
    // 4018 takes the place of 4009, because a spot purchase ends up in the storage and not in a
    // position.
    EXPECT_EQ(opcodes(sent()), (std::vector<int>{4012, 4018, 4513}));
}

// A refused order (null) matters only as a close of a side held: its stops
// go and the positions are refreshed.
TEST_F(BusinessManagerOrdersTest, RefusedOrder)
{
    // A default rapidjson value is null, the form in which a refused order reaches the call.
    const rapidjson::Value refused;
    // An opening order, a close of a side not held and a close without a contract code must all
    // leave the manager untouched, stop 72 included.
    manager.spotDeferredCall(refused, "Au(T+D)", 2, 1, 0);
    manager.spotDeferredCall(refused, "Ag(T+D)", 2, 1, 1);
    manager.spotDeferredCall(refused, "", 2, 1, 1);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(events.further.empty());
    EXPECT_NE(side("Au(T+D)_1").stopId, 0);

    // Dropping the stops locally is not enough, as the gateway may hold a different state; the
    // 4514 request fetches the positions again. Unlike an accepted order, no orders or balance are
    // asked for and no trade notice appears.
    manager.spotDeferredCall(refused, "Au(T+D)", 2, 1, 1);
    EXPECT_EQ(side("Au(T+D)_1").stopId, 0);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4514).i64(kClient).text("").u8(1).u8(5)});
    EXPECT_EQ(events.further, std::vector<std::string>{"onRefreshOrder 0 2 1"});
    EXPECT_TRUE(fakes.notices.tradeNotices.empty());
}

TEST_F(BusinessManagerOrdersTest, TakeProfitStopLossReply)
{
    // This is the tail of a JSON object: callers put the opening and the client id before it. Its
    // last brace closes the inner data object, and the one they append closes the whole reply.
    const std::string data = R"J("contractId":"Au(T+D)","tradeDirection":2,"id":90,"stopLossPrice":45500,
                                  "stopProfitPrice":47500,"entrustNumber":1})J";
    // Another client's, or a side not held: nothing.
    manager.updateTakeProfitStopLoss(parseJson(R"J({"status":200,"data":{"clientId":1,)J" + data + "}"));
    manager.updateTakeProfitStopLoss(
        parseJson(R"J({"status":200,"data":{"clientId":880001,"contractId":"Ag(T+D)","tradeDirection":2}})J"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(side("Au(T+D)_0").stopId, 0);

    // The client id comes as a string here and as a number above; both forms must match the
    // signed-in client. Direction 2 closes a long side, so the stop lands on Au(T+D)_0.
    manager.updateTakeProfitStopLoss(parseJson(R"J({"status":200,"data":{"clientId":"880001",)J" + data + "}"));
    const BankPosition& updated = side("Au(T+D)_0");
    EXPECT_EQ(updated.stopId, 90);
    EXPECT_EQ(updated.stopLossPrice, 45500);
    EXPECT_EQ(updated.takeProfitPrice, 47500);
    EXPECT_EQ(updated.stopLots, 1);
    EXPECT_EQ(updated.stopDirection, 2);
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"takeProfitStopLossSuccess 5.0"});
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4514).i64(kClient).text("").u8(1).u8(5)});
    EXPECT_EQ(events.further, std::vector<std::string>{"updateBOrder 0 -1 0"});

    // Any data is absent here, and the reply's own message is shown as plain text instead of a
    // keyed notice.
    manager.updateTakeProfitStopLoss(parseJson(R"J({"status":500,"message":"price out of range"})J"));
    EXPECT_EQ(fakes.notices.textNotices, std::vector<std::string>{"price out of range 5.0"});
}

// The password change's replies as the gateway delivers them; a refused
// code keeps the popup (no event).
TEST_F(BusinessManagerOrdersTest, PasswordReplies)
{
    reply(4035, R"J({"return_code":0})J");
    // Return code 0 only says the check ran; verification_result decides, and 2 means the code was
    // wrong.
    reply(4036, R"J({"return_code":0,"verification_result":2})J");
    EXPECT_EQ(fakes.notices.keyNotices, (std::vector<std::string>{"verificationGetSuc 5.0", "smsError 5.0"}));
    EXPECT_TRUE(events.further.empty());
    reply(4036, R"J({"return_code":0,"verification_result":1})J");
    reply(4034, R"J({"return_code":0})J");
    // Only two events are expected, so this refusal must not add a third.
    reply(4034, R"J({"return_code":3,"return_msg":"refused"})J");
    EXPECT_EQ(events.further, (std::vector<std::string>{"onBusinessPwdModify0", "onBusinessPwdModify1"}));
}

// Any resend reply, failed or not, makes the next check false once.
TEST_F(BusinessManagerOrdersTest, SecondClassReplies)
{
    // The check is true while no resend reply is waiting. Reading it also resets it, so the false
    // after a 4042 reply is seen once and the call after that is true again.
    EXPECT_TRUE(manager.checkNoResendReply());
    reply(4042, R"J({"return_code":5,"return_msg":"later"})J");
    EXPECT_FALSE(manager.checkNoResendReply());
    EXPECT_TRUE(manager.checkNoResendReply());
    reply(4042, R"J({"return_code":0,"sms_send_no":"S2"})J");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kSmsSendNo), "S2");

    reply(4040, R"J({"corp_serno":"C1","event_no":"E1","sms_send_no":"S1","medium_id":"M1","mobile_no":"138"})J");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kCorpSerno), "C1");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kMobileNo), "138");
    reply(4041, R"J({"return_code":1})J");
    // This reply has no return_code and still counts as a success: the event ends in 1, against 0
    // for the failed reply before it. It also clears the serial number kept from 4040 and stores
    // the new medium.
    reply(4041, R"J({"medium_id":"M2"})J");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kCorpSerno), "");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kElectronicMediumId), "M2");
    EXPECT_EQ(events.further,
              (std::vector<std::string>{"onSecondClassDataSucess", "onSecondClassVerificationSucess 0 -1 0",
                                        "onSecondClassVerificationSucess 0 -1 1"}));
}

// The account opening's replies keep the client id and the open status.
TEST_F(BusinessManagerOrdersTest, OpeningReplies)
{
    // The id is a string under clientid here, but a number under client_id in the 4038 reply. Both
    // must end up in the same client id.
    reply(4039, R"J({"clientid":"880777","status":3})J");
    EXPECT_EQ(manager.getClientId(), 880777);
    EXPECT_EQ(manager.getClientIdText(), "880777");
    EXPECT_EQ(manager.getOpenStatus(), 3);
    // With actual_row 0 there is no detail array, so nothing may be read from it.
    reply(4038, R"J({"actual_row":0})J");
    reply(4038, R"J({"actual_row":1,"account__detail":[{"client_id":880778,"status":4,"exchange_msg":"ok"}]})J");
    EXPECT_EQ(manager.getClientIdText(), "880778");
    EXPECT_EQ(manager.getOpenStatus(), 4);
    EXPECT_EQ(fakes.notices.textNotices, std::vector<std::string>{"ok 5.0"});
    reply(4037, R"J({"sms_no":"N1","trusted_phone_part":""})J");
    reply(4048, R"J({"medium_id":"M9"})J");
    EXPECT_EQ(manager.getPanelText(BusinessManager::kOpeningSmsNo), "N1");
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"electronic_tips_0 5.0"});
    EXPECT_EQ(events.further, (std::vector<std::string>{"onOpenAccountSuccess", "onUpdateBusinessOpenStatus",
                                                        "getElectronicCard"}));
}

// Next pages after the more row's record; the fee flow and the statement
// wait for the loading overlay; an empty date is today.
TEST_F(BusinessManagerOrdersTest, PagesAndStatements)
{
    // With no anchor set there is no further page, so the call reports false and sends nothing.
    EXPECT_FALSE(manager.requestPositions());
    // The anchor is the key of a side; the request carries only its contract, Au(T+D).
    manager.setPositionAnchor("Au(T+D)_1");
    manager.buildPositionList(0, true);
    EXPECT_TRUE(manager.requestPositions());
    manager.addStorage(parseJson(
        R"J({"actual_row":1,"storage_detail":[{"contract_id":"Au99.99","variety_id":"AU9999","total_storage":5}]})J"));
    // Sends nothing, as the storage has no anchor yet. The later request names the variety id
    // AU9999 of the anchored record, not its contract id.
    manager.requestStorage();
    manager.setStorageAnchor("Au99.99");
    manager.buildStorageList(0, true);
    manager.requestStorage();
    EXPECT_EQ(sent(), (std::vector<std::string>{WireBytes(4009).i64(kClient).text("Au(T+D)").u8(3).u8(5),
                                                WireBytes(4018).i64(kClient).text("AU9999").u8(3).u8(11)}));

    manager.requestFeeFlow("2024-03-01", "2024-03-07");
    // The first request raised the loading overlay, so this repeat is dropped and one 4007 is
    // expected.
    manager.requestFeeFlow("2024-03-01", "2024-03-07");
    EXPECT_EQ(sent(), std::vector<std::string>{
                          WireBytes(4007).i64(kClient).text("2024-03-01").text("2024-03-07").u8(1).u8(5).text(
                              "2024-03-07")});
    WaitingView::getInstance()->hideLoading();
    // An empty anchor date sends nothing and must not raise the overlay either, or the next call
    // would be dropped too.
    manager.requestFeeFlowByType("2024-03-01", "2024-03-07", "");
    manager.requestFeeFlowByType("2024-03-01", "2024-03-07", "2024-03-04");
    WaitingView::getInstance()->hideLoading();
    manager.requestDailyStatement("");
    WaitingView::getInstance()->hideLoading();
    // The overlay is down by now, so it is the unreadable date alone that keeps this request back.
    manager.requestDailyStatement("not a date");
    EXPECT_EQ(sent(), (std::vector<std::string>{
                          WireBytes(4007).i64(kClient).text("2024-03-01").text("2024-03-07").u8(3).u8(5).text(
                              "2024-03-04"),
                          WireBytes(4003).i64(kClient).text(BusinessManager::getServerDateText())}));
    EXPECT_EQ(BusinessManager::getServerDateText(), BusinessManager::exchangeDate(int64_t(getServerTime()), 0));
    EXPECT_EQ(BusinessManager::getDateDaysAgo(3), BusinessManager::exchangeDate(int64_t(getServerTime()), -3));

    manager.cancelOrder(1, 20240305000002);
    EXPECT_EQ(sent(), std::vector<std::string>{WireBytes(4501).i64(kClient).u8(1).i64(20240305000002)});
    // Both order lists are asked for again, hence 4012 twice, where an accepted order asks for
    // one.
    reply(4501, R"J({"return_code":0})J");
    EXPECT_EQ(opcodes(sent()), (std::vector<int>{4012, 4012}));
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"cancelSuccess 5.0"});
}

// Quote symbols of the positions only while asked for, never twice; the
// held contracts always.
TEST_F(BusinessManagerOrdersTest, QuoteSymbols)
{
    std::vector<std::string> codes{"Ag(T+D).ICBCM"};
    manager.getPositionSymbols(codes);
    EXPECT_EQ(codes, std::vector<std::string>{"Ag(T+D).ICBCM"});
    manager.setPositionSymbols(true);
    manager.getPositionSymbols(codes);
    // The second call must add nothing. Both sides of Au(T+D) are held as well, yet they share one
    // symbol, and the entry already in the vector stays.
    manager.getPositionSymbols(codes);
    EXPECT_EQ(codes, (std::vector<std::string>{"Ag(T+D).ICBCM", "Au(T+D).ICBCM"}));
    std::vector<std::string> held;
    // Switching the position symbols off must not affect getContractSymbols.
    manager.setPositionSymbols(false);
    manager.getContractSymbols(held);
    EXPECT_EQ(held, std::vector<std::string>{"Au(T+D).ICBCM"});
    EXPECT_FALSE(manager.canTradeNow());
}

#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "TradeFakes.h"
#include "TradeTestKit.h"
#include "peers/market/BankDesk.h"
#include "peers/market/PricePath.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/TradeGatewayService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr const char* kBankCode = "600100";
constexpr const char* kBankPassword = "bank1234";
constexpr int64_t kClientId = 880001;

int64_t nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The trade dispatcher logged in on the market peer's trade gateway with the
// trade token of an open session of the member "trader", who owns a bank
// customer; the fakes stand in for the rest of the program.
class TradePeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        peer.script().addMember("trader", "secret-1");
        peers::BankAccount customer;
        customer.owner = "trader";
        customer.transactionCode = kBankCode;
        customer.password = kBankPassword;
        customer.idNumber = "110101199003070011";
        customer.cardNo = "6222020200112233445";
        customer.clientId = kClientId;
        customer.cash = 50000000;
        customer.cardBalance = 1000000;
        peer.bank().addAccount(customer);
        peer.prices().set("XAUUSD.GOODS", 2000.0, 2000.5);
        // The bank fills at the market's quote of its contract.
        peer.prices().set("Au(T+D).ICBCM", 459.90, 460.10);
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(runFramesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        // The login brings the account: its tickets, its data, its bank
        // customer's login state.
        ASSERT_TRUE(runFramesUntil([&] { return !fakes.orders.accountData.empty() && !fakes.bank.calls.empty(); }));
    }

    void TearDown() override { CHandleTransactionMsg::destroyInstance(); }

    // The last report of a ticket once it has the status.
    bool waitForReport(const std::string& id, uint8_t status)
    {
        return runFramesUntil([&] {
            for (const DemoOrderReport& report : fakes.orders.reports) {
                if (report.orderId == id && report.status == status)
                    return true;
            }
            return false;
        });
    }
    const DemoOrderReport& lastReport() const { return fakes.orders.reports.back(); }
    // Waits for the n-th report (from 1) and gives it.
    const DemoOrderReport& report(size_t n)
    {
        EXPECT_TRUE(runFramesUntil([&] { return fakes.orders.reports.size() >= n; }));
        static const DemoOrderReport none;
        return fakes.orders.reports.size() >= n ? fakes.orders.reports[n - 1] : none;
    }
    bool waitForBankCall(const std::string& start)
    {
        return runFramesUntil([&] {
            for (const std::string& call : fakes.bank.calls) {
                if (call.rfind(start, 0) == 0)
                    return true;
            }
            return false;
        });
    }

    TradeFakes fakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

} // namespace

TEST_F(TradePeerTest, LoginBringsTheAccount)
{
    EXPECT_EQ(fakes.orders.accountData[0], 100000);
    EXPECT_TRUE(fakes.orders.storeFlags.historyComplete);
    ASSERT_FALSE(fakes.bank.calls.empty());
    EXPECT_NE(fakes.bank.calls[0].find("businessLoginDealWith {"), std::string::npos);
    EXPECT_NE(fakes.bank.calls[0].find("\"trade_no\":880001"), std::string::npos);
    EXPECT_NE(fakes.bank.calls[0].find("\"status\":2"), std::string::npos);
}

// A market buy is reported new, then filled at once at the ask; the
// position and the account's margin follow.
TEST_F(TradePeerTest, MarketOrderFillsAtTheAsk)
{
    fakes.orders.accountData.clear();
    trade->sendOrder("GOODS", "XAUUSD", 0, 2, 'B', '0', 0, 0, 0);
    EXPECT_EQ(report(1).status, DemoOrderReport::kNew);
    const DemoOrderReport filled = report(2);
    EXPECT_EQ(filled.orderId, report(1).orderId);
    EXPECT_EQ(filled.status, DemoOrderReport::kFilled);
    EXPECT_EQ(filled.price2, 2000.5);
    EXPECT_EQ(filled.hands, 2);
    EXPECT_EQ(filled.clientOrderId, "1");
    ASSERT_TRUE(runFramesUntil([&] { return !fakes.orders.accountData.empty(); }));
    ASSERT_EQ(fakes.orders.positions.count("XAUUSD.GOODS.B"), 1u);
    EXPECT_EQ(fakes.orders.positions["XAUUSD.GOODS.B"].hands, 2);
    EXPECT_NEAR(fakes.orders.accountData[1], 4001, 1e-9);
    EXPECT_EQ(orderUsageEvents(), std::vector<std::string>{R"({"code": "XAUUSD.GOODS", "hand_num": 2, "order": "1"})"});
}

// A buy limit waits below the market and fills once the ask comes down to
// it; closing it books the profit and removes the position.
TEST_F(TradePeerTest, LimitOrderFillsWhenTheQuoteReachesIt)
{
    trade->sendOrder("GOODS", "XAUUSD", 1990, 1, 'B', '1', 0, 0, 0);
    const std::string id = report(1).orderId;
    EXPECT_EQ(report(1).status, DemoOrderReport::kNew);
    peer.trade().match();
    runOneFrame();
    EXPECT_EQ(fakes.orders.reports.size(), 1u);

    peer.prices().set("XAUUSD.GOODS", 1989.5, 1989.9);
    peer.trade().match();
    ASSERT_TRUE(waitForReport(id, DemoOrderReport::kFilled));
    EXPECT_EQ(lastReport().price2, 1989.9);

    peer.prices().set("XAUUSD.GOODS", 1995.9, 1996.3);
    trade->closePosition("77", id);
    ASSERT_TRUE(waitForReport(id, DemoOrderReport::kClosed));
    EXPECT_NEAR(lastReport().profit, (1995.9 - 1989.9) * 100, 1e-6);
    EXPECT_EQ(lastReport().price3, 1995.9);
    EXPECT_TRUE(fakes.orders.storeFlags.closePending);
    ASSERT_TRUE(runFramesUntil([&] { return fakes.orders.positions.count("XAUUSD.GOODS.B") == 0; }));
    EXPECT_EQ(fakes.orders.removed.back(), "XAUUSD.GOODS.B");
}

// A sell with a stop-loss is closed by the peer when the ask rises to it; a
// pending order can be cancelled; the day's history then lists both.
TEST_F(TradePeerTest, StopLossCancelAndHistory)
{
    trade->sendOrder("GOODS", "XAUUSD", 0, 1, 'S', '0', 2010, 0, 0);
    const std::string sold = report(1).orderId;
    trade->sendOrder("GOODS", "XAUUSD", 2100, 1, 'S', '1', 0, 0, 0);
    const std::string pending = report(3).orderId;
    EXPECT_EQ(report(3).status, DemoOrderReport::kNew);

    peer.prices().set("XAUUSD.GOODS", 2009.8, 2010.2);
    peer.trade().match();
    ASSERT_TRUE(waitForReport(sold, DemoOrderReport::kClosed));
    EXPECT_NEAR(lastReport().profit, (2000.0 - 2010.2) * 100, 1e-6);

    trade->cancelOrder("9", pending);
    ASSERT_TRUE(waitForReport(pending, DemoOrderReport::kCanceled));
    EXPECT_EQ(fakes.orders.erased, std::vector<std::string>{pending});

    const size_t before = fakes.orders.reports.size();
    fakes.orders.storeFlags.rangeComplete = false;
    trade->requestHistoryPage(1, nowMs() - 3600000, nowMs() + 3600000);
    ASSERT_TRUE(runFramesUntil([&] { return fakes.orders.reports.size() == before + 2; }));
    EXPECT_TRUE(fakes.orders.storeFlags.rangeComplete);
    EXPECT_FALSE(fakes.orders.storeFlags.historyLoading);
    EXPECT_NE(fakes.orders.storeFlags.rangeFirstTime, 0);
}

// Refused requests come back as reports with their error code.
TEST_F(TradePeerTest, RefusedOrdersCarryTheirErrorCode)
{
    trade->sendOrder("GOODS", "NOSUCH", 0, 1, 'B', '0', 0, 0, 0);
    trade->sendOrder("GOODS", "XAUUSD", 0, 100000, 'B', '0', 0, 0, 0);
    trade->closePosition("3", "D999999");
    EXPECT_EQ(report(1).status, DemoOrderReport::kRejected);
    EXPECT_EQ(report(1).errorCode, 1);
    EXPECT_EQ(report(2).errorCode, 3);
    EXPECT_EQ(report(3).errorCode, 6);
}

TEST_F(TradePeerTest, RankingMoneyAndStatistics)
{
    trade->requestRanking('w');
    trade->requestMoreMoney();
    trade->sendOrder("GOODS", "XAUUSD", 0, 3, 'B', '0', 0, 0, 0);
    trade->sendOrder("GOODS", "XAUUSD", 0, 1, 'S', '0', 0, 0, 0);
    ASSERT_EQ(report(4).status, DemoOrderReport::kFilled);
    trade->requestSymbolStats({"XAUUSD.GOODS", "EURUSD.FXCM"});
    ASSERT_TRUE(runFramesUntil([&] {
        return fakes.ranking.entries.size() == 4 && !fakes.notices.keyNotices.empty() &&
               fakes.charts.ratios.size() == 2;
    }));
    EXPECT_TRUE(fakes.ranking.entries[0].own);
    EXPECT_EQ(fakes.ranking.entries[0].record.texts[1], "trader");
    EXPECT_EQ(fakes.ranking.entries[0].period, 'w');
    EXPECT_EQ(fakes.ranking.entries[3].key, "3");
    EXPECT_EQ(fakes.ranking.posted, std::vector<int>{'w'});
    // The balance is far above the top-up line.
    EXPECT_EQ(fakes.notices.keyNotices[0], "applyMoneyMsg1 5.0");
    EXPECT_EQ(fakes.charts.ratios, (std::vector<std::string>{"XAUUSD.GOODS 75 25", "EURUSD.FXCM 50 50"}));
}

// The member's own row carries the nick-name it chose in the user centre
// from then on, its account name before.
TEST_F(TradePeerTest, TheRankingShowsTheMembersNickNameOnceSet)
{
    ASSERT_TRUE(peer.script().setNickname("trader", "Silver Fox"));
    trade->requestRanking('m');
    ASSERT_TRUE(runFramesUntil([&] { return fakes.ranking.entries.size() == 4; }));
    EXPECT_TRUE(fakes.ranking.entries[0].own);
    EXPECT_EQ(fakes.ranking.entries[0].record.texts[1], "Silver Fox");
    EXPECT_FALSE(peer.script().setNickname("nobody", "x")) << "no such member";
}

// The bank customer signs in, reads the balance, buys two lots of a
// deferred contract at market and finds them in the positions.
TEST_F(TradePeerTest, BankSignInOrderAndPositions)
{
    HandleIcbcMetalMsg* bank = HandleIcbcMetalMsg::getInstance();
    fakes.bank.calls.clear();
    bank->switchAccount(kBankCode, "wrong", 1);
    ASSERT_TRUE(waitForBankCall("onSwitchAccountReply null"));

    bank->switchAccount(kBankCode, kBankPassword, 1);
    ASSERT_TRUE(waitForBankCall("onSwitchAccountReply {\"return_code\":0}"));
    ASSERT_TRUE(runFramesUntil([&] { return fakes.bank.calls.size() >= 3; }));
    EXPECT_NE(fakes.bank.calls[2].find("\"status\":1"), std::string::npos);

    fakes.bank.clientId = kClientId;
    bank->requestBalance();
    ASSERT_TRUE(waitForBankCall("onBalanceReply {\"return_code\":0,\"cur_account_balance\":50000000"));

    bank->placeOrder("Au(T+D)", 4, 0, 2, 1, 2, 0);
    ASSERT_TRUE(waitForBankCall("spotDeferredCall {\"return_code\":0"));
    ASSERT_TRUE(waitForBankCall("onOrderStatusPush {"));
    const std::string& order = fakes.bank.calls[fakes.bank.calls.size() - 2];
    EXPECT_NE(order.find("\"entrust_number\":2"), std::string::npos) << order;
    EXPECT_NE(order.find(" Au(T+D) 2 1 0"), std::string::npos) << order;

    bank->requestPositionsRefresh("", 1);
    ASSERT_TRUE(waitForBankCall("addPositionData"));
    const std::string& positions = fakes.bank.calls.back();
    EXPECT_NE(positions.find("\"contract_id\":\"Au(T+D)\",\"long_position\":2"), std::string::npos) << positions;
    EXPECT_NE(positions.find("\"long_position_average\":46010"), std::string::npos) << positions;

    // Closing more than is held is refused with the bank's message.
    bank->placeOrder("Au(T+D)", 0, 46000, 3, 2, 2, 1);
    ASSERT_TRUE(waitForBankCall("spotDeferredCall null Au(T+D) 2 2 1"));
    ASSERT_EQ(fakes.notices.tradeNotices.size(), 1u);
    EXPECT_EQ(fakes.notices.tradeNotices[0].texts[0], "not enough position");
}

// A refused trade login asks the quote dispatcher to sign in again later: its
// waiting renewal goes with the case, or a later case's frames would run it.
class TradePeerLogin : public ::testing::Test {
protected:
    void TearDown() override
    {
        CHandleTransactionMsg::destroyInstance();
        CHandleMsg::destroyInstance();
    }
};

// An unknown trade token is refused with 14; the bank link stays down and a
// new sign-in is planned.
TEST_F(TradePeerLogin, ExpiredTokenIsRefused)
{
    TradeFakes fakes;
    peers::MarketPeer peer;
    CHandleTransactionMsg* trade = CHandleTransactionMsg::getInstance();
    runOneFrame();
    LogWatch log;
    trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), "no-such-token");
    ASSERT_TRUE(runFramesUntil([&] { return log.contains("login transaction gateway falid[14]"); }));
    EXPECT_FALSE(HandleIcbcMetalMsg::getInstance()->isConnected());
    EXPECT_TRUE(runFramesUntil([&] { return log.contains("trade gateway sign-in again in"); }));
}

// With a tick interval the peer's quotes move on their own and what they
// reach is filled and reported without anyone asking: a buy limit far above
// the market fills at the next move.
TEST(TradePeerTicking, FillsArriveOnTheirOwn)
{
    TradeFakes fakes;
    peers::MarketPeer::Options options;
    options.priceTick = std::chrono::milliseconds(5);
    peers::MarketPeer peer(options);
    peer.script().addMember("trader", "secret-1");
    std::string tradeToken;
    peer.script().openSession("trader", tradeToken);
    CHandleTransactionMsg* trade = CHandleTransactionMsg::getInstance();
    runOneFrame();
    trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
    ASSERT_TRUE(runFramesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
    trade->sendOrder("GOODS", "XAUUSD", 2500, 1, 'B', '1', 0, 0, 0);
    ASSERT_TRUE(runFramesUntil([&] {
        return !fakes.orders.reports.empty() && fakes.orders.reports.back().status == DemoOrderReport::kFilled;
    }));
    EXPECT_EQ(fakes.orders.reports.front().status, DemoOrderReport::kNew);
    EXPECT_LT(fakes.orders.reports.back().price2, 2500);
    CHandleTransactionMsg::destroyInstance();
}

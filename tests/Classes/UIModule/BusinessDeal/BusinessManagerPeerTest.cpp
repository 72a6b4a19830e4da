#include "BankEventLog.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/TradeGatewayService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kBankCode = "600100";
constexpr const char* kBankPassword = "bank1234";
constexpr int64_t kClientId = 880001;
constexpr int64_t kCash = 50000000;

// The bank account manager on the market peer's trade gateway, logged in
// with the trade token of the member "trader", who owns the peer's demo bank
// customer: bound, with seven days of fees and transfers.
class BusinessManagerPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TradeNeighbours::setBank(&manager);
        manager.setBalanceWanted(BusinessManager::kTopBar, true);
        peer.script().addMember("trader", "secret-1");
        peers::BankAccount customer = peers::demoBankCustomer("trader");
        customer.boundMedia = {customer.cardNo, "6212880099990000"};
        peer.bank().addAccount(customer);
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        // The trade login brings the bank customer's login state: known,
        // signed out, and the bank login is offered.
        ASSERT_TRUE(runFramesUntil([&] { return manager.getClientId() == kClientId; }));
        ASSERT_TRUE(runFramesUntil([&] { return !events.further.empty(); }));
    }

    void TearDown() override { CHandleTransactionMsg::destroyInstance(); }

    // Signs in (4509) and waits for the refresh that follows: its last reply
    // is the second balance.
    void signIn()
    {
        manager.sendLogin(kBankCode, kBankPassword, 1);
        ASSERT_TRUE(runFramesUntil([&] { return balanceReplies() == 2; }));
        events.clear();
    }
    long balanceReplies() const
    {
        return std::count(events.further.begin(), events.further.end(), "updateBusinessBalance");
    }

    TradeFakes fakes;
    BankEventLog events;
    BusinessManager manager;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

std::vector<std::string> serials(const std::vector<BankTransferRecord>& records)
{
    std::vector<std::string> texts;
    for (const BankTransferRecord& record : records)
        texts.push_back(record.serialNo + (record.more ? "+" : ""));
    return texts;
}

} // namespace

TEST_F(BusinessManagerPeerTest, TheTradeLoginBringsTheCustomer)
{
    EXPECT_EQ(manager.getAccountState(), BusinessManager::kAccountNotReady);
    EXPECT_EQ(manager.getLoginState(), BusinessManager::kLoggedOutByBank);
    EXPECT_FALSE(manager.isLogin());
    EXPECT_EQ(events.further, (std::vector<std::string>{"onHideTransactionInfo", "onShowBusinessLogin"}));
}

// The sign-in (4509) is confirmed, the bank pushes the logged-in state and
// the account fills: contracts, positions, storage, balance, media.
TEST_F(BusinessManagerPeerTest, SignInFillsTheAccount)
{
    signIn();
    EXPECT_TRUE(manager.isLogin());
    EXPECT_TRUE(manager.isLoginHandled());
    EXPECT_EQ(fakes.notices.keyNotices, std::vector<std::string>{"icbcErr_4 5.0"});
    EXPECT_EQ(manager.getBoundMediumAt(1), "6212880099990000");
    EXPECT_EQ(manager.getElectronicAccountId(), "6212880012345678");
    ASSERT_TRUE(runFramesUntil([&] { return manager.getContracts().size() == 4; }));
    EXPECT_EQ(manager.getPriceStep("Au99.99"), 0.001);
    EXPECT_EQ(manager.getHandUnit("Au(T+D)"), 1000);
    EXPECT_DOUBLE_EQ(manager.getEquityTotal(), kCash * 0.01);
    EXPECT_EQ(manager.getMarginRates().count("Au(T+D)"), 1u);
    EXPECT_TRUE(peer.script().waitForRequests("trade/4009", 1));
    EXPECT_TRUE(peer.script().waitForRequests("trade/4018", 1));

    // The electronic balance comes with the next balance while the funds
    // page asks for it; the bank sends it as text.
    manager.setElectronicRefresh(true);
    manager.requestBalance();
    ASSERT_TRUE(runFramesUntil([&] { return manager.getElectronicBalance() > 0; }));
    EXPECT_DOUBLE_EQ(manager.getElectronicBalance(), 12345.0);
}

// Seven transfers come in two pages: five and a marker that says more
// follow, then the last two and a marker that ends the list.
TEST_F(BusinessManagerPeerTest, TransferRecordsPageByActualRow)
{
    signIn();
    manager.requestTransferRecords("2024-03-01", "2024-03-31");
    EXPECT_TRUE(BusinessManager::isLoadingShown()) << "the request waits under the overlay";
    ASSERT_TRUE(runFramesUntil([&] { return !manager.getTransfers().empty(); }));
    EXPECT_FALSE(BusinessManager::isLoadingShown()) << "the reply ends it";
    EXPECT_EQ(serials(manager.getTransfers()), (std::vector<std::string>{"S202403007", "S202403006", "S202403005",
                                                                         "S202403004", "S202403003", "S202403003+"}));
    EXPECT_EQ(manager.getTransfers()[0].amount, 700000);

    const BankTransferRecord marker = manager.getTransfers().back();
    manager.requestTransferRecordsPage("", marker.serialNo, marker.tradeDate);
    EXPECT_TRUE(BusinessManager::isLoadingShown());
    ASSERT_TRUE(runFramesUntil([&] { return manager.getTransfers().size() == 8; }));
    EXPECT_EQ(serials(manager.getTransfers()),
              (std::vector<std::string>{"S202403007", "S202403006", "S202403005", "S202403004", "S202403003",
                                        "S202403002", "S202403001", ""}));
    EXPECT_FALSE(BusinessManager::isLoadingShown());
    EXPECT_TRUE(fakes.notices.keyNotices.size() == 1);

    // A range without transfers says so.
    manager.clearTransferRecords();
    manager.requestTransferRecords("2023-01-01", "2023-01-31");
    ASSERT_TRUE(runFramesUntil([&] { return fakes.notices.keyNotices.size() == 2; }));
    EXPECT_EQ(fakes.notices.keyNotices.back(), "discrepancyInfoNull 5.0");
    EXPECT_TRUE(manager.getTransfers().empty());
}

TEST_F(BusinessManagerPeerTest, FeeFlowPagesByActualRow)
{
    signIn();
    HandleIcbcMetalMsg::getInstance()->requestFeeFlow("2024-03-01", "2024-03-31", 1, "2024-03-31");
    ASSERT_TRUE(runFramesUntil([&] { return !manager.getFeeFlow().empty(); }));
    ASSERT_EQ(manager.getFeeFlow().size(), 6u);
    EXPECT_TRUE(manager.getFeeFlow().back().more);
    EXPECT_EQ(manager.getFeeFlow().back().tradeDate, "2024-03-03");
    EXPECT_EQ(manager.getFeeFlow()[0].amount("bank_trading_fee"), 1207);

    HandleIcbcMetalMsg::getInstance()->requestFeeFlow("2024-03-01", "2024-03-31", 3, "2024-03-03");
    ASSERT_TRUE(runFramesUntil([&] { return manager.getFeeFlow().size() == 8; }));
    EXPECT_EQ(manager.getFeeFlow()[5].tradeDate, "2024-03-02");
    EXPECT_FALSE(manager.getFeeFlow().back().more);
    EXPECT_EQ(std::count(events.further.begin(), events.further.end(), "updateBusinessCrashFlow"), 2);
}

// The bank's faults: its refusal shows its text for 4 s, the body "null"
// shows "icbcErr_0", an empty or unparsable body shows nothing; none of them
// changes the balance.
TEST_F(BusinessManagerPeerTest, ScriptedFaults)
{
    signIn();
    peer.bank().queueFault(4015, {peers::BankFault::Refusal, 7, "service closed"});
    peer.bank().queueFault(4015, {peers::BankFault::NullBody, 0, ""});
    peer.bank().queueFault(4015, {peers::BankFault::EmptyBody, 0, ""});
    peer.bank().queueFault(4015, {peers::BankFault::Unparsable, 0, ""});
    LogWatch log;
    // The fifth gets the balance: the faults came before.
    for (int i = 0; i < 5; ++i)
        manager.requestBalance();
    ASSERT_TRUE(runFramesUntil([&] { return balanceReplies() == 1; }));
    EXPECT_EQ(fakes.notices.textNotices, std::vector<std::string>{"service closed 4.0"});
    EXPECT_EQ(fakes.notices.keyNotices, (std::vector<std::string>{"icbcErr_4 5.0", "icbcErr_0 5.0"}));
    EXPECT_TRUE(log.contains("GetJsonByPacket Parse failed!!!"));
    EXPECT_EQ(manager.getBalance().balance, kCash);
}

// The bank signs the customer out (customer status 2): the account is
// known but not ready, only the client id stays; the confirmation with the
// client id (4046) signs the customer in again.
TEST_F(BusinessManagerPeerTest, BankLogoutAndReLogin)
{
    signIn();
    peer.trade().signOutBankCustomer(kBankCode);
    ASSERT_TRUE(runFramesUntil([&] { return !manager.isLogin(); }));
    EXPECT_EQ(events.main,
              (std::vector<std::string>{"onUpdateBusinessCustomerStatus", "onBusinessLogout", "updateBusinessStatus"}));
    EXPECT_EQ(manager.getAccountState(), BusinessManager::kAccountNotReady);
    EXPECT_EQ(manager.getClientId(), kClientId);
    EXPECT_EQ(manager.getBalance().balance, 0);
    EXPECT_TRUE(manager.getContracts().empty());

    manager.setRelogin(true);
    manager.sendLogin("", kBankPassword, 1);
    ASSERT_TRUE(runFramesUntil([&] { return manager.isLogin() && manager.getContracts().size() == 4; }));
    EXPECT_FALSE(manager.isRelogin());
    ASSERT_TRUE(runFramesUntil([&] { return manager.getBalance().balance == kCash; }));
    EXPECT_TRUE(peer.script().waitForRequests("trade/4046", 1));
}

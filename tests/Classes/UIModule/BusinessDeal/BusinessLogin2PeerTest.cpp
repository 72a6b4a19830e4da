#include "BankPanelFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "peers/market/BankDesk.h"
#include "peers/market/MarketPeer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The login popup against the market peer's bank desk, whose customer
// "600100" of the member "trader" has not bound the account yet and holds
// deferred and spot orders.
class BusinessLogin2PeerTest : public BankPanelTest {
protected:
    void SetUp() override
    {
        BankPanelTest::SetUp();
        peer.script().addMember("trader", "secret-1");
        peers::BankAccount customer = peers::demoBankCustomer("trader");
        customer.bound = false;
        customer.orders = {
            order(20240304000001, "Au(T+D)", 1, peers::BankOrder::kFilled, "2024-03-04", "10.00.00"),
            order(20240305000002, "Au(T+D)", 1, peers::BankOrder::kWaiting, "2024-03-05", "09.30.00"),
            order(20240305000003, "Au99.99", 2, peers::BankOrder::kWaiting, "2024-03-05", "11.15.20"),
        };
        peer.bank().addAccount(customer);
        peer.script().openSession("trader", tradeToken);
        trade = tradeLink();
        runOneFrame();
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        // The trade login brings the customer: known, not bound.
        ASSERT_TRUE(runFramesUntil([&] { return manager()->getClientId() == 880001; }));
        ASSERT_TRUE(manager()->needsBinding());
    }
    void TearDown() override
    {
        CHandleTransactionMsg::destroyInstance();
        HandleIcbcMetalMsg::getInstance()->setConnected(false);
        BankPanelTest::TearDown();
    }

    static peers::BankOrder order(int64_t number, const std::string& contract, int orderType, int status,
                                  const std::string& date, const std::string& time)
    {
        peers::BankOrder order;
        order.orderNo = number;
        order.contract = contract;
        order.orderType = orderType;
        order.price = orderType == 1 ? 46010 : 46020000;
        order.lots = 1;
        order.status = status;
        order.date = date;
        order.time = time;
        return order;
    }

    // Binds through the popup and waits for the current orders.
    void bind()
    {
        BusinessLogin2::openPanel();
        ASSERT_NE(BusinessLogin2::getInstance(), nullptr);
        typeInto(0, "600100");
        typeInto(1, "110101199003070011");
        typeInto(2, std::to_string(peers::BankDesk::kVerificationCode));
        typeInto(3, "newpass99");
        clickOn(BusinessLogin2::getInstance()->getSubmitButton());
        ASSERT_TRUE(runFramesUntil([&] { return BusinessCommissionManager::getTypeInstance3()->orders().size() == 2; }));
    }

    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
};

} // namespace

// The customer binds with the code of the text message and a new password;
// signed in, the current orders of both lists arrive.
TEST_F(BusinessLogin2PeerTest, UnboundCustomerBindsAndTheOrdersArrive)
{
    LogWatch log;
    BusinessLogin2::openPanel();
    BusinessLogin2* popup = BusinessLogin2::getInstance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isBindingForm());
    typeInto(0, "600100");
    typeInto(1, "110101199003070011");
    clickOn(popup->getSmsButton());
    ASSERT_TRUE(runFramesUntil([&] { return !fakes.notices.keyNotices.empty(); }));
    EXPECT_EQ(fakes.notices.keyNotices[0], "verificationGetSuc 5.0");

    typeInto(2, std::to_string(peers::BankDesk::kVerificationCode));
    typeInto(3, "newpass99");
    clickOn(popup->getSubmitButton());
    BusinessCommissionManager* deferred = BusinessCommissionManager::getTypeInstance3();
    BusinessCommissionManager* spot = BusinessCommissionManager::getTypeInstance2();
    ASSERT_TRUE(runFramesUntil([&] { return deferred->orders().size() == 2 && spot->orders().size() == 1; }));
    EXPECT_TRUE(manager()->isLogin());
    EXPECT_FALSE(manager()->needsBinding());
    EXPECT_EQ(peer.bank().account("600100")->password, "newpass99");
    EXPECT_EQ(deferred->findOrder("20240305000002")->statusText, "bOrderStatue_3");
    EXPECT_EQ(spot->findOrder("20240305000003")->timeText, "11:15:20");
    std::vector<std::string> keys;
    for (const auto& row : deferred->buildShowList(0, true))
        keys.push_back(row.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"20240305000002", "20240304000001"}));
    // The password, the code and the document number stay out of the log.
    for (const char* secret : {"newpass99", "246810", "110101199003070011"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

// A cancelled order is pushed (4505); the client answers and the order shows
// its new status.
TEST_F(BusinessLogin2PeerTest, CancelPushIsAnswered)
{
    bind();
    BusinessCommissionManager* deferred = BusinessCommissionManager::getTypeInstance3();
    HandleIcbcMetalMsg::getInstance()->cancelOrder(1, 20240305000002);
    ASSERT_TRUE(runFramesUntil([&] { return !peer.bank().orderStatusAnswers().empty(); }));
    EXPECT_EQ(peer.bank().orderStatusAnswers(), std::vector<int64_t>{20240305000002});
    ASSERT_TRUE(runFramesUntil([&] { return deferred->findOrder("20240305000002")->status == 5; }));
}

// Six fills of deferred gold come in two pages of matched trades: five and
// a more row, then the sixth.
TEST_F(BusinessLogin2PeerTest, MatchedTradesPageByActualRow)
{
    bind();
    for (int i = 0; i < 6; ++i)
        HandleIcbcMetalMsg::getInstance()->placeOrder("Au(T+D)", 4, 0, 1, 1, 2, 0);
    ASSERT_TRUE(runFramesUntil([&] { return peer.bank().orderStatusAnswers().size() == 6; }));
    BusinessHistoryManager* trades = BusinessHistoryManager::getInstance5();
    trades->requestHistory(*manager(), "2024-01-01", "2099-12-31");
    ASSERT_TRUE(runFramesUntil([&] { return trades->trades().size() == 5; }));
    EXPECT_EQ(trades->buildShowList(1, false).back().key, "bCommissionMore");
    trades->requestPrevPage(*manager());
    ASSERT_TRUE(runFramesUntil([&] { return trades->trades().size() == 6; }));
    EXPECT_NE(trades->buildShowList(2, false).back().key, "bCommissionMore");
    EXPECT_TRUE(BusinessHistoryManager::getInstance4()->trades().empty());
}

#include "Classes/DataBase/WirePrice.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/QuoteRequests.h"
#include "Classes/NetModule/TradeOpcodes.h"
#include "GatewayFixture.h"
#include "TradeFakes.h"

#include <cmath>

namespace {

// The whole chain against the market peer: the sign-in over HTTPS, the quote
// gateway and its login, then the trade gateway named by the sign-in and its
// login with the sign-in's trade token.
class TradeSignInTest : public GatewayTest {
protected:
    void SetUp() override
    {
        GatewayTest::SetUp();
        CHandleTransactionMsg::setLinkSettings(fastLink());
        m_trade = CHandleTransactionMsg::getInstance();
        m_trade->closeGateway();
        NetNeighbours::setTrade(m_trade);
        engine::Director::getInstance()->getScheduler()->update(0);
    }

    void TearDown() override
    {
        CHandleTransactionMsg::destroyInstance();
        GatewayTest::TearDown();
    }

    size_t signIns() { return m_peer.script().requests("account/login").size(); }
    size_t tradeLinks() { return m_peer.tradeGateway().count(GatewayPeer::Record::Accepted); }
    size_t tradeLogins() { return m_peer.script().requests("trade/21108").size(); }
    static bool bankLinkUp() { return HandleIcbcMetalMsg::getInstance()->isConnected(); }

    CHandleTransactionMsg* m_trade = nullptr;
};

} // namespace

TEST_F(TradeSignInTest, SignInOpensTheTradeGateway)
{
    signIn();
    ASSERT_TRUE(runFramesUntil(bankLinkUp));
    EXPECT_EQ(m_trade->getSocketState(), CHandleTransactionMsg::kConnected);
    EXPECT_EQ(m_trade->getIp(), "127.0.0.1");
    EXPECT_EQ(m_trade->getPort(), m_peer.tradePort());
    EXPECT_EQ(tradeLogins(), 1u);
    EXPECT_TRUE(m_fakes.scene.called("refreshNetState"));
}

// A refused trade login (14, the trade session expired) signs in again for a
// new trade token after a wait, keeps the quote link and its session, and
// reconnects the trade gateway alone.
TEST_F(TradeSignInTest, RefusedTradeLoginRenewsOnlyTheTradeSession)
{
    m_peer.script().queueResult(CMD_TRADE_LOGIN, 14);
    signIn();
    ASSERT_TRUE(runFramesUntil([&] { return tradeLogins() == 1; }));
    ASSERT_TRUE(runFramesUntil([&] { return !bankLinkUp() && m_handler->getNumberOfRunningActions() == 1; }));
    EXPECT_EQ(signIns(), 1u);
    advance(CHandleMsg::kTradeRenewalDelay);
    ASSERT_TRUE(runFramesUntil(bankLinkUp));
    EXPECT_EQ(signIns(), 2u);
    EXPECT_EQ(quoteLinks(), 1u);
    EXPECT_EQ(tradeLinks(), 2u);
    EXPECT_TRUE(m_handler->isSignedIn());
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    for (const Toast& toast : m_fakes.notices.toasts)
        EXPECT_NE(toast.text, "loginMsg14");
}

// The peer is one exchange: a demo market buy fills at the ask that the
// quote gateway shows for the symbol.
TEST_F(TradeSignInTest, ADemoMarketOrderFillsAtTheAskShown)
{
    FakeScene& quotes = m_fakes.scene;
    FakeOrders orders;
    TradeNeighbours::setOrders(&orders);
    signIn();
    ASSERT_TRUE(runFramesUntil(bankLinkUp));
    QuoteRequests::requestPriceTick({"XAUUSD.GOODS"});
    ASSERT_TRUE(runFramesUntil([&] { return quotes.lastOf("XAUUSD.GOODS") != nullptr; }));
    const float ask = quotes.lastOf("XAUUSD.GOODS")->ask;
    EXPECT_GT(ask, quotes.lastOf("XAUUSD.GOODS")->last);

    m_trade->sendOrder("GOODS", "XAUUSD", 0, 1, 'B', '0', 0, 0, 0);
    // Reported new first, then filled: the two may come in separate frames.
    ASSERT_TRUE(runFramesUntil([&] {
        return !orders.reports.empty() && orders.reports.back().status == DemoOrderReport::kFilled;
    }));
    EXPECT_EQ(orders.reports.front().status, DemoOrderReport::kNew);
    EXPECT_EQ(wirePriceToFloat(std::llround(orders.reports.back().price2 * 1000000.0)), ask);
    TradeNeighbours::setOrders(nullptr);
}

// Results 12 and 16 end with their toast: no new sign-in follows.
TEST_F(TradeSignInTest, TradeLoginTakenElsewhereStops)
{
    m_peer.script().queueResult(CMD_TRADE_LOGIN, 12);
    signIn();
    ASSERT_TRUE(runFramesUntil([&] {
        for (const Toast& toast : m_fakes.notices.toasts) {
            if (toast.text == "loginMsg12")
                return true;
        }
        return false;
    }));
    advance(CHandleMsg::kMaxRetryDelay);
    runFramesUntil([] { return true; });
    EXPECT_EQ(signIns(), 1u);
    EXPECT_EQ(m_handler->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(bankLinkUp());
}

#include "ChartFixture.h"
#include "TradePanelFakes.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/DemoOrderReport.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"
#include "Classes/UIModule/GeneralModule/TradeInputPanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/WorldScene.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/PricePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kGold = "XAUUSD.GOODS";

// One demo order as the market peer's trade gateway received it.
struct PlacedOrder {
    std::string code;
    std::string exchange;
    double price = 0;
    int64_t hands = 0;
    uint8_t side = 0;
    uint8_t kind = 0;
};

// The quick order panel of a pane in the world scene, whose demo orders go
// over the trade link of the member "trader" to the market peer; the rules
// on hands and the rest of the program are fakes.
class ChartTradePanelPeerTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        panel = ChartTradePanel::create(newPane());
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
        panel->layout(150, 500);

        peer.script().addMember("trader", "secret-1");
        peer.prices().set(kGold, 2000.0, 2000.5);
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        scheduler()->update(0);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        ASSERT_TRUE(framesUntil([&] { return !tradeFakes.orders.accountData.empty(); }));
    }

    void TearDown() override
    {
        TransactionConfirmation::closeCurrent();
        trade->closeGateway();
        ChartTest::TearDown();
    }

    std::vector<PlacedOrder> placed()
    {
        std::vector<PlacedOrder> orders;
        for (const peers::PeerRequest& request : peer.script().requests("trade/30003")) {
            MsgPacket message = receivedMessage(WireBytes(30003).str() + request.body);
            PlacedOrder order;
            std::string serial;
            message.readString(serial).readString(order.code).readString(order.exchange);
            message.readDouble(order.price).readInt64(order.hands).readUInt8(order.side).readUInt8(order.kind);
            orders.push_back(order);
        }
        return orders;
    }

    // Opens the confirmation of an order of the gold symbol and gives it.
    TransactionConfirmation* confirmationOf(bool buy, const std::string& hands, const char* limit)
    {
        panel->getHandsField()->setText(hands);
        if (limit) {
            panel->getPriceField()->setLimitMode(true);
            panel->getPriceField()->setText(limit);
        } else {
            panel->getPriceField()->setMarketMode(true);
        }
        if (buy)
            panel->onBuyClicked(panel->getBuyButton());
        else
            panel->onSellClicked(panel->getSellButton());
        return TransactionConfirmation::getCurrent();
    }

    TradePanelFakes fakes;
    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
    ChartTradePanel* panel = nullptr;
};

TEST_F(ChartTradePanelPeerTest, EachConfirmedOrderReachesTheDemoEngineOnceAndACancelledOneNever)
{
    StockInfo* gold = symbol(kGold);
    gold->quote.bid = 2000;
    gold->quote.ask = 2000.5f;
    panel->setStock(gold);

    // A market buy goes at the ask of the moment it is confirmed.
    TransactionConfirmation* confirmation = confirmationOf(true, "2", nullptr);
    ASSERT_NE(confirmation, nullptr);
    gold->quote.ask = 2000.75f;
    press(confirmation, MessagePanel::kRightTag);

    // A cancelled sell goes nowhere; the limit sell after it is the second
    // order the engine sees.
    confirmation = confirmationOf(false, "1", nullptr);
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kLeftTag);
    advance(0.1f);
    confirmation = confirmationOf(false, "3", "2100.00");
    ASSERT_NE(confirmation, nullptr);
    press(confirmation, MessagePanel::kRightTag);

    ASSERT_TRUE(framesUntil([&] { return placed().size() >= 2; }));
    const std::vector<PlacedOrder> orders = placed();
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0].code, "XAUUSD");
    EXPECT_EQ(orders[0].exchange, "GOODS");
    EXPECT_DOUBLE_EQ(orders[0].price, 2000.75);
    EXPECT_EQ(orders[0].hands, 2);
    EXPECT_EQ(orders[0].side, 'B');
    EXPECT_EQ(orders[0].kind, '0');
    EXPECT_DOUBLE_EQ(orders[1].price, 2100);
    EXPECT_EQ(orders[1].hands, 3);
    EXPECT_EQ(orders[1].side, 'S');
    EXPECT_EQ(orders[1].kind, '1');

    // The engine took both: the market buy filled, the limit sell waits.
    ASSERT_TRUE(framesUntil([&] {
        bool filled = false;
        bool waiting = false;
        for (const DemoOrderReport& report : tradeFakes.orders.reports) {
            filled = filled || (report.side == 'B' && report.status == DemoOrderReport::kFilled);
            waiting = waiting || (report.side == 'S' && report.status == DemoOrderReport::kNew);
        }
        return filled && waiting;
    }));
    EXPECT_EQ(placed().size(), 2u);
}

}  // namespace

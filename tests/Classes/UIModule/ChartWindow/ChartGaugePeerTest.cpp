// The trade light against the market peer: turning it on asks the trade
// gateway for the long/short numbers of the open panes, and the answer
// splits each pane's gauge.

#include "ChartFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"
#include "peers/market/MarketPeer.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* kGold = "XAUUSD.GOODS";

class ChartGaugePeerTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        peer.script().addMember("trader", "secret-1");
        peer.script().openSession("trader", tradeToken);
        trade = CHandleTransactionMsg::getInstance();
        scheduler()->update(0);
        trade->connectTransactionGateway("127.0.0.1", peer.tradePort(), tradeToken);
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
        ASSERT_TRUE(framesUntil([&] { return !tradeFakes.orders.accountData.empty(); }));
        // The answers reach the real panes.
        TradeNeighbours::setCharts(ChartWindowManager::getInstance());
        scene->addChild(PopupLayer::getInstance());
        menu = ChartPopuMenu::create(engine::Size(200, 36));
        ASSERT_NE(menu, nullptr);
        PopupLayer::getInstance()->addChild(menu, PopupLayer::kChartMenuZOrder);
        pane = newPane(800, 1000);
        pane->setStock(symbol(kGold), false);
        pane->setInUse(true);
        pane->layoutChildren(800, 1000);
        ChartWindowManager::getInstance()->setShownWindows({pane});
    }

    void TearDown() override
    {
        ChartWindowManager::getInstance()->setShownWindows({});
        TradeNeighbours::setCharts(&tradeFakes.charts);
        if (menu != nullptr)
            menu->removeFromParent();
        if (trade != nullptr)
            trade->closeGateway();
        SettingData::getInstance()->initItems();
        ChartTest::TearDown();
    }

    size_t statsAsked() { return peer.script().requests("trade/30020").size(); }

    TradeFakes tradeFakes;
    peers::MarketPeer peer;
    std::string tradeToken;
    CHandleTransactionMsg* trade = nullptr;
    ChartPopuMenu* menu = nullptr;
    ChartWindow* pane = nullptr;
};

TEST_F(ChartGaugePeerTest, TurningTheTradeLightOnAsksForTheOpenCodesAndTheAnswerSplitsTheGauge)
{
    EmptyPercentage* gauge = pane->getGauge();
    ASSERT_NE(gauge, nullptr);
    pane->setLongShortRatio(30, 70);
    ASSERT_EQ(gauge->getFirstPercent(), 30);

    // On to off: nothing asked.
    const size_t before = statsAsked();
    menu->onMenuItem(menu->findItem("showTradeLight"));
    ASSERT_FALSE(SettingData::getInstance()->showTradeLight.get());
    EXPECT_FALSE(gauge->isVisible());
    for (int i = 0; i < 20; ++i)
        scheduler()->update(0.01f);
    EXPECT_EQ(statsAsked(), before);

    // Off to on: the gold pane's code goes up, and the peer, which holds no
    // position in it, answers 0 and 0: an even split.
    menu->onMenuItem(menu->findItem("showTradeLight"));
    EXPECT_TRUE(gauge->isVisible());
    ASSERT_TRUE(framesUntil([&] { return statsAsked() > before; }));
    const std::string opcode = WireBytes(30020).str();
    EXPECT_EQ(opcode + peer.script().requests("trade/30020").back().body,
              WireBytes(30020).u32(1).text(kGold).str());
    ASSERT_TRUE(framesUntil([&] { return gauge->getFirstPercent() == 50; }));
    EXPECT_EQ(gauge->getSecondPercent(), 50);
}

}  // namespace

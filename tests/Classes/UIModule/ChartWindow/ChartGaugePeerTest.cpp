// The trade light against the market peer: turning it on asks the trade
// gateway for the long/short numbers of the open panes, and the answer
// splits each pane's gauge.

#include "TradePeerFixture.h"

#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/ChartWindow/ChartPopuMenu.h"
#include "Classes/UIModule/ChartWindow/EmptyPercentage.h"
#include "Classes/UIModule/PopuPanel/PopuMenuItem.h"

#include <gtest/gtest.h>

namespace {

class ChartGaugePeerTest : public TradePeerTest {
protected:
    void SetUp() override
    {
        TradePeerTest::SetUp();
        // The answers reach the real panes.
        TradeNeighbours::setCharts(ChartWindowManager::getInstance());
        menu = ChartPopuMenu::create(engine::Size(200, 36));
        ASSERT_NE(menu, nullptr);
        PopupLayer::getInstance()->addChild(menu, PopupLayer::kChartMenuZOrder);
        gold = newPane(800, 1000);
        gold->setStock(symbol(kGold), false);
        gold->setInUse(true);
        gold->layoutChildren(800, 1000);
        ChartWindowManager::getInstance()->setShownWindows({gold});
    }

    void TearDown() override
    {
        ChartWindowManager::getInstance()->setShownWindows({});
        TradeNeighbours::setCharts(&tradeFakes.charts);
        if (menu != nullptr)
            menu->removeFromParent();
        SettingData::getInstance()->initItems();
        TradePeerTest::TearDown();
    }

    size_t statsAsked() { return peer.script().requests("trade/30020").size(); }

    ChartPopuMenu* menu = nullptr;
    ChartWindow* gold = nullptr;
};

TEST_F(ChartGaugePeerTest, TurningTheTradeLightOnAsksForTheOpenCodesAndTheAnswerSplitsTheGauge)
{
    EmptyPercentage* gauge = gold->getGauge();
    ASSERT_NE(gauge, nullptr);
    gold->setLongShortRatio(30, 70);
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

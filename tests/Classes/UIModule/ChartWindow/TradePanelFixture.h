#pragma once

#include "ChartFixture.h"
#include "TradePanelFakes.h"

#include "Classes/PopupLayer.h"
#include "Classes/UIModule/ChartWindow/ChartTradePanel.h"
#include "Classes/UIModule/GeneralModule/TradePricePanel.h"
#include "Classes/UIModule/PopuPanel/TransactionConfirmation.h"
#include "Classes/WorldScene.h"

#include <string>

// A quick order panel of a pane in the world scene, 150 x 500, with the
// rules on hands, the bank's orders and the preview lines as fakes.
class TradePanelTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        WorldScene* world = WorldScene::getInstance();
        ASSERT_NE(world, nullptr);
        scene->addChild(world);
        scene->addChild(PopupLayer::getInstance());
        pane = newPane();
        panel = ChartTradePanel::create(pane);
        ASSERT_NE(panel, nullptr);
        scene->addChild(panel);
        panel->layout(150, 500);
        scheduler()->update(0);
    }

    void TearDown() override
    {
        TransactionConfirmation::closeCurrent();
        ChartTest::TearDown();
    }

    // The panel on the symbol with its bid and ask.
    ChartTradePanel* trading(const std::string& key, float bid = 0, float ask = 0)
    {
        StockInfo* shown = symbol(key);
        EXPECT_NE(shown, nullptr);
        shown->quote.bid = bid;
        shown->quote.ask = ask;
        panel->setStock(shown);
        return panel;
    }
    void setLimit(const std::string& text)
    {
        panel->getPriceField()->setLimitMode(true);
        panel->getPriceField()->setText(text);
    }

    TradePanelFakes fakes;
    ChartWindow* pane = nullptr;
    ChartTradePanel* panel = nullptr;
};

#pragma once

#include "Classes/UIModule/Transaction/TransactionFixture.h"

#include "Classes/NetModule/SessionMgr.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/TradingArea/SimulatedLayer.h"
#include "Classes/UIModule/TradingArea/TransactionMaster.h"
#include "Classes/UIModule/TradingArea/TransactionOrderEmpty.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"
#include "Classes/WorldNeighbours.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <string>
#include <vector>

// The page as the history shows it: the history list alone.
class HistoryOnlyPage : public SimulatedLayer {
public:
    static HistoryOnlyPage* create(const engine::Size& size)
    {
        return createPage(new HistoryOnlyPage(), {0, 0}, size);
    }

protected:
    std::vector<int> listKeys() const override { return {kHistoryList}; }
};

// The trading area in the running main scene: the main scene's dock makes
// it (as the program registers it), the store takes the demo messages, the
// usage events and the bank's state start empty.
class TradingAreaTest : public TransactionPanelTest {
protected:
    void SetUp() override
    {
        TransactionMaster::install();
        TransactionPanelTest::SetUp();
        TradeNeighbours::setOrders(store());
        SessionMgr::getInstance()->clearEvents();
        BusinessManager::getInstance()->setAccountState(BusinessManager::kNoAccount);
        area = dynamic_cast<TransactionMaster*>(world->getTradingArea());
        ASSERT_NE(area, nullptr);
        page = dynamic_cast<SimulatedLayer*>(area->pageOf(TransactionMaster::kDemoPage));
        ASSERT_NE(page, nullptr);
    }

    void TearDown() override
    {
        MessagePanel* dialog = page != nullptr ? page->getConfirmDialog() : nullptr;
        if (dialog != nullptr)
            dialog->closeAndRemove();
        advance(0);
        WorldNeighbours::tradingArea = nullptr;
        WorldNeighbours::demoOrderEntry = nullptr;
        TradeNeighbours::setOrders(nullptr);
        SessionMgr::getInstance()->clearEvents();
        BusinessManager::getInstance()->setAccountState(BusinessManager::kNoAccount);
        SettingData::getInstance()->initItems();
        TransactionPanelTest::TearDown();
    }

    // The "func" usage events queued, by name.
    static std::vector<std::string> usage()
    {
        std::vector<std::string> names;
        for (const SessionEvent& event : SessionMgr::getInstance()->queuedEvents())
            for (const char* name : {"dingdan", "gongshang", "moni"})
                if (event.type == 2 && event.json.find(name) != std::string::npos)
                    names.push_back(name);
        return names;
    }

    // The text of the page's label of the tag.
    std::string labelText(int tag) const
    {
        auto* label = dynamic_cast<engine::Label*>(page->getChildByTag(tag));
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    // The area shown in the dock, as the left column's trading button does.
    void showArea()
    {
        if (!area->isShown())
            world->switchLeftPanel(WorldScene::kTrading, false);
        ASSERT_TRUE(area->isShown());
        ASSERT_TRUE(page->isShown());
    }

    TransactionMaster* area = nullptr;
    SimulatedLayer* page = nullptr;
};

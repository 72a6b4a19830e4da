#pragma once

// Tests of the bank popups: the widget tests' window and running scene with
// the pack's tables and image sheet, the popup layer in the scene, the
// program's bank account manager and stand-ins for the rest of the program
// (the notices among them).

#include "BankTestSupport.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/TradeFakes.h"
#include "Classes/PopupLayer.h"
#include "Classes/UIModule/BusinessDeal/BusinessCommissionManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessHistoryManager.h"
#include "Classes/UIModule/BusinessDeal/BusinessLogin2.h"
#include "Classes/UIModule/BusinessDeal/BusinessManager.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/PopupFakes.h"
#include "Classes/UIModule/GeneralModule/WaitingView.h"
#include "Classes/UIModule/GeneralModule/WidgetFixture.h"

#include "engine/core/ScheduleSelector.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"

#include <string>

class BankPanelTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        TradeNeighbours::setBank(manager());
        ASSERT_NE(PopupLayer::getInstance(), nullptr);
        scene->addChild(PopupLayer::getInstance());
    }

    void TearDown() override
    {
        BusinessLogin2::closePanel();
        nextFrame();
        manager()->clearDataCache();
        for (int listType : {2, 3, 6, 7})
            BusinessCommissionManager::getTypeInstance(listType)->clearData(true);
        scene->removeAllChildren();
        clearFrame();
        PopupLayer::destroyInstance();
        WidgetTest::TearDown();
    }

    static BusinessManager* manager() { return BusinessManager::getInstance(); }
    // The trade dispatcher, pumping its messages in this test's scheduler:
    // it schedules its pump once, when it is made, and each test starts
    // with a fresh scheduler.
    static CHandleTransactionMsg* tradeLink()
    {
        CHandleTransactionMsg* trade = CHandleTransactionMsg::getInstance();
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        const engine::ScheduleSelector pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        if (!scheduler->isScheduled(pump, trade))
            scheduler->scheduleForever(pump, trade, 0, false);
        return trade;
    }
    // The customer detail of a customer who has bound the account (or not).
    static void loadCustomer(bool bound)
    {
        manager()->parseCustomerDetail(
            parseJson(std::string(R"J({"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":)J") +
                      (bound ? "1" : "0") + "}"));
    }
    // A frame: timers and actions, then the frame's autoreleased objects.
    void nextFrame()
    {
        director->getScheduler()->update(0.02f);
        clearFrame();
    }
    // Types the text into the row of the open login popup.
    static void typeInto(size_t row, const std::string& text)
    {
        BusinessLogin2::getInstance()->getInputs().at(row)->setText(text);
    }
    void clickOn(engine::Node* node)
    {
        const engine::Size& size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        click(centre.x, centre.y);
    }

    TradeFakes fakes;
    PopupNeighboursScope neighbours;
};

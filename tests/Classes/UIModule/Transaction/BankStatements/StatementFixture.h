#pragma once

// Tests of the bank's statement popups and the history export: the bank
// popups' window and popup layer, and a trade link to a gateway peer that
// records the bank requests, signed in as client 880001. Today is 2024-03-06
// for the period filters.

#include "../../BusinessDeal/BankLinkFixture.h"
#include "../../BusinessDeal/BankPanelFixture.h"
#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/TradeTestKit.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessCrashFlow.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessDailyState.h"
#include "Classes/UIModule/Transaction/BankStatements/BusinessExportHistory.h"
#include "Classes/UIModule/Transaction/BankStatements/CrashFlowFilter.h"
#include "Classes/UIModule/Transaction/SelectOrderTime2Panel.h"
#include "peers/GatewayPeer.h"

#include <algorithm>
#include <string>
#include <vector>

// Hides every statement popup that is open; they go in the next frame.
inline void closeStatementPopups()
{
    if (BusinessCrashFlow* page = BusinessCrashFlow::getInstance())
        page->hidePanel();
    if (BusinessDailyState* page = BusinessDailyState::getInstance())
        page->hidePanel();
    if (CrashFlowFilter* filter = CrashFlowFilter::getInstance())
        filter->hidePanel();
    if (BusinessExportHistory* popup = BusinessExportHistory::getInstance())
        popup->hidePanel();
}

// Picks the day in the popup's picker as the user does: the row opens the
// picker, the day is left in the calendar store and the picker tells its
// owner.
inline void pickDay(BankStatementPopup* popup, PanelButton* row, int year, int month, int day)
{
    row->clickCallback(row);
    SelectOrderTime2Panel* picker = popup->getDatePicker();
    ASSERT_NE(picker, nullptr);
    ASSERT_TRUE(picker->isVisible());
    CalendarDate& selected = CalendarData::getInstance()->selectedDate;
    selected.year = year;
    selected.month = month;
    selected.day = day;
    picker->dateChosen(picker);
}

class StatementTest : public BankPanelTest {
protected:
    static constexpr int64_t kClient = 880001;
    static constexpr int64_t kServerNow = 1709712000;

    void SetUp() override
    {
        BankPanelTest::SetUp();
        TimerFilterControl::setTodaySource([] {
            LocalTime today;
            today.year = 2024;
            today.month = 3;
            today.day = 6;
            return today;
        });
        // 2024-03-06 16:00 in UTC+8.
        setServerTime(kServerNow - 1);
        trade = tradeLink();
        trade->connectTransactionGateway("127.0.0.1", gateway.port(), "statement-token");
        ASSERT_TRUE(runFramesUntil([&] { return trade->getSocketState() == CHandleTransactionMsg::kConnected; }));
        ASSERT_TRUE(gateway.waitForCount(GatewayPeer::Record::Data, 1));
        manager()->parseCustomerDetail(
            parseJson(R"J({"open_account_flag":1,"customer_status":0,"trade_no":880001,"status":1})J"));
        sent();
        fakes.notices.keyNotices.clear();
    }

    void TearDown() override
    {
        closeStatementPopups();
        nextFrame();
        CHandleTransactionMsg::destroyInstance();
        TimerFilterControl::setTodaySource(nullptr);
        resetServerTime();
        BusinessExportHistory::setFolderChooser(nullptr);
        BankPanelTest::TearDown();
    }

    // The bank requests since the last call, in order.
    std::vector<std::string> sent() { return takeBankRequests(gateway, m_seen); }
    // A reply as the trade gateway delivers it; the overlay of its request
    // then goes.
    static void reply(uint16_t id, const std::string& body)
    {
        MsgPacket packet = receivedMessage(WireBytes(id).text(body));
        CHandleTransactionMsg::getInstance()->HandleMessage(packet);
        if (WaitingView::exists())
            WaitingView::getInstance()->hideLoading();
    }
    bool keyNoticeShown(const std::string& key) const
    {
        const std::string entry = key + " 5.0";
        return std::find(fakes.notices.keyNotices.begin(), fakes.notices.keyNotices.end(), entry) !=
               fakes.notices.keyNotices.end();
    }

    GatewayPeer gateway;
    CHandleTransactionMsg* trade = nullptr;

private:
    size_t m_seen = 1;
};

// The calendar's month picker in the chart's jump-to-time popup, as the
// program registers it: real clicks on the arrow, a day, the year list and
// OK move the pane to the chosen day.

#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/DataBase/CalendarData.h"
#include "Classes/DataBase/ServerClock.h"
#include "Classes/DataBase/TimeZones.h"
#include "Classes/NetModule/GatewayFixture.h"
#include "Classes/NetModule/QuoteNeighbours.h"
#include "Classes/NetModule/UserServices.h"
#include "Classes/PopupLayer.h"
#include "Classes/ShellNeighbours.h"
#include "Classes/UIModule/Calendar/DateShowItem.h"
#include "Classes/UIModule/Calendar/MonthYearScrollView.h"
#include "Classes/UIModule/Calendar/MonthYearSelectPanel.h"
#include "Classes/UIModule/ChartWindow/ChartWindowPopups.h"
#include "Classes/UIModule/ChartWindow/DrawingKLine.h"
#include "Classes/UIModule/ChartWindow/JumpToTimePanel.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "engine/core/EventTouch.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "os/DateTime.h"
#include "proj.win32/JumpDatePicker.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using engine::Vec2;

// 2023-12-15 07:04 on the exchange's clock and in the default display zone
// (UTC+8); the pane's bars start on 2023-11-14 22:14 UTC.
constexpr int64_t kNow = 1702595040;
// 2023-11-15 07:04 in the display zone: the pane's bar 50.
constexpr uint32_t kBar50 = 1700003040;
constexpr int kPopupLayerZ = 10000;

// The program's pickers registered over a main scene with the popup layer.
class JumpPopupTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        JumpDatePicker::install();
        ShellNeighbours::setChartPopups(&popups);
        // Over the main scene's panels, as in the program.
        scene->addChild(PopupLayer::getInstance(), kPopupLayerZ);
    }

    void TearDown() override
    {
        ChartNeighbours::datePicker = nullptr;
        ShellNeighbours::setChartPopups(&fakes.chartPopups);
        CalendarData* store = CalendarData::getInstance();
        store->pickerYear = store->pickerMonth = -1;
        resetServerTime();
        ChartTest::TearDown();
    }

    static CalendarDate dayOf(int year, int month, int day)
    {
        CalendarDate date;
        date.year = year;
        date.month = month;
        date.day = day;
        date.updateText();
        return date;
    }

    // The chart menu's jump to a time, the popup done growing.
    JumpToTimePanel* openJump()
    {
        pane->onContextCommand(13);
        for (engine::Node* child : PopupLayer::getInstance()->getChildren())
            if (auto* jump = dynamic_cast<JumpToTimePanel*>(child); jump != nullptr && jump->isVisible())
                panel = jump;
        EXPECT_NE(panel, nullptr);
        advance(0.5f);
        picker = panel != nullptr ? dynamic_cast<DateShowPanel*>(panel->getDatePicker()->getNode()) : nullptr;
        EXPECT_NE(picker, nullptr);
        return picker != nullptr ? panel : nullptr;
    }

    // A press and release at the centre of the node, as the window's
    // dispatcher hands them on.
    void clickOn(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        engine::Touch finger(mainView);
        ASSERT_NO_FATAL_FAILURE(
            placeTouch(finger, node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2))));
        engine::EventTouch event;
        event.setTouches({&finger});
        for (auto code : {engine::EventTouch::EventCode::BEGAN, engine::EventTouch::EventCode::ENDED}) {
            event.setEventCode(code);
            director->getEventDispatcher()->dispatchEvent(&event, mainView);
        }
        advance(0);
    }

    PanelButton* okButton() const
    {
        for (engine::Node* child : panel->getChildren())
            if (auto* button = dynamic_cast<PanelButton*>(child); button != nullptr && button->getTag() == JumpToTimePanel::kOk)
                return button;
        return nullptr;
    }

    // Where the pane's view stands once its jump has run its course, from
    // the oldest bar at the left edge.
    float jumpedOrigin()
    {
        DrawingKLine* view = pane->getKLineView();
        view->setOriginX(0, false);
        EXPECT_TRUE(framesUntil([&] {
            advance(ChartWindow::kTimerSeconds);
            return pane->getJumpTarget() == 0;
        }));
        return view->getPlotOrigin().x;
    }

    ChartWindowPopups popups;
    ChartWindow* pane = nullptr;
    JumpToTimePanel* panel = nullptr;
    DateShowPanel* picker = nullptr;
};

// Bars of the pane filled in place.
class JumpDatePickerTest : public JumpPopupTest {
protected:
    void SetUp() override
    {
        JumpPopupTest::SetUp();
        setServerTime(kNow);
        CalendarData* store = CalendarData::getInstance();
        store->today = store->selectedDate = dayOf(2023, 12, 15);
        pane = goldPane();
        fill(pane, 200);
    }
};

TEST_F(JumpDatePickerTest, ThePopupShowsTheMonthGridOfTheSelectedDayWithoutItsSeparator)
{
    ASSERT_NE(openJump(), nullptr);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_EQ(picker->getParent(), panel);
    EXPECT_EQ(picker->getContentSize(), engine::Size(300, 280));
    EXPECT_EQ(picker->getShownYear(), 2023);
    EXPECT_EQ(picker->getShownMonth(), 12);
    EXPECT_EQ(picker->getDayCells().size(), 31u);
    EXPECT_FALSE(picker->getSeparator()->isVisible());
    EXPECT_FALSE(picker->isAutoClose());
    EXPECT_FALSE(picker->isCloseAfterChoosing());
    EXPECT_EQ(picker->getOpacity(), 0);
    EXPECT_EQ(panel->getDateLabel()->getString(), "2023/12/15 ");
}

TEST_F(JumpDatePickerTest, BackAMonthADayAndOkMoveThePaneToThatDay)
{
    ASSERT_NE(openJump(), nullptr);
    ASSERT_NE(picker, nullptr);
    clickOn(picker->getPrevButton());
    ASSERT_EQ(picker->getShownMonth(), 11);
    clickOn(picker->getDayCells().at(14));
    EXPECT_EQ(CalendarData::getInstance()->selectedDate.text, "2023-11-15");
    EXPECT_EQ(panel->getDateLabel()->getString(), "2023/11/15 ");
    // The picker stays open with the day chosen.
    EXPECT_TRUE(picker->isVisible());
    EXPECT_TRUE(picker->getDayCells().at(14)->isChosen());
    clickOn(okButton());
    EXPECT_EQ(pane->getJumpTarget(), kBar50);
    const float scrolled = jumpedOrigin();
    EXPECT_LT(scrolled, -300);
    // Where the pane's own jump to that moment brings the view.
    pane->jumpToTime(kBar50);
    EXPECT_FLOAT_EQ(jumpedOrigin(), scrolled);
}

TEST_F(JumpDatePickerTest, TheYearListJumpsYears)
{
    ASSERT_NE(openJump(), nullptr);
    ASSERT_NE(picker, nullptr);
    // Every grid sets the server clock from the machine's; the list takes
    // its current year from it.
    setServerTime(kNow);
    clickOn(picker->getYearCell());
    MonthYearSelectPanel* years = picker->getYearList();
    ASSERT_NE(years, nullptr);
    ASSERT_TRUE(years->isShown());
    EXPECT_EQ(years->getLastYear(), 2026);
    ScrollViewItem* row = nullptr;
    for (ScrollViewItem* each : years->getList()->getItems())
        if (each->getTag() == 2022)
            row = each;
    ASSERT_NE(row, nullptr);
    clickOn(row);
    EXPECT_FALSE(years->isShown());
    EXPECT_EQ(picker->getShownYear(), 2022);
    EXPECT_EQ(picker->getYearCell()->getText(), "2022");
    advance(0.6f);
    clickOn(picker->getDayCells().at(0));
    EXPECT_EQ(panel->getDateLabel()->getString(), "2022/12/01 ");
}

// A daily pane whose bars come from the market peer over a signed-in quote
// link.
class JumpDatePickerPeerTest : public JumpPopupTest {
protected:
    void SetUp() override
    {
        JumpPopupTest::SetUp();
        ASSERT_TRUE(m_peer.isRunning());
        engine::FileUtils::getInstance()->setWritablePath(m_writable.path());
        m_peer.script().addMember(kAccount, kPassword);
        ConfigDataBase::setLoginUrl(m_peer.loginUrl());
        NetClient::init(3);
        registerUserServices();
        CHandleMsg::setLinkSettings(fastLink());
        QuoteNeighbours::setCharts(ChartWindowManager::getInstance());
        CHandleMsg* handler = CHandleMsg::getInstance();
        handler->startLogin(kAccount, kPassword);
        ASSERT_TRUE(framesUntil([&] { return handler->isSignedIn(); }));
        // Today and the shown day by the machine's clock.
        CalendarData::getInstance()->setToday();
        pane = newPane();
        pane->setInUse(true);
        pane->getStore().setAllHours(true);
        pane->setChartPeriod(kDaily);
        pane->setStock(symbol("XAUUSD.GOODS"), true);
        pane->layoutChildren(800, 500);
        ASSERT_TRUE(framesUntil([&] { return pane->isKLineListReceived() && pane->getStore().nodes()->size() > 60; }));
    }

    void TearDown() override
    {
        QuoteNeighbours::setCharts(nullptr);
        CHandleMsg::getInstance()->shutdown();
        CHandleMsg::destroyInstance();
        JumpPopupTest::TearDown();
    }

    static constexpr int kDaily = 5;
    static constexpr const char* kAccount = "trader";
    static constexpr const char* kPassword = "secret-pw";
    peers::MarketPeer m_peer{fastPeer()};
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    TempFolder m_writable;
};

TEST_F(JumpDatePickerPeerTest, BackAMonthADayAndOkMoveThePanesPeerBarsToThatDay)
{
    ASSERT_NE(openJump(), nullptr);
    const CalendarDate today = CalendarData::getInstance()->today;
    EXPECT_EQ(picker->getShownMonth(), today.month);
    clickOn(picker->getPrevButton());
    const int year = today.month == 1 ? today.year - 1 : today.year;
    const int month = today.month == 1 ? 12 : today.month - 1;
    ASSERT_EQ(picker->getShownMonth(), month);
    clickOn(picker->getDayCells().at(9));
    EXPECT_EQ(CalendarData::getInstance()->selectedDate.text, dayOf(year, month, 10).text);
    clickOn(okButton());
    // The tenth at the popup's hour and minute in the display zone.
    const int64_t target = os::daysFromCivil(year, month, 10) * 86400 + panel->getHour() * 3600 +
                           panel->getMinute() * 60 - getTimeZoneOffset();
    EXPECT_EQ(int64_t(pane->getJumpTarget()), target);
    const float scrolled = jumpedOrigin();
    EXPECT_NE(scrolled, 0);
    pane->jumpToTime(uint32_t(target));
    EXPECT_FLOAT_EQ(jumpedOrigin(), scrolled);
}

}  // namespace

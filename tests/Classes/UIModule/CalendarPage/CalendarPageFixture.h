#pragma once

// The calendar page in the running world scene, against the market peer's
// calendar service: the news page's fixture (real tables, pictures, face,
// peer, clocks) with the calendar pointed at the peer and its store, filter
// and tab back at their start.

#include "Classes/UIModule/News/NewsFixture.h"
#include "Classes/QuoteSignIn.h"

#include "Classes/DataBase/FavoritesData.h"

#include "Classes/UIModule/Calendar/CalendarDateScrollView.h"
#include "Classes/UIModule/Calendar/CalendarWidget.h"
#include "Classes/UIModule/CalendarPage/CalendarView.h"
#include "engine/core/EventTouch.h"
#include "engine/core/Touch.h"
#include "engine/scene/Label.h"
#include "peers/market/CalendarService.h"

class CalendarPageTest : public NewsTest {
protected:
    static constexpr const char* kToday = "2025-01-10"; // of the exchange at kNow

    void SetUp() override
    {
        NewsTest::SetUp();
        ASSERT_TRUE(overrideConfig(CalendarNet::kUrlKey, m_peer.webAddress("")));
        m_peer.calendar().setClock([] { return kNow; });
        CalendarView::install();
        calendar->selectToday();
        calendar->clearDays();
        calendar->filter = CalendarFilter();
        calendar->page = 0;
        calendar->setUsage(SessionMgr::getInstance());
    }

    void TearDown() override
    {
        calendar->setUsage(nullptr);
        calendar->statusSelection = CalendarStatusSelection();
        WorldNeighbours::calendarPanel = nullptr;
        std::vector<uint32_t> reminded;
        for (const auto& entry : FavoritesData::getInstance()->getReminders().all())
            reminded.push_back(entry.first);
        for (uint32_t id : reminded)
            FavoritesData::getInstance()->removeCalenderWarring(int(id));
        NewsTest::TearDown();
        calendar->clearDays();
        calendar->filter = CalendarFilter();
        calendar->page = 0;
    }

    // The world scene standing and its calendar page with today's releases.
    CalendarView* open()
    {
        start();
        return showCalendar();
    }

    // The world scene's calendar page, shown by the left column's button,
    // with today's releases.
    CalendarView* showCalendar()
    {
        auto* page = dynamic_cast<CalendarView*>(WorldScene::getInstance()->getCalendarPanel());
        EXPECT_NE(page, nullptr);
        if (page == nullptr)
            return nullptr;
        // The left column's calendar button.
        WorldScene::getInstance()->switchLeftPanel(WorldScene::kCalendar, false);
        EXPECT_TRUE(page->isVisible());
        EXPECT_TRUE(framesUntil([&] { return sent("data") > 0 && !page->isBusy() && rowCount(page) > 0; }));
        return page;
    }

    // A finger pressed at one point of the window and lifted at another.
    void touch(const engine::Vec2& down, const engine::Vec2& up)
    {
        engine::Touch finger(mainView);
        const engine::Size window = director->getWinSizeForView(mainView);
        ASSERT_NO_FATAL_FAILURE(placeTouch(finger, down, window));
        engine::EventTouch event;
        event.setEventCode(engine::EventTouch::EventCode::BEGAN);
        event.setTouches({&finger});
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
        ASSERT_NO_FATAL_FAILURE(placeTouch(finger, up, window));
        event.setEventCode(engine::EventTouch::EventCode::ENDED);
        director->getEventDispatcher()->dispatchEvent(&event, mainView);
    }
    // A tap on the middle of the node.
    void tap(engine::Node* node)
    {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        touch(at, at);
    }

    static int rowCount(CalendarView* page)
    {
        return page->getDataList() != nullptr ? int(page->getDataList()->getItems().size()) : 0;
    }
    size_t sent(const std::string& kind) { return m_peer.script().requests("calendar/" + kind).size(); }

    // The node's anchor point in the page's space.
    static engine::Vec2 inPage(CalendarView* page, engine::Node* node)
    {
        return page->convertToNodeSpace(node->getParent()->convertToWorldSpace(node->getPosition()));
    }

    // The row of the release among the rows on view, or null.
    static ScrollViewItem* rowOf(CalendarView* page, int dataId)
    {
        for (ScrollViewItem* row : page->getDataList()->getItems())
            if (row->getTag() == dataId)
                return row;
        return nullptr;
    }
    static int zoneOfHours(int hours)
    {
        for (int index = 0; index < kTimeZoneCount; ++index)
            if (getTimeZoneHours(index) == hours)
                return index;
        return -1;
    }

    static std::string text(engine::Node* parent, int tag)
    {
        auto* label = dynamic_cast<engine::Label*>(parent->getChildByTag(tag));
        return label != nullptr ? label->getString() : std::string("<none>");
    }
    static std::string named(engine::Node* parent, const std::string& name)
    {
        auto* label = parent != nullptr ? dynamic_cast<engine::Label*>(parent->getChildByName(name)) : nullptr;
        return label != nullptr ? label->getString() : std::string("<none>");
    }

    CalendarData* calendar = CalendarData::getInstance();
};

// The same with a member signed in on the peer's quote gateway, which
// carries the live items.
class CalendarLiveTest : public QuoteSignIn<CalendarPageTest> {
protected:
    CalendarView* openSignedIn()
    {
        signIn();
        return showCalendar();
    }
};


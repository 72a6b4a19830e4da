// The demo history against the market peer: the member has closed tickets
// on three past days; the history opens through its panel, a range picked
// in the order filter is asked of the gateway as whole local days, and the
// list shows the range's tickets under their day headers.
#include "DemoPeerFixture.h"
#include "FilterPick.h"

#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/RoundedButton.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TimerFilterControl.h"
#include "Classes/UIModule/Transaction/OrderInfoByHistory.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryLayer.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryPanel.h"
#include "Classes/UIModule/Transaction/SimulatedHistoryScroll.h"
#include "engine/core/PoolManager.h"
#include "peers/market/DemoTradingEngine.h"
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>

using namespace engine;

namespace {

// Milliseconds of a local time.
int64_t localMs(int year, int month, int day, int hour, int minute, int second)
{
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out daylight saving for that date itself.
    local.tm_isdst = -1;
    // The value is widened before the multiplication. The result is a whole second, so a caller
    // who wants the last millisecond of a day adds 999.
    return int64_t(std::mktime(&local)) * 1000;
}

// One decoded history request: the kind byte, then the first and last moment of the range in
// milliseconds.
struct HistoryAsk {
    uint8_t kind = 0;
    int64_t begin = 0;
    int64_t end = 0;
};

// Runs the client against the demo peer, whose member has tickets closed at 10:00 local time on 1,
// 4 and 7 March 2024. Tests press the page's controls, wait with answered or framesUntil, then
// compare the requests the peer recorded with the rows the list shows.
class SimulatedHistoryPeerTest : public DemoTradingPeerTest {
protected:
    void SetUp() override
    {
        DemoTradingPeerTest::SetUp();
        // Signed in already: the tickets reach the client only through the
        // history's requests.
        for (int day : {1, 4, 7})
            ASSERT_TRUE(peer.demo().addClosedTicket(member.userId, "XAUUSD.GOODS", localMs(2024, 3, day, 10, 0, 0), 2.5));
    }

    void TearDown() override
    {
        // The filter, the panel and the details are reached through static instances, so they are
        // taken down here, before the base teardown. The frame and the pool clearing that follow
        // let go of what was still waiting for release.
        OrderFilterView::closeFilter();
        if (SimulatedHistoryPanel* panel = SimulatedHistoryPanel::getInstance())
            panel->removeFromParent();
        if (OrderInfoByHistory* info = OrderInfoByHistory::getInstance())
            info->removeFromParent();
        advance(0);
        PoolManager::getInstance()->getCurrentPool()->clear();
        // The calendar's selected date is shared too, and would carry one test's pick into the
        // next.
        CalendarData::getInstance()->selectedDate = CalendarDate{};
        DemoTradingPeerTest::TearDown();
    }

    // Decodes the whole recorded list on each call, including what the opening asked. Tests
    // therefore note the size first and look for growth.
    std::vector<HistoryAsk> asks()
    {
        std::vector<HistoryAsk> found;
        for (const peers::PeerRequest& request : peer.script().requests("trade/30016")) {
            HistoryAsk ask;
            // A full body is 17 bytes: 1 for the kind and 8 for each of the two times. Shorter
            // ones are skipped and do not count as requests.
            if (request.body.size() < 17)
                continue;
            ask.kind = uint8_t(request.body[0]);
            // The times start at offsets 1 and 9, which are not aligned for int64_t, so they are
            // copied out and not read through a pointer.
            std::memcpy(&ask.begin, request.body.data() + 1, 8);
            std::memcpy(&ask.end, request.body.data() + 9, 8);
            found.push_back(ask);
        }
        return found;
    }

    // Frames until the n-th history request is answered.
    bool answered(size_t n)
    {
        // Both conditions are needed: a recorded request may still await its answer, and the
        // loading flag alone may be down before the request has gone out.
        return framesUntil([&] { return asks().size() >= n && !store()->isHistoryLoading(); });
    }

    static std::vector<std::string> rowTexts(SimulatedHistoryScroll* list)
    {
        std::vector<std::string> texts;
        for (ScrollViewItem* row : list->getItems()) {
            // A day header gives the date it displays, any other row its own text. A header
            // without its label falls through and gives the bare header key, which fails the
            // comparison.
            if (const auto* date = dynamic_cast<Label*>(row->getChildByName(SimulatedHistoryScroll::kHeaderLabelName));
                date != nullptr && row->getText() == OrderRecordManager::kDayHeaderKey)
                texts.push_back(date->getString());
            else
                texts.push_back(row->getText());
        }
        return texts;
    }

    // Being a member, it is built before SetUp runs, so the tickets' times and the expected range
    // bounds are worked out in the same zone.
    ZoneGuard localZone{"Asia/Shanghai"};
};

TEST_F(SimulatedHistoryPeerTest, ACustomRangeAsksWholeLocalDaysAndListsItsTickets)
{
    SimulatedHistoryPanel* panel = SimulatedHistoryPanel::open(world);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), world);
    SimulatedHistoryLayer* page = panel->getPage();
    ASSERT_TRUE(page->isShown());
    EXPECT_TRUE(store()->isHistoryShown());
    // The first opening selects the last week (asked for only while the
    // history the sign-in gave is not known to be whole).
    EXPECT_EQ(page->getFilterType(), SimulatedHistoryLayer::kRangeFilter);
    ASSERT_TRUE(framesUntil([&] { return !store()->isHistoryLoading(); }));
    // Counted once the opening has settled, so any later request comes from the range picked
    // below.
    const size_t before = asks().size();

    page->getFilter()->onButtonClicked(page->getFilter()->getCustomButton());
    OrderFilterView* filter = OrderFilterView::getInstance();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->getTag(), 1);
    // A fatal failure inside pickDate returns only from the helper; this wrapper is what stops the
    // test as well.
    ASSERT_NO_FATAL_FAILURE(pickDate(filter, OrderFilterView::kHistoryStartTag, 2024, 3, 1));
    ASSERT_NO_FATAL_FAILURE(pickDate(filter, OrderFilterView::kHistoryEndTag, 2024, 3, 5));
    // Picking dates sends nothing; the request goes out only on confirming.
    EXPECT_EQ(asks().size(), before);
    filter->onConfirm(filter->getOkButton());

    ASSERT_TRUE(answered(before + 1));
    const HistoryAsk range = asks().back();
    EXPECT_EQ(range.kind, 1);
    EXPECT_EQ(range.begin, localMs(2024, 3, 1, 0, 0, 0));
    // The end is the last millisecond of 5 March, not the midnight after it. In this zone the
    // range runs from 1709222400000 to 1709654399999, five full days.
    EXPECT_EQ(range.end, localMs(2024, 3, 5, 23, 59, 59) + 999);
    // The answer may arrive before the rows are rebuilt, so frames run until two headers and two
    // tickets are there. The ticket of 7 March lies outside the range.
    ASSERT_TRUE(framesUntil([&] { return rowTexts(page->getList()).size() == 4; }));
    const std::vector<std::string> expected{"2024/3/4", "D100002", "2024/3/1", "D100001"};
    EXPECT_EQ(rowTexts(page->getList()), expected);
    EXPECT_EQ(page->getFilter()->getRangeLabel()->getString(), "2024/3/1 ~ 2024/3/5");

    // Resting on a ticket opens its details beside the row.
    ScrollViewItem* row = page->getList()->getItems()[1];
    // Row 0 is the header of 4 March, so row 1 is ticket D100002. Its callback is called directly,
    // without waiting for the pointer to rest.
    ASSERT_TRUE(row->getHoverHoldCallback());
    row->getHoverHoldCallback()(row);
    OrderInfoByHistory* info = OrderInfoByHistory::getInstance();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->getKey(), "D100002");
    EXPECT_EQ(info->getOwnerList(), page->getList());
    const Vec2 rowRight = row->convertToWorldSpace(Vec2(row->getContentSize().width, 0));
    EXPECT_GT(info->getTargetPoint().x, rowRight.x);
}

TEST_F(SimulatedHistoryPeerTest, ASecondOpeningSelectsNoPeriodAndPressesWaitForTheGateway)
{
    SimulatedHistoryPanel* panel = SimulatedHistoryPanel::open(world);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(framesUntil([&] { return !store()->isHistoryLoading(); }));
    const size_t before = asks().size();
    SimulatedHistoryLayer* page = panel->getPage();
    const OrderFilterDate begin = store()->getHistoryBeginDate();
    EXPECT_NE(begin.year, 0);

    panel->onClose(panel->getCloseButton());
    EXPECT_FALSE(page->isShown());
    // Closing only hides the panel: opening again must give back the same object.
    EXPECT_EQ(SimulatedHistoryPanel::open(world), panel);
    EXPECT_TRUE(page->isShown());
    // Twenty frames give a request started by the second opening time to show before the count is
    // compared.
    for (int frame = 0; frame < 20; ++frame)
        scheduler()->update(0);
    EXPECT_EQ(asks().size(), before);

    // While a request is outstanding a period press changes nothing and the
    // range button opens no filter.
    store()->setHistoryLoading(true);
    page->getFilter()->onButtonClicked(page->getFilter()->getPeriodButtons()[2]);
    page->getFilter()->onButtonClicked(page->getFilter()->getCustomButton());
    page->openFilterPanel(nullptr);
    EXPECT_EQ(OrderFilterView::getInstance(), nullptr);
    EXPECT_EQ(store()->getHistoryBeginDate().day, begin.day);
    EXPECT_EQ(store()->getHistoryBeginDate().month, begin.month);
    store()->setHistoryLoading(false);
    EXPECT_EQ(asks().size(), before);

    // Free again, the range goes a month back.
    page->getFilter()->onButtonClicked(page->getFilter()->getPeriodButtons()[2]);
    // begin is a copy taken before the presses, so it still holds the first opening's start. The
    // same button that was ignored during loading must now move the start earlier.
    EXPECT_LT(OrderRecordManager::makeTime(store()->getHistoryBeginDate()), OrderRecordManager::makeTime(begin));
    const OrderFilterDate end = store()->getHistoryEndDate();
    // The end still reaches the last second of its day, so a preset period covers whole days as a
    // picked range does.
    EXPECT_EQ(std::vector<int>({end.hour, end.minute, end.second}), std::vector<int>({23, 59, 59}));
}

}  // namespace

// The pages of both windows at once: a session begun in the main window
// gives the mini window, when it first opens, a calendar, a news page and a
// watch-list of its own. Each page gets the replies, the live items and the
// prices, whichever window asked.
#include "CalendarPageFixture.h"

#include "Classes/MiniWindow.h"
#include "Classes/UIModule/CalendarPage/CalendarPages.h"
#include "engine/core/PoolManager.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/layer/WindowLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class BothWindowsTest : public CalendarPageTest {
protected:
    // The mini window, made (with its pages) and entered by one frame of its
    // own; then the main window draws again.
    MiniWindow* openMini()
    {
        EXPECT_TRUE(allowFurtherWindows());
        MiniWindow* window = MiniWindow::getInstance();
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            window->tick();
            director->restorePreviousView();
            wndMakeContextCurrent(engine::GLViewLayer::firstWindow());
        }
        return window;
    }

    // The main window's calendar page with today's releases and the mini
    // window's, made as the window first opened, both done with their first
    // requests.
    void openBoth(CalendarView*& main, CalendarView*& other)
    {
        main = open();
        ASSERT_NE(main, nullptr);
        MiniWindow* mini = openMini();
        ASSERT_NE(mini, nullptr);
        other = dynamic_cast<CalendarView*>(mini->getCalendarView());
        ASSERT_NE(other, nullptr);
        ASSERT_NE(other, main);
        ASSERT_TRUE(framesUntil([&] { return !main->isBusy() && !other->isBusy(); }));
    }

    // The releases the page's rows show (the rows on view).
    static std::set<int> shownIds(CalendarView* page)
    {
        std::set<int> ids;
        for (ScrollViewItem* row : page->getDataList()->getItems())
            ids.insert(row->getTag());
        return ids;
    }
    std::set<int> idsOfDay(const std::string& day)
    {
        std::set<int> ids;
        for (const CalendarDataItem* item : calendar->filteredDataOfDay(day))
            ids.insert(item->dataId);
        return ids;
    }
    // The page shows rows, each of a release of the day.
    ::testing::AssertionResult showsDay(CalendarView* page, const std::string& day)
    {
        const std::set<int> shown = shownIds(page);
        const std::set<int> ofDay = idsOfDay(day);
        if (shown.empty())
            return ::testing::AssertionFailure() << "no rows";
        if (!std::includes(ofDay.begin(), ofDay.end(), shown.begin(), shown.end()))
            return ::testing::AssertionFailure() << "rows of another day";
        return ::testing::AssertionSuccess();
    }
};

// Open the mini window, go back, pick another day: the main window's
// calendar is busy, then shows that day's releases, and so does the mini
// window's.
TEST_F(BothWindowsTest, TheMainCalendarShowsTheDayPickedAfterTheMiniWindowOpened)
{
    CalendarView* main = nullptr;
    CalendarView* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBoth(main, other));
    EXPECT_EQ(CalendarPages::getInstance()->pages(), (std::vector<CalendarView*>{main, other}));

    CalendarDateScroll* strip = main->getDateStrip();
    strip->onDateClicked(strip->getItems().at(size_t(strip->getSelectedIndex() + 3)));
    ASSERT_EQ(calendar->selectedDate.text, "2025-01-13");
    EXPECT_TRUE(main->isBusy());
    ASSERT_TRUE(framesUntil([&] { return !main->isBusy() && !idsOfDay("2025-01-13").empty(); }));
    const std::set<int> today = idsOfDay(kToday);
    ASSERT_FALSE(std::includes(today.begin(), today.end(), shownIds(main).begin(), shownIds(main).end()))
        << "the days' releases tell apart";
    EXPECT_TRUE(showsDay(main, "2025-01-13"));
    EXPECT_TRUE(showsDay(other, "2025-01-13"));
    EXPECT_FALSE(other->isBusy());
}

// The client and the reminders speak to every page; the page that goes
// leaves the other one listening.
TEST_F(BothWindowsTest, ThePageThatStaysGoesOnHearingItsReplies)
{
    CalendarView* main = nullptr;
    CalendarView* other = nullptr;
    ASSERT_NO_FATAL_FAILURE(openBoth(main, other));
    EXPECT_EQ(CalendarNet::getInstance()->getDelegate(), CalendarPages::getInstance());
    EXPECT_EQ(FavoritesData::getInstance()->getCalendarRows(), CalendarPages::getInstance());

    // The window and its pages go (at the end of the frame).
    MiniWindow::destroyInstance();
    engine::PoolManager::getInstance()->getCurrentPool()->clear();
    EXPECT_EQ(CalendarPages::getInstance()->pages(), std::vector<CalendarView*>{main});
    calendar->clearDays();
    main->onDataTab();
    EXPECT_TRUE(main->isBusy());
    ASSERT_TRUE(framesUntil([&] { return !main->isBusy() && !shownIds(main).empty(); }));
    EXPECT_TRUE(showsDay(main, kToday));
}

TEST_F(BothWindowsTest, BothNewsPagesTakeTheLiveItemsAndThePagesEitherAsksFor)
{
    ASSERT_NE(open(), nullptr);
    auto* main = dynamic_cast<NewsPanel*>(WorldScene::getInstance()->getNewsPanel());
    ASSERT_NE(main, nullptr);
    MiniWindow* mini = openMini();
    ASSERT_NE(mini, nullptr);
    auto* other = dynamic_cast<NewsPanel*>(mini->getNewsPanel());
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, main);

    WorldScene::getInstance()->recvNews(R"({"id": "live1", "time": "2025-01-10 07:30:00", "type": 0,
                                            "channel": [1], "action": 1, "data": {"content": "Gold up"}})");
    EXPECT_NE(main->getNews("live1"), nullptr);
    EXPECT_NE(other->getNews("live1"), nullptr);
    WorldScene::getInstance()->recvNews(R"({"id": "live1", "type": 0, "channel": [1], "action": 3})");
    EXPECT_EQ(main->getNews("live1"), nullptr);
    EXPECT_EQ(other->getNews("live1"), nullptr);

    // The mini window's load-more: its spinner stops with the page, which
    // both windows show.
    ScrollViewItem* loadMore = rows(other).front();
    other->loadMore(loadMore);
    EXPECT_NE(loadMore->getChildByName(NewsPanel::kLoadingName), nullptr);
    ASSERT_TRUE(framesUntil([&] { return loadMore->getChildByName(NewsPanel::kLoadingName) == nullptr; }));
    EXPECT_GT(rows(other).size(), 1u);
    EXPECT_EQ(rows(main).size(), rows(other).size());
    EXPECT_EQ(rows(main).back()->getSubText(), rows(other).back()->getSubText());
}

// A page made after pages came starts again from the first one with the
// other: the next page's bound is theirs.
TEST_F(BothWindowsTest, ANewsPageMadeAfterPagesCameStartsBothAtTheFirstPage)
{
    ASSERT_NE(open(), nullptr);
    auto* main = dynamic_cast<NewsPanel*>(WorldScene::getInstance()->getNewsPanel());
    ASSERT_NE(main, nullptr);
    news()->reloadFirstPage();
    ASSERT_TRUE(framesUntil([&] { return rows(main).size() > 1; }));
    main->loadMore(rows(main).front());
    ASSERT_TRUE(framesUntil([&] { return pageRequests() == 2 && main->getLastRequestedBound() == 0; }));
    const size_t twoPages = rows(main).size();

    MiniWindow* mini = openMini();
    ASSERT_NE(mini, nullptr);
    auto* other = dynamic_cast<NewsPanel*>(mini->getNewsPanel());
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(framesUntil([&] { return pageRequests() == 3 && rows(other).size() > 1; }));
    EXPECT_LT(rows(main).size(), twoPages);
    EXPECT_EQ(rows(main).size(), rows(other).size());
}

// The mini window's watch-list is among what the main scene asks prices
// for, while the main window's own is hidden.
TEST_F(BothWindowsTest, TheMiniWindowsWatchListIsAskedPricesFor)
{
    ASSERT_NE(open(), nullptr);
    WorldScene* world = WorldScene::getInstance();
    MiniWindow* mini = openMini();
    ASSERT_NE(mini, nullptr);
    WatchList* own = world->getFavoritePanel();
    WatchList* other = mini->getFavoritePanel();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other, own);
    const struct {
        bool ownShown;
        bool otherShown;
        long lists;
    } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 1}, {true, true, 2}};
    for (const auto& entry : cases) {
        for (auto [panel, shown] : {std::make_pair(own->getPanel(), entry.ownShown),
                                    std::make_pair(other->getPanel(), entry.otherShown)}) {
            if (shown)
                panel->onShow();
            else
                panel->onHide();
        }
        std::vector<std::string> codes;
        world->collectPanelSymbols(codes);
        EXPECT_EQ(std::count(codes.begin(), codes.end(), "WATCH.X"), entry.lists)
            << entry.ownShown << entry.otherShown;
    }
}

}  // namespace

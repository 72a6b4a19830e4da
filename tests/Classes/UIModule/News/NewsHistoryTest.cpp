#include "NewsFixture.h"

#include "engine/scene/Label.h"
#include "support/ZoneGuard.h"

#include <gtest/gtest.h>

namespace {

// The sample's first page at the fixture's clock: 20 items, of which four
// are for other channels and one repeats an id.
constexpr size_t kShownPerPage = 15;

}  // namespace

// The first page reaches half an hour past the server clock, written as the
// exchange's wall clock whatever the machine's zone; later pages start just
// below the bound the replies set.
TEST_F(NewsTest, ThePageBoundIsTheExchangesWallClock)
{
    for (const char* zone : {"UTC", "America/New_York"}) {
        ZoneGuard scope(zone);
        news()->pageBound = 0;
        const std::string url = news()->pageUrl();
        EXPECT_EQ(url, m_peer.webAddress("/get_flash_list?max_time=2025-01-10-08:10:00&channel=-8200")) << zone;
        news()->pageBound = 1736457659;
        EXPECT_NE(news()->pageUrl().find("max_time=2025-01-10-05:20:59&"), std::string::npos) << zone;
    }
}

// A reload clears the page and shows the first page; load-more adds the
// next older one below the rows, and the bound walks back to the oldest
// item of each page.
TEST_F(NewsTest, PagesArriveNewestFirstAndLoadMoreAddsOlderOnes)
{
    NewsPanel* panel = start();
    ASSERT_EQ(rows(panel).size(), 1u);
    EXPECT_EQ(rows(panel)[0]->getItemType(), NewsScrollView::kLoadMoreRow);

    news()->reloadFirstPage();
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() > 1; }));
    EXPECT_EQ(lastBound(), "2025-01-10-08:10:00");
    EXPECT_EQ(rows(panel).size(), 1 + kShownPerPage);
    EXPECT_EQ(news()->pageBound, 4134423 * 420 - 1);
    EXPECT_EQ(panel->getLastRequestedBound(), 0);
    // Newest on top, the load-more row at the bottom.
    EXPECT_EQ(rows(panel).back()->getSubText(), "n4134442");
    EXPECT_EQ(rows(panel)[1]->getSubText(), "n4134423");
    for (size_t i = 2; i < rows(panel).size(); ++i)
        EXPECT_GE(rows(panel)[i]->getTag(), rows(panel)[i - 1]->getTag());
    EXPECT_TRUE(panel->getNewsList()->isAtTop());

    // Load more from the bottom of the shown list: the rows on screen stay.
    WorldScene::getInstance()->switchLeftPanel(WorldScene::kNews, false);
    ASSERT_TRUE(panel->isShown());
    panel->getNewsList()->setContentOffset(engine::Vec2(0, 0), false);
    const float bottomRowY = rows(panel)[1]->getPositionY() + panel->getNewsList()->getContainer()->getPositionY();
    ScrollViewItem* loadMore = rows(panel)[0];
    ASSERT_TRUE(loadMore->performClick());
    EXPECT_NE(loadMore->getChildByName(NewsPanel::kLoadingName), nullptr);
    EXPECT_FALSE(loadMore->isClickable());
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() > 1 + kShownPerPage; }));
    EXPECT_EQ(lastBound(), "2025-01-10-05:20:59");
    EXPECT_EQ(rows(panel).size(), 1 + 2 * kShownPerPage);
    EXPECT_EQ(loadMore->getChildByName(NewsPanel::kLoadingName), nullptr);
    EXPECT_TRUE(loadMore->isClickable());
    ScrollViewItem* oldBottom = rows(panel)[1 + kShownPerPage];
    EXPECT_EQ(oldBottom->getSubText(), "n4134423");
    EXPECT_FLOAT_EQ(oldBottom->getPositionY() + panel->getNewsList()->getContainer()->getPositionY(), bottomRowY);
}

// While the bound is the one last asked for, load-more sends nothing and
// shows no spinner; a page arriving lets the next bound go out.
TEST_F(NewsTest, LoadMoreAsksOnlyOncePerBound)
{
    NewsPanel* panel = start();
    news()->pageBound = 1736457659;
    ScrollViewItem* loadMore = rows(panel)[0];
    panel->loadMore(loadMore);
    ASSERT_TRUE(m_peer.script().waitForRequests("news/history", 1));
    loadMore->removeChildByName(NewsPanel::kLoadingName);
    panel->loadMore(loadMore);
    EXPECT_EQ(loadMore->getChildByName(NewsPanel::kLoadingName), nullptr);
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() > 1; }));
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(pageRequests(), 1u);

    // No usable time yet: the bound stays 0, which the page last asked.
    news()->pageBound = 0;
    panel->loadMore(loadMore);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(pageRequests(), 1u);
}

// Failed replies (HTTP 500, no JSON, no "status") are asked again 5 s
// later, four times in a row at most; a good reply resets the count.
TEST_F(NewsTest, FailuresAreRetriedFourTimesFiveSecondsApart)
{
    start();
    script(peers::ScriptedAnswer::HttpError);
    script(peers::ScriptedAnswer::Garbage);
    script(peers::ScriptedAnswer::None, "{\"data\": []}");
    script(peers::ScriptedAnswer::HttpError);
    script(peers::ScriptedAnswer::HttpError);
    news()->getHistoryNews(false);
    for (int failures = 1; failures <= 5; ++failures) {
        ASSERT_TRUE(framesUntil([&] { return news()->failureCount() == failures; })) << failures;
        EXPECT_EQ(pageRequests(), size_t(failures));
        scheduler()->update(0);
        scheduler()->update(4.9f);
        drainRequests(m_peer.webAddress("/nothing"));
        EXPECT_EQ(pageRequests(), size_t(failures)) << "not before 5 s";
        scheduler()->update(0.2f);
    }
    scheduler()->update(30);
    drainRequests(m_peer.webAddress("/nothing"));
    EXPECT_EQ(pageRequests(), 5u);
    EXPECT_EQ(news()->failureCount(), 5);

    script(peers::ScriptedAnswer::EmptyBody);
    news()->getHistoryNews(false);
    ASSERT_TRUE(framesUntil([&] { return news()->failureCount() == 0; }));
    EXPECT_EQ(news()->pageBound, 0) << "an empty page leaves the bound";
}

// A reload after items arrived starts again from an empty list.
TEST_F(NewsTest, AReloadClearsTheListBeforeTheFirstPage)
{
    NewsPanel* panel = start();
    panel->recvNews(R"({"id": "x1", "time": "2025-01-10 07:39:00", "type": 0, "channel": [1], "action": 1,
                        "data": {"content": "an old live item"}})");
    ASSERT_EQ(rows(panel).size(), 2u);
    news()->reloadFirstPage();
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() > 2; }));
    EXPECT_EQ(rows(panel).size(), 1 + kShownPerPage);
    EXPECT_EQ(panel->getNews("x1"), nullptr);
}

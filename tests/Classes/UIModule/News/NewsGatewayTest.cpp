#include "NewsFixture.h"

#include <gtest/gtest.h>

// Signed in, the page shows the first page; every push of the peer's feed
// changes it, a release with its notice; a dropped quote link reloads it.
TEST_F(NewsGatewayTest, ThePageFollowsTheFeedAndReloadsAfterADroppedLink)
{
    NewsPanel* panel = signIn();
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() > 1; }));
    const size_t firstPage = rows(panel).size();
    takeTips();

    ASSERT_EQ(m_peer.news().pushNews(peers::NewsService::liveJson(0, kNow)), 1);
    ASSERT_TRUE(framesUntil([&] { return panel->getNews("live0") != nullptr; }));
    EXPECT_EQ(rows(panel).back(), panel->getNews("live0"));
    ASSERT_EQ(m_peer.news().pushNews(peers::NewsService::liveJson(4, kNow)), 1);
    ASSERT_TRUE(framesUntil([&] { return rows(panel).size() == firstPage + 2; }));
    EXPECT_EQ(rows(panel).back()->getItemType(), NewsScrollView::kDataRow);
    EXPECT_EQ(takeTips().size(), 1u);

    const size_t requests = pageRequests();
    ASSERT_TRUE(m_peer.dropQuoteLink(kAccount));
    ASSERT_TRUE(framesUntil([&] { return pageRequests() > requests; }, 0.05f));
    ASSERT_TRUE(framesUntil([&] { return panel->getNews("live0") == nullptr && rows(panel).size() > 1; }));
    EXPECT_EQ(rows(panel).size(), firstPage);
}

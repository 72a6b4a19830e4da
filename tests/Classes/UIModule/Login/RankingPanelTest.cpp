// The profit ranking popup over the member's trade link to the market peer:
// the period shown first, when a list is asked for, the list and the own
// row the peer sends, the spinner's time limit and the popup's size.
#include "UserCentreFixture.h"

#include "Classes/NetModule/CHandleTransactionMsg.h"
#include "Classes/NetModule/HandleIcbcMetalMsg.h"
#include "Classes/NetModule/TradeNeighbours.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/RankingPanel.h"
#include "Classes/UIModule/Login/RankingScrollView.h"
#include "Classes/UIModule/Login/RankingStore.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

#include <gtest/gtest.h>

namespace {

RankingStore* store() { return RankingStore::getInstance(); }

// Five column texts in the order the rows show them: 0 is the rank, 1 the name, 4 the last. Tests
// read them back by column number, through ownText or as kFirstLabelTag plus the column.
RankingRecord shownRecord(const std::string& rank, const std::string& name)
{
    RankingRecord made;
    made.texts = {rank, name, "0.5", "0.25", "10.00"};
    return made;
}

// Tests that need answers from the peer call connectTrade first; the others put records into the
// store themselves or do without a list.
class RankingPanelTest : public UserCentreTest {
protected:
    void SetUp() override
    {
        UserCentreTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(loadSheet("loading"));
        // The store is a singleton that outlives a test. A list left in it would make showPanel
        // draw at once and send no request.
        store()->clear();
        TradeNeighbours::setRanking(store());
        // This size is also the panel's upper limit, which the size test relies on.
        panel = RankingPanel::create(engine::Color3B(30, 30, 30), engine::Size(600 * s(), 760 * s()));
        ASSERT_NE(panel, nullptr);
        // Hidden at first, so that showPanel is what brings the panel and its first request about.
        panel->setVisible(false);
        scene->addChild(panel, 100);
    }

    void TearDown() override
    {
        // A test may have removed the panel already, which leaves the pointer dangling; it is
        // touched only while a panel exists. hidePanel removes it on the next frame, so one frame
        // has to run before the check below.
        if (RankingPanel::exists()) {
            panel->hidePanel();
            advance(0);
        }
        EXPECT_FALSE(RankingPanel::exists());
        // The trade link goes while the store is still registered, and only then is the
        // registration taken back.
        CHandleTransactionMsg::destroyInstance();
        TradeNeighbours::setRanking(nullptr);
        store()->clear();
        UserCentreTest::TearDown();
    }

    static float s() { return Quorvan::UIScale; }

    // The member's trade link to the peer, its account's data received.
    void connectTrade()
    {
        std::string token;
        m_peer.script().openSession(kMember, token);
        CHandleTransactionMsg* trade = CHandleTransactionMsg::getInstance();
        const auto pump = engine::scheduleSelector(&CHandleTransactionMsg::pumpPackets);
        // Interval 0 pumps packets on each frame. The check keeps a second call from scheduling
        // the same pump twice.
        if (!scheduler()->isScheduled(pump, trade))
            scheduler()->scheduleForever(pump, trade, 0, false);
        trade->connectTransactionGateway("127.0.0.1", m_peer.tradePort(), token);
        ASSERT_TRUE(framesUntil([] { return HandleIcbcMetalMsg::getInstance()->isConnected(); }));
    }

    // Bodies in the order of sending. Each is a period character, such as "a" for the all-time
    // list or "d" for the day list.
    std::vector<std::string> rankingRequests()
    {
        std::vector<std::string> bodies;
        for (const peers::PeerRequest& request : m_peer.script().requests("trade/30017"))
            bodies.push_back(request.body);
        return bodies;
    }

    std::string ownText(size_t column) const { return panel->getOwnLabels()[column]->getString(); }

    // Goes through the panel's own tab handler, so its rules about loading and stored lists apply.
    // The tag is an index into the buttons: 0 is the day, 3 all time.
    void selectTab(int tag) { panel->onTabButton(panel->getTabs()->getButtons()[size_t(tag)]); }

    static void postUpdate(char period)
    {
        // The event carries the address of this local, widened from char to int, so it is valid
        // only until the dispatch returns.
        int value = period;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, "onUpdateRanking",
                                                                                   &value);
    }

    // Not owned here: the scene keeps the panel alive. After hidePanel and a frame it points at
    // nothing until a test assigns a new panel.
    RankingPanel* panel = nullptr;
};

TEST_F(RankingPanelTest, TheFirstShowAsksForTheAllTimeListAndShowsThePeersRowsAndTheOwnRow)
{
    ASSERT_NO_FATAL_FAILURE(connectTrade());
    panel->showPanel();
    EXPECT_EQ(panel->getCurrentPeriod(), RankingPanel::kAllTime);
    EXPECT_EQ(panel->getTabs()->getSelectedTab(), 3);
    EXPECT_TRUE(panel->isLoading());
    EXPECT_TRUE(panel->getLoadingSprite()->isVisible());
    // The answer arrives over the socket, so frames must run before the rows can be checked.
    ASSERT_TRUE(framesUntil([this] { return !panel->isLoading(); }));
    EXPECT_EQ(rankingRequests(), std::vector<std::string>{"a"});
    EXPECT_FALSE(panel->getLoadingSprite()->isVisible());

    ASSERT_EQ(panel->getList()->rowCount(), 3);
    const std::vector<ScrollViewItem*>& rows = panel->getList()->getItems();
    ASSERT_EQ(rows.size(), 3u);
    // Ranks 1 to 3 show a picture in place of the number. The number label is hidden but still
    // filled, so its text can be compared.
    for (int rank = 1; rank <= 3; ++rank) {
        ScrollViewItem* row = rows[size_t(rank - 1)];
        auto* icon = static_cast<engine::Sprite*>(row->getChildByTag(RankingScrollView::kIconTag));
        auto* number = static_cast<engine::Label*>(row->getChildByTag(RankingScrollView::kFirstLabelTag));
        EXPECT_TRUE(icon->isVisible()) << rank;
        EXPECT_FALSE(number->isVisible()) << rank;
        EXPECT_EQ(number->getString(), std::to_string(rank));
    }
    EXPECT_EQ(static_cast<engine::Label*>(rows[0]->getChildByTag(RankingScrollView::kFirstLabelTag + 1))->getString(),
              "Aurum");
    // No closed ticket: the member stands behind the three others.
    EXPECT_EQ(ownText(0), "4");
    EXPECT_EQ(ownText(4), "0");

    // A list once stored is not asked for again.
    panel->hidePanel();
    // The first panel is destroyed in this frame, and a second one is created only after that.
    advance(0);
    EXPECT_FALSE(RankingPanel::exists());
    panel = RankingPanel::create(engine::Color3B(30, 30, 30), engine::Size(600 * s(), 760 * s()));
    ASSERT_NE(panel, nullptr);
    scene->addChild(panel, 100);
    panel->showPanel();
    // The store outlived the first panel, so the new one is filled within showPanel itself,
    // without a spinner, and the request count stays at 1.
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(panel->getList()->rowCount(), 3);
    EXPECT_EQ(ownText(0), "4");
    EXPECT_EQ(rankingRequests().size(), 1u);
}

TEST_F(RankingPanelTest, TabsAskOnlyForAnEmptyPeriodAndNotWhileLoading)
{
    ASSERT_NO_FATAL_FAILURE(connectTrade());
    panel->showPanel();
    ASSERT_TRUE(framesUntil([this] { return !panel->isLoading(); }));
    // The day list is still empty, so this tab sends "d" and starts the spinner.
    selectTab(0);
    EXPECT_TRUE(panel->isLoading());
    // Another tab while the day list is awaited changes nothing.
    selectTab(1);
    EXPECT_EQ(panel->getCurrentPeriod(), 0);
    EXPECT_EQ(panel->getTabs()->getSelectedTab(), 0);
    ASSERT_TRUE(framesUntil([this] { return !panel->isLoading(); }));
    EXPECT_EQ(panel->getList()->rowCount(), 3);
    // Both lists are stored by now, so going to all time and back loads nothing. The log holds "a"
    // and "d" only, which also proves that the refused tab 1 sent no request.
    selectTab(3);
    selectTab(0);
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(rankingRequests(), (std::vector<std::string>{"a", "d"}));
}

TEST_F(RankingPanelTest, OnlyAListOfTheShownPeriodRedrawsIt)
{
    store()->setRankingList("1", shownRecord("1", "li"), 'a', false);
    // The own record is kept apart from the list, so the panel counts one row below, not two.
    store()->setRankingList("9", shownRecord("9", "me"), 'a', true);
    panel->showPanel();
    EXPECT_FALSE(panel->isLoading());
    EXPECT_EQ(panel->getList()->rowCount(), 1);

    const struct {
        char period;
        int rows;
    } cases[] = {{'w', 1}, {'x', 1}, {'a', 3}};
    // The panel shows 'a' with one row. Ranks 2 and 3 stored under 'w' go to another list, and 'x'
    // is no period, so the count stays 1. Under 'a' they join rank 1 and make 3.
    for (const auto& c : cases) {
        store()->setRankingList("2", shownRecord("2", "wang"), c.period, false);
        store()->setRankingList("3", shownRecord("3", "zhao"), c.period, false);
        postUpdate(c.period);
        EXPECT_EQ(panel->getList()->getItems().size(), size_t(c.rows)) << c.period;
    }
    // A second list updates a known rank in place.
    store()->setRankingList("2", shownRecord("2", "sun"), 'a', false);
    postUpdate('a');
    auto* name = static_cast<engine::Label*>(
        panel->getList()->getItems()[1]->getChildByTag(RankingScrollView::kFirstLabelTag + 1));
    EXPECT_EQ(name->getString(), "sun");
    EXPECT_EQ(ownText(1), "me");
}

// No trade link is set up here, so no answer can come. The time adds up to 9.5 s, still loading,
// then 10.1 s, just past the limit.
TEST_F(RankingPanelTest, WithoutAnAnswerTheSpinnerStopsAfterTenSeconds)
{
    panel->showPanel();
    EXPECT_TRUE(panel->isLoading());
    advance(9.5f);
    EXPECT_TRUE(panel->isLoading());
    advance(0.6f);
    EXPECT_FALSE(panel->isLoading());
    EXPECT_FALSE(panel->getLoadingSprite()->isVisible());
    EXPECT_EQ(panel->getList()->rowCount(), 0);
    EXPECT_EQ(ownText(0), "");
}

// Width and height are limited separately: a room of 900 by 300 gives 600 by 300. The list inside
// is 20 narrower and 180 lower than the panel, here 580 by 120, all times the UI scale.
TEST_F(RankingPanelTest, ThePanelTakesTheRoomItIsGivenUpToItsOwnSize)
{
    panel->showPanel();
    const struct {
        engine::Size room;
        engine::Size expected;
    } cases[] = {
        {engine::Size(2000, 2000), engine::Size(600 * s(), 760 * s())},
        {engine::Size(500 * s(), 400 * s()), engine::Size(500 * s(), 400 * s())},
        {engine::Size(900 * s(), 300 * s()), engine::Size(600 * s(), 300 * s())},
    };
    for (const auto& c : cases) {
        panel->setContentSize(c.room);
        EXPECT_EQ(panel->getContentSize(), c.expected) << c.room.width << "x" << c.room.height;
        EXPECT_EQ(panel->getList()->getViewSize(),
                  engine::Size(c.expected.width - 20 * s(), c.expected.height - 180 * s()));
    }
}

// hidePanel only marks the panel for removal. A showPanel before the next frame cancels that, and
// without one the panel still exists until the frame has run.
TEST_F(RankingPanelTest, HidingRemovesThePanelOnTheNextFrameUnlessItShowsAgain)
{
    panel->showPanel();
    panel->hidePanel();
    panel->showPanel();
    advance(0);
    EXPECT_TRUE(RankingPanel::exists());
    EXPECT_TRUE(panel->isVisible());
    panel->hidePanel();
    EXPECT_TRUE(RankingPanel::exists());
    advance(0);
    EXPECT_FALSE(RankingPanel::exists());
}

}  // namespace

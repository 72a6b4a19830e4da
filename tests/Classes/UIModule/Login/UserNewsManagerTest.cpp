// The bulletin store: order, in-place updates, heights, the pop-up queue and
// the read requests it sends.
#include "Classes/UIModule/ChartWindow/ChartFixture.h"

#include "Classes/NetModule/UserMessages.h"
#include "Classes/UIModule/Login/UserNewsManager.h"
#include "netcore/MsgPacket.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test works on the same shared store, so it is emptied and its row width zeroed both before
// and after each one, and entries can't leak between tests. Outgoing messages end up in a list
// here instead of on a connection.
class UserNewsManagerTest : public ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        news = UserNewsManager::getInstance();
        news->clearAll();
        news->forgetShown();
        news->setRowWidth(0);
        // The bytes are copied out because the message is only borrowed for the call; returning
        // true reports it as sent.
        UserMessages::getInstance()->setSender([this](const MsgPacket& message) {
            sent.emplace_back(message.data(), message.data() + message.length());
            return true;
        });
    }

    void TearDown() override
    {
        news->clearAll();
        news->forgetShown();
        news->setRowWidth(0);
        // The sender captures this fixture, so it has to go before the fixture is destroyed.
        UserMessages::getInstance()->setSender(nullptr);
        ChartTest::TearDown();
    }

    // Entries count as read unless a test passes 0, so a plain add leaves the unread count alone.
    void add(const std::string& id, uint32_t time, uint8_t read = 1, uint8_t kind = 0, uint8_t popup = 0,
             const std::string& content = "c")
    {
        news->addNews(id, "cap", content, "title", time, read, kind, popup);
    }

    std::vector<std::string> ids() const { return news->getIds(); }

    UserNewsManager* news = nullptr;
    std::vector<std::vector<uint8_t>> sent;
};

TEST_F(UserNewsManagerTest, ListsNewestFirstAndKeepsArrivalOrderOfEqualTimes)
{
    struct Case {
        std::vector<std::pair<std::string, uint32_t>> added;
        std::vector<std::string> listed;
    };
    // Equal times keep arrival order, as b and c do at 200. The last case needs an unsigned
    // comparison: as a signed number 0xFFFFFFF0 is -16 and would sort behind 5.
    const std::vector<Case> cases = {
        {{{"a", 100}, {"b", 300}, {"c", 200}}, {"b", "c", "a"}},
        {{{"a", 200}, {"b", 200}, {"c", 100}}, {"a", "b", "c"}},
        {{{"a", 100}, {"b", 200}, {"c", 200}}, {"b", "c", "a"}},
        {{{"a", 0xFFFFFFF0u}, {"b", 5}}, {"a", "b"}},
    };
    for (const Case& test : cases) {
        // The cases reuse ids, and a held id is updated where it stands, so leftovers would spoil
        // the next order.
        news->clearAll();
        for (const auto& [id, time] : test.added)
            add(id, time);
        EXPECT_EQ(ids(), test.listed);
    }
}

TEST_F(UserNewsManagerTest, KnownIdUpdatesInPlaceUntilSorted)
{
    add("a", 300);
    add("b", 200);
    add("c", 100);
    // Time 400 makes c the newest, yet it stays at index 2 until the sort moves it to the front.
    news->addNews("c", "cap2", "new content", "new title", 400, 0, 2, 0);
    EXPECT_EQ(ids(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(news->getCount(), 3);
    const UserNewsItem* item = news->getItemAt(2);
    ASSERT_NE(item, nullptr);
    // The arguments run caption, content, title, but the item holds them in text4, text3 and
    // text2.
    EXPECT_EQ(item->text2, "new title");
    EXPECT_EQ(item->text3, "new content");
    EXPECT_EQ(item->text4, "cap2");
    EXPECT_EQ(item->type, 2);
    EXPECT_EQ(news->getUnreadCount(), 1);
    news->sortByTime();
    EXPECT_EQ(ids(), (std::vector<std::string>{"c", "a", "b"}));
}

TEST_F(UserNewsManagerTest, HeightsFollowEntriesAndAreZeroOutside)
{
    add("short", 100);
    // The later time puts the long entry at index 0, and its 400 characters need more height than
    // the single one below.
    add("long", 200, 1, 0, 0, std::string(400, 'x'));
    ASSERT_EQ(news->getCount(), 2);
    EXPECT_GT(news->getRowWidth(), 0);
    EXPECT_EQ(news->getHeightAt(-1), 0);
    // With two entries, index 2 is the first one past the end.
    EXPECT_EQ(news->getHeightAt(2), 0);
    EXPECT_GT(news->getHeightAt(0), news->getHeightAt(1));
    EXPECT_FLOAT_EQ(news->getTotalHeight(), news->getHeightAt(0) + news->getHeightAt(1));
    const float wide = news->getHeightAt(0);
    // Half the width wraps the same text onto more lines; the heights are then recomputed
    // explicitly.
    news->setRowWidth(news->getRowWidth() / 2);
    news->recomputeHeights();
    EXPECT_GT(news->getHeightAt(0), wide);
    news->removeNews("long");
    EXPECT_EQ(news->getHeightAt(1), 0);
    news->clearAll();
    EXPECT_EQ(news->getTotalHeight(), 0);
}

TEST_F(UserNewsManagerTest, UnreadNoticeIsMarkedReadAtOnceAndKindOneWaits)
{
    add("b7", 100, 0, 2, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x4a, 0x9c, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x62, 0x37}));
    EXPECT_EQ(news->getPopupCount(), 0);

    sent.clear();
    // Of these three only k1 is both unread and flagged for a popup, so it alone is queued.
    add("k1", 200, 0, 1, 1);
    add("read", 300, 1, 1, 1);
    add("quiet", 400, 0, 1, 0);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(news->getPopupCount(), 1);

    // Taking the entry off the queue is what sends its request; nothing had gone out while it
    // waited.
    const UserNewsItem* next = news->popNextPopup();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, "k1");
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(news->popNextPopup(), nullptr);
}

TEST_F(UserNewsManagerTest, RemovingAWaitingBulletinTakesItOffTheQueue)
{
    add("p1", 100, 0, 1, 1);
    add("p2", 200, 0, 1, 1);
    news->removeNews("p1");
    news->removeNews("unknown");
    EXPECT_EQ(news->getPopupCount(), 1);
    const UserNewsItem* next = news->popNextPopup();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, "p2");
    // An entry is queued again first, so that clearing has a waiting popup to drop.
    add("p3", 300, 0, 1, 1);
    news->clearAll();
    EXPECT_EQ(news->getPopupCount(), 0);
    EXPECT_EQ(news->popNextPopup(), nullptr);
}

TEST_F(UserNewsManagerTest, MarkReadTouchesOnlyTheHeldId)
{
    add("a", 100, 0);
    add("b", 200, 0);
    // Both entries start unread; marking an id that isn't held changes nothing, which leaves just
    // b.
    news->markRead("a");
    news->markRead("missing");
    EXPECT_EQ(news->getUnreadIds(), (std::vector<std::string>{"b"}));
    EXPECT_EQ(news->getUnreadCount(), 1);
}

}  // namespace

// The member's bulletins against the market peer: the list after sign-in,
// the read and delete requests and the peer's answers.
#include "UserCentreFixture.h"

#include "peers/market/BulletinService.h"

#include <gtest/gtest.h>

namespace {

using UserBulletinsTest = UserCentreTest;

UserNewsManager* bulletins() { return UserNewsManager::getInstance(); }

TEST_F(UserBulletinsTest, SignInFillsTheStoreQueuesTheNoticeAndMarksTheOtherPopupRead)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"}));
    EXPECT_EQ(bulletins()->getPopupCount(), 1);
    // The kind-2 pop-up was read at once; the server's answer marks it.
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 1; }));
    EXPECT_EQ(bulletins()->getUnreadIds(), (std::vector<std::string>{"n1"}));
    const UserNewsItem* next = bulletins()->popNextPopup();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, "n1");
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 0; }));
}

TEST_F(UserBulletinsTest, EntriesLeaveOnlyWhenThePeerNamesThem)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    UserMessages::getInstance()->deleteUserMessages({"n3", "n5"});
    EXPECT_EQ(bulletins()->getCount(), 5);
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 3; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n2", "n4"}));
    EXPECT_EQ(m_peer.bulletins().bulletins(kMember).size(), 3u);
}

TEST_F(UserBulletinsTest, APushedBulletinIsSortedIn)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    peers::PeerBulletin late{"n6", "<font>Late</font>", "Late news.", "Desk", 1700000450, 1, 0, 0};
    ASSERT_TRUE(m_peer.bulletins().pushBulletin(kMember, late));
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 6; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n6", "n2", "n3", "n4", "n5"}));
}

}  // namespace

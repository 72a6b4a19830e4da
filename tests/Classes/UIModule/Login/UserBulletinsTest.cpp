// The member's bulletins against the market peer: the list after sign-in,
// the read and delete requests and the peer's answers.
#include "UserCentreFixture.h"

#include "Classes/UIModule/Login/UserNewsScrollView.h"
#include "Classes/UIModule/Login/UserNewsView.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "peers/market/BulletinService.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using UserBulletinsTest = UserCentreTest;

UserNewsManager* bulletins() { return UserNewsManager::getInstance(); }

// The bulletin view over a signed-in member's list.
class UserNewsViewTest : public UserCentreTest {
protected:
    void SetUp() override
    {
        UserCentreTest::SetUp();
        signInMember();
        // The five bulletins arrive some frames after the sign-in; the view is made only once the
        // store is full.
        ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
        view = UserNewsView::create(engine::Color3B(30, 30, 30), 460, 500);
        ASSERT_NE(view, nullptr);
        scene->addChild(view, 100);
    }

    void TearDown() override
    {
        // The view is null when SetUp stopped early. An open dialog is answered with the left
        // button, which declines, so cleaning up sends no delete request.
        if (view != nullptr) {
            if (MessagePanel* dialog = view->getDialog())
                ::press(dialog, MessagePanel::kLeftTag);
            view->hidePanel();
            view->removeFromParent();
        }
        advance(0);
        UserCentreTest::TearDown();
    }

    // Delete requests only; reads are logged under quote/40010.
    size_t deletes() { return requests("quote/40011"); }

    UserNewsView* view = nullptr;
};

TEST_F(UserBulletinsTest, SignInFillsTheStoreQueuesTheNoticeAndMarksTheOtherPopupRead)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"}));
    // Only n1 waits to be shown. The store counts a bulletin as read when the server's answer
    // comes, not when the request is sent, hence the waits on the unread count.
    EXPECT_EQ(bulletins()->getPopupCount(), 1);
    // The kind-2 pop-up was read at once; the server's answer marks it.
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 1; }));
    EXPECT_EQ(bulletins()->getUnreadIds(), (std::vector<std::string>{"n1"}));
    // Taking n1 from the queue also reports it as read, so the unread count falls from 1 to 0 with
    // the next answer.
    const UserNewsItem* next = bulletins()->popNextPopup();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->id, "n1");
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 0; }));
}

TEST_F(UserBulletinsTest, EntriesLeaveOnlyWhenThePeerNamesThem)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    // This only sends the request. The count is still 5 on the next line and drops to 3 when the
    // peer's answer names n3 and n5.
    UserMessages::getInstance()->deleteUserMessages({"n3", "n5"});
    EXPECT_EQ(bulletins()->getCount(), 5);
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 3; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n2", "n4"}));
    // The peer's own list has shrunk too, so a new sign-in would not bring the two back.
    EXPECT_EQ(m_peer.bulletins().bulletins(kMember).size(), 3u);
}

TEST_F(UserBulletinsTest, APushedBulletinIsSortedIn)
{
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 5; }));
    // It arrives last but ends up second, between n1 and n2: the place comes from sorting by time,
    // not from arrival.
    peers::PeerBulletin late{"n6", "<font>Late</font>", "Late news.", "Desk", 1700000450, 1, 0, 0};
    ASSERT_TRUE(m_peer.bulletins().pushBulletin(kMember, late));
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 6; }));
    EXPECT_EQ(bulletins()->getIds(), (std::vector<std::string>{"n1", "n6", "n2", "n3", "n4", "n5"}));
}

TEST_F(UserBulletinsTest, ThePeerCanPushANoticeAWhileAfterEachSignIn)
{
    // Has to be set before the sign-in, which is what starts the delay.
    m_peer.bulletins().pushAfterLogin(std::chrono::milliseconds(50));
    signInMember();
    ASSERT_TRUE(framesUntil([] { return bulletins()->findItem("late1") != nullptr; }));
    const UserNewsItem* late = bulletins()->findItem("late1");
    EXPECT_EQ(late->type, 1);
    EXPECT_EQ(late->flagA, 0);
    // Waiting to pop up after the notice of the sign-in.
    EXPECT_EQ(bulletins()->getPopupCount(), 2);
    EXPECT_EQ(bulletins()->getIds().front(), "late1");
    // The five from the start and the late one: the peer keeps a pushed bulletin as well as
    // sending it.
    EXPECT_EQ(m_peer.bulletins().bulletins(kMember).size(), 6u);
}

}  // namespace

namespace {

TEST_F(UserNewsViewTest, ShowingListsEveryBulletinAndReadsTheUnreadAtTheServer)
{
    // Waits until the read from sign-in is answered. Otherwise the view could find two unread
    // entries, and its request would not be the one for n1 alone that is compared below.
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 1; }));
    view->showPanel();
    EXPECT_EQ(view->getList()->rowCount(), 5);
    ASSERT_TRUE(framesUntil([] { return bulletins()->getUnreadCount() == 0; }));
    // The kind-2 pop-up read at sign-in, then the rest when the view showed.
    const auto reads = m_peer.script().requests("quote/40010");
    ASSERT_EQ(reads.size(), 2u);
    // A four-byte count of 1, low byte first, a two-byte length of 2, then "n1": 4 + 2 + 2 = 8
    // bytes. The length is given because the text holds zero bytes, at the first of which the
    // string would end.
    EXPECT_EQ(reads[1].body, std::string("\x01\x00\x00\x00\x02\x00n1", 8));
}

TEST_F(UserNewsViewTest, DeleteAllAsksFirstAndNamesEveryIdInOneRequest)
{
    view->showPanel();
    view->confirmDeleteAll();
    ASSERT_NE(view->getDialog(), nullptr);
    ::press(view->getDialog(), MessagePanel::kLeftTag);
    // Gives a wrongly sent request time to reach the peer before the count is taken.
    advance(0.1f);
    EXPECT_EQ(deletes(), 0u);

    view->confirmDeleteAll();
    ASSERT_NE(view->getDialog(), nullptr);
    ::press(view->getDialog(), MessagePanel::kRightTag);
    EXPECT_EQ(view->getDialog(), nullptr);
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 0; }));
    ASSERT_EQ(deletes(), 1u);
    // The body starts with the number of ids, 5, low byte first, so a single request covers the
    // whole list.
    EXPECT_EQ(m_peer.script().requests("quote/40011")[0].body.substr(0, 4), std::string("\x05\x00\x00\x00", 4));
    EXPECT_EQ(view->getList()->rowCount(), 0);

    // Nothing left: no dialog.
    view->confirmDeleteAll();
    EXPECT_EQ(view->getDialog(), nullptr);
}

TEST_F(UserNewsViewTest, DeleteOneSendsOnlyThatIdAndTheRowLeavesWithTheAnswer)
{
    view->showPanel();
    view->confirmDelete("n3");
    ASSERT_NE(view->getDialog(), nullptr);
    // The dialog's right button acts on this selection, so it must hold n3 and nothing else.
    EXPECT_EQ(view->getSelectedIds(), std::vector<std::string>{"n3"});
    ::press(view->getDialog(), MessagePanel::kRightTag);
    // The row stays until the peer has answered; then the store and the list on screen both go
    // from 5 to 4.
    EXPECT_EQ(bulletins()->getCount(), 5);
    ASSERT_TRUE(framesUntil([] { return bulletins()->getCount() == 4; }));
    EXPECT_EQ(bulletins()->findItem("n3"), nullptr);
    EXPECT_EQ(view->getList()->rowCount(), 4);
}

// The view keeps 20 units of the window's width free, so 400 gives 380, while the height of 450 is
// taken whole. Rows are another 20 narrower, 360. Back in a wide window the view stays at 380 by
// 450: fitting only ever shrinks it from its current size.
TEST_F(UserNewsViewTest, ANarrowWindowShrinksTheViewAndAWideOneDoesNotGrowIt)
{
    const float s = Quorvan::UIScale;
    view->fitToWindow(1200 * s, 900 * s);
    EXPECT_EQ(view->getContentSize(), engine::Size(460 * s, 500 * s));
    view->fitToWindow(400 * s, 450 * s);
    EXPECT_EQ(view->getContentSize(), engine::Size(380 * s, 450 * s));
    EXPECT_FLOAT_EQ(bulletins()->getRowWidth(), 360 * s);
    view->fitToWindow(1200 * s, 900 * s);
    EXPECT_EQ(view->getContentSize(), engine::Size(380 * s, 450 * s));
}

}  // namespace

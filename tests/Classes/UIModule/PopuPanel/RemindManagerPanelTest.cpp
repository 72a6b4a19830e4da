/*
 * Checks the notification stacks of the main and the mini window: which notifications are taken,
 * how they pile up, move, time out and leave, and what the different kinds show. A closed or
 * replaced notification goes in steps: it is marked expired, the next frame takes it off the list,
 * and its leaving action runs before the node is gone from the scene. Tests therefore call frame()
 * before they read the list, and advance() before they read a position or a lost parent. The
 * reconnect notice has tests of its own for its delay, its button and its icon.
 */
#include "NoticeFixture.h"

#include "Classes/DataBase/StockInfo.h"
#include "Classes/DataBase/UserData.h"
#include "SignInPeer.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/PopuPanel/MiniRemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/ReconnectPanel.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "Classes/UIModule/PopuPanel/RemindTextPanel.h"
#include "Classes/UIModule/PopuPanel/RemindTransactionFailed.h"
#include "engine/core/ChangeMark.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class RemindTest : public NoticeTest {
protected:
    // Asking for the stack makes it when there is none. The check is an EXPECT because a fatal
    // assertion needs a function that returns nothing.
    RemindManagerPanel* stack()
    {
        RemindManagerPanel* notices = RemindManagerPanel::getInstance();
        EXPECT_NE(notices, nullptr);
        return notices;
    }
    // This is the stack's own list and not a copy, so it changes as frames run; read it again
    // after a frame instead of keeping an index.
    const std::vector<RemindPanel*>& reminds() { return stack()->getReminds(); }

    // One frame of the scheduler: the stack's countdown and the actions.
    void frame(float seconds = 0.02f) { director->getScheduler()->update(seconds); }

    // A tip of the text, kept alive by the test to look at after it goes.
    RemindPanel* tip(const std::string& words, float seconds)
    {
        // A refused time leaves the list as long as it was, and the answer is null. The count is a
        // sound test even when the tip replaces an older one of the same text, because the older
        // one stays in the list until the next frame.
        const size_t before = reminds().size();
        stack()->showTipText(words, seconds);
        if (reminds().size() == before)
            return nullptr;
        RemindPanel* added = reminds().back();
        m_held.pushBack(added);
        return added;
    }

    // The hold lasts until the fixture is destroyed, which is after TearDown has emptied the
    // scene.
    Vector<Node*> m_held;
};

TEST_F(RemindTest, TheStackIsMadeOnceAtTheLowerLeftOfTheRunningScene)
{
    // This has to be asked before the first stack() call, which would make the stack.
    EXPECT_FALSE(RemindManagerPanel::exists());
    RemindManagerPanel* notices = stack();
    EXPECT_TRUE(RemindManagerPanel::exists());
    EXPECT_EQ(RemindManagerPanel::getInstance(), notices);
    EXPECT_EQ(notices->getParent(), scene);
    EXPECT_EQ(notices->getLocalZOrder(), 9990);
    EXPECT_EQ(notices->getPosition(), Vec2(70, 36));
    EXPECT_EQ(notices->getRemindAnchor(), Vec2(0.5f, 0));
    notices->hideLayer();
    EXPECT_FALSE(notices->isVisible());
    notices->showLayer();
    EXPECT_TRUE(notices->isVisible());
    // Gone with its scene, it is made anew.
    notices->removeFromParent();
    EXPECT_FALSE(RemindManagerPanel::exists());
}

TEST_F(RemindTest, OnlyPositiveTimesAndMinusOneAreTaken)
{
    struct Case {
        float seconds;
        bool taken;
    };
    // Zero and below are refused, with -1 as the one negative value taken; it stands for a
    // notification that stays. -0.5 shows that being between -1 and 0 is not enough.
    const Case cases[] = {{0, false}, {-2, false}, {-0.5f, false}, {0.01f, true}, {5, true}, {-1, true}};
    for (const Case& c : cases) {
        // The time goes into the text to make each tip different, for example "Time 5.000000".
        // Equal texts would bring in the rule that a new tip closes the older one.
        RemindPanel* added = tip("Time " + std::to_string(c.seconds), c.seconds);
        EXPECT_EQ(added != nullptr, c.taken) << c.seconds;
    }
    // The same notification twice is one.
    RemindTextPanel* text = RemindTextPanel::create("once", 300);
    ASSERT_NE(text, nullptr);
    stack()->addRemind(text, 5);
    stack()->addRemind(text, 5);
    EXPECT_EQ(std::count(reminds().begin(), reminds().end(), text), 1);
    // Null is to be ignored; reaching the end of the test is the check.
    stack()->addRemind(nullptr, 5);
}

TEST_F(RemindTest, ASecondTipOfTheSameTextClosesTheFirstAtTheNextFrame)
{
    RemindPanel* first = tip("Gold crossed 2000", 5);
    ASSERT_NE(first, nullptr);
    advance(0.2f);
    RemindPanel* second = tip("Gold crossed 2000", 5);
    ASSERT_NE(second, nullptr);
    // The older tip is marked as soon as the second arrives, but it is still in the list until the
    // frame below.
    EXPECT_TRUE(first->isExpired());
    frame();
    ASSERT_EQ(reminds().size(), 1u);
    EXPECT_EQ(reminds()[0], second);
    // It slides out and leaves.
    EXPECT_EQ(first->getParent(), stack());
    advance(0.3f);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(second->getParent(), stack());
    // Another text stays beside it.
    ASSERT_NE(tip("Silver crossed 25", 5), nullptr);
    frame();
    EXPECT_EQ(reminds().size(), 2u);
}

TEST_F(RemindTest, ASecondTipThatStaysLeavesTheFirstAlone)
{
    RemindPanel* first = tip("Gold crossed 2000", 5);
    RemindPanel* second = tip("Gold crossed 2000", -1);
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isExpired());
    EXPECT_TRUE(second->isKeep());
    advance(1.0f);
    // Both are left: the first has used about 1 of its 5 s, and the one that stays has no time to
    // run out.
    EXPECT_EQ(reminds(), (std::vector<RemindPanel*>{first, second}));
}

TEST_F(RemindTest, ANotificationCountsDownOnlyOnceItIsInPlace)
{
    RemindPanel* brief = tip("Brief", 0.05f);
    ASSERT_NE(brief, nullptr);
    EXPECT_FALSE(brief->isPlaced());
    // Its first move takes 0.1 s; until then its time stands.
    advance(0.08f, 0.02f);
    EXPECT_FALSE(brief->isPlaced());
    ASSERT_EQ(reminds().size(), 1u);
    EXPECT_FLOAT_EQ(stack()->getRemainingSeconds(0), 0.05f);
    // 0.14 s in all: the move ended at about 0.1, so at most some 0.04 of the 0.05 s have been
    // counted and the tip is still there. The 0.1 s that follow use up the rest.
    advance(0.06f, 0.02f);
    EXPECT_TRUE(brief->isPlaced());
    EXPECT_EQ(reminds().size(), 1u);
    advance(0.1f, 0.02f);
    EXPECT_TRUE(reminds().empty());
}

TEST_F(RemindTest, NotificationsStackUpwardAndTheNextAfterTheOnlyOneStartsAtTheBottom)
{
    RemindPanel* first = tip("First", 5);
    ASSERT_NE(first, nullptr);
    const float height = first->getContentSize().height;
    // A notification takes its own height and a gap of 10.
    EXPECT_FLOAT_EQ(stack()->getStackHeight(), height + 10);
    // It starts above its place, popping in from 0.65 of its size.
    EXPECT_EQ(first->getPosition(), Vec2(150, height + 10 + 50));
    EXPECT_FLOAT_EQ(first->getScale(), 0.65f);
    EXPECT_EQ(first->getAnchorPoint(), Vec2(0.5f, 0));
    advance(0.3f);
    EXPECT_EQ(first->getPosition(), Vec2(150, 0));
    EXPECT_FLOAT_EQ(first->getScale(), 1.0f);

    RemindPanel* second = tip("Second", 5);
    advance(0.3f);
    // It comes to rest on top of the first one's height and gap.
    EXPECT_EQ(second->getPosition(), Vec2(150, height + 10));
    EXPECT_FLOAT_EQ(stack()->getStackHeight(), 2 * (height + 10));

    // The first leaves: the second closes the gap once it has gone.
    first->close();
    frame();
    // The height drops as soon as the first is off the list, before the second has moved down; the
    // move is given time below.
    EXPECT_FLOAT_EQ(stack()->getStackHeight(), height + 10);
    advance(0.4f);
    EXPECT_EQ(second->getPosition(), Vec2(150, 0));
    second->close();
    frame();
    EXPECT_FLOAT_EQ(stack()->getStackHeight(), 0);

    RemindPanel* third = tip("Third", 5);
    // The stack was empty again, so the third starts where the first did and ends at 0; no height
    // is left over from the two before it.
    EXPECT_EQ(third->getPosition(), Vec2(150, height + 10 + 50));
    advance(0.3f);
    EXPECT_EQ(third->getPosition(), Vec2(150, 0));
}

TEST_F(RemindTest, ANotificationLeavesShrinkingAndFadingDownward)
{
    RemindPanel* leaving = tip("Leaving", 5);
    advance(0.3f);
    // Removing by index takes the notification off the list at once, with no frame needed, unlike
    // close().
    stack()->removeRemindAt(0);
    EXPECT_TRUE(reminds().empty());
    advance(0.1f);
    EXPECT_LT(leaving->getScale(), 1.0f);
    EXPECT_LT(leaving->getOpacity(), 255);
    // Below 0 means below the bottom of the stack: it was at rest at 0 when it was removed.
    EXPECT_LT(leaving->getPositionY(), 0);
    advance(0.1f);
    EXPECT_EQ(leaving->getParent(), nullptr);
    // Indexes outside the stack do nothing.
    stack()->removeRemindAt(0);
    stack()->removeRemindAt(-1);
}

TEST_F(RemindTest, AKeptTipStaysUntilItsCloseButtonIsClicked)
{
    RemindPanel* kept = tip("Alert: gold above 2000", -1);
    ASSERT_NE(kept, nullptr);
    // Half a minute passes in steps of half a second and the tip is still there, since -1 gives it
    // no countdown.
    advance(30.0f, 0.5f);
    ASSERT_EQ(reminds().size(), 1u);
    auto* message = static_cast<RemindMessagePanel*>(kept);
    // The click goes to the button's centre in the window and so also checks that the button can
    // be reached where it is drawn.
    clickOn(message->getCloseButton());
    EXPECT_TRUE(kept->isExpired());
    frame();
    EXPECT_TRUE(reminds().empty());
}

TEST_F(RemindTest, ATipLaysOutItsTitleMessageAndMarkInTheSkinsColours)
{
    stack()->showTip("callDisconnect", 5);
    ASSERT_EQ(reminds().size(), 1u);
    auto* message = static_cast<RemindMessagePanel*>(reminds()[0]);
    EXPECT_EQ(message->getKey(), "callDisconnect");
    EXPECT_EQ(message->getBody()->getString(), text("callDisconnect"));
    EXPECT_EQ(message->getTitle()->getString(), text("rili_show_tip"));
    const float body = message->getBody()->getContentSize().height;
    // The height follows the text: the message's own height and 34 for the title and the margins.
    // The places below are measured from the same height.
    EXPECT_EQ(message->getContentSize(), Size(300, body + 34));
    EXPECT_EQ(message->getTitle()->getPosition(), Vec2(40, body + 9));
    EXPECT_EQ(message->getCloseButton()->getPosition(), Vec2(293, (body + 34) / 2));
    EXPECT_EQ(message->getColor(), skin()[17]);
    EXPECT_EQ(message->getTitle()->getColor(), skin()[5]);
    EXPECT_EQ(message->getBody()->getColor(), skin()[10]);
    ASSERT_NE(message->getFrame(), nullptr);
    EXPECT_EQ(message->getFrame()->getColor(), skin()[7]);
    EXPECT_EQ(message->getFrame()->getOpacity(), 100);
    // The frame stands out by 5 on each side, so it is 10 larger both ways: 300 + 10 wide and body
    // + 34 + 10 high, starting at (-5, -5).
    EXPECT_EQ(message->getFrame()->getContentSize(), Size(310, body + 44));
    EXPECT_EQ(message->getFrame()->getPosition(), Vec2(-5, -5));
}

TEST_F(RemindTest, ATipOfItsOwnColourKeepsItThroughASkinChange)
{
    const Color3B yellow(255, 255, 0);
    stack()->showTipTextInColor("a.csv save success!", 5, yellow);
    ASSERT_EQ(reminds().size(), 1u);
    auto* message = static_cast<RemindMessagePanel*>(reminds()[0]);
    // The text is given as it is and not looked up, so it serves as the key too.
    EXPECT_EQ(message->getKey(), "a.csv save success!");
    EXPECT_EQ(message->getBody()->getString(), "a.csv save success!");
    EXPECT_FLOAT_EQ(stack()->getRemainingSeconds(0), 5);
    EXPECT_EQ(message->getBody()->getColor(), yellow);

    SkinDataBase* skins = SkinDataBase::getInstance();
    const int before = skins->getCurSkin();
    // Whichever skin is current, this picks a different one.
    skins->setCurSkin(before == 0 ? 1 : 0);
    message->applySkin();
    EXPECT_EQ(message->getBody()->getColor(), yellow);
    // skin() reads the current record each time, so the title is compared with the new skin's
    // colour while the message keeps its yellow.
    EXPECT_EQ(message->getTitle()->getColor(), skin()[5]);
    // The skin database is shared between tests, so the old skin is put back.
    skins->setCurSkin(before);
}

TEST_F(RemindTest, TextAndQuoteNoticesShowTheirText)
{
    stack()->showShortText("Market opens in 5 minutes");
    ASSERT_EQ(reminds().size(), 1u);
    auto* plain = static_cast<RemindTextPanel*>(reminds()[0]);
    EXPECT_EQ(plain->getLabel()->getString(), "Market opens in 5 minutes");
    EXPECT_EQ(plain->getContentSize().width, 320);
    // No time was passed in: a short text gets 5 s by itself, and so does the quote below.
    EXPECT_FLOAT_EQ(stack()->getRemainingSeconds(0), 5);
    EXPECT_EQ(plain->getColor(), skin()[17]);
    EXPECT_EQ(plain->getLabel()->getColor(), skin()[5]);

    StockInfo gold;
    gold.name = "Gold";
    gold.fullKey = "XAUUSD.GOODS";
    // The decimals decide how the price is written: with 2, the value 2034.5 is shown as 2034.50.
    gold.decimals = 2;
    gold.quote.last = 2034.5f;
    stack()->showQuoteRemind(gold);
    ASSERT_EQ(reminds().size(), 2u);
    EXPECT_EQ(static_cast<RemindTextPanel*>(reminds()[1])->getLabel()->getString(),
              "Gold(XAUUSD.GOODS)   2034.50");
    EXPECT_FLOAT_EQ(stack()->getRemainingSeconds(1), 5);
}

TEST_F(RemindTest, TradeResultsOfTheTwoKinds)
{
    // After the title and the message come three pairs of a caption key and a value, here "ok"
    // with "XAUUSD", "cancel" with "2034.50" and "noTrade" with "1".
    stack()->showTradeResult(0, "callDisconnect", "Bought 1 lot", "ok", "XAUUSD", "cancel", "2034.50", "noTrade",
                             "1");
    stack()->showTradeResult(1, "Refused", "Insufficient margin", "", "", "", "", "", "");
    // A kind other than 0 and 1 shows nothing, so the list has two entries after three calls.
    stack()->showTradeResult(2, "Other", "Nothing", "", "", "", "", "", "");
    ASSERT_EQ(reminds().size(), 2u);
    auto* success = dynamic_cast<RemindTransactionSuccess*>(reminds()[0]);
    auto* failed = dynamic_cast<RemindTransactionFailed*>(reminds()[1]);
    ASSERT_TRUE(success && failed);
    EXPECT_FALSE(success->isFailure());
    EXPECT_TRUE(failed->isFailure());
    EXPECT_EQ(success->getContentSize(), Size(300, 150));
    // A title of the table's keys is its text; any other is shown as it is.
    EXPECT_EQ(success->getTitle()->getString(), text("callDisconnect"));
    EXPECT_EQ(failed->getTitle()->getString(), "Refused");
    EXPECT_EQ(success->getMessage()->getString(), "Bought 1 lot");
    EXPECT_EQ(success->getMessage()->getPosition(), Vec2(150, 90));
    EXPECT_EQ(failed->getMessage()->getPosition(), Vec2(150, 60));
    EXPECT_EQ(success->getTitle()->getColor(), skin()[2]);
    EXPECT_EQ(failed->getTitle()->getColor(), skin()[1]);
    EXPECT_EQ(success->getCloseButton()->getNormalImage()->getColor(), skin()[5]);
    EXPECT_EQ(failed->getCloseButton()->getNormalImage()->getColor(), skin()[12]);
    bool valueShown = false;
    // The second pair's value is found among the children by its text. Its anchor is the middle of
    // its right edge, so values of different lengths all end at x 280, 20 short of the panel's
    // 300.
    for (Node* child : success->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        if (label && label->getString() == "2034.50") {
            valueShown = true;
            EXPECT_EQ(label->getPosition(), Vec2(280, 35));
            EXPECT_EQ(label->getAnchorPoint(), Vec2(1, 0.5f));
        }
    }
    EXPECT_TRUE(valueShown);
    EXPECT_FLOAT_EQ(stack()->getRemainingSeconds(0), 5);
}

TEST_F(RemindTest, ShowingTheReconnectNoticeTwiceKeepsOneAndItsDelay)
{
    ReconnectPanel* notice = stack()->showReconnect();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isKeep());
    EXPECT_EQ(notice->getContentSize(), Size(300, 200));
    EXPECT_EQ(notice->getColor(), skin()[17]);
    EXPECT_FALSE(notice->getButton()->isVisible());
    advance(15.0f, 0.5f);
    // Asked for again after 15 s, the stack returns the notice it has, and the delay must run on.
    // The button is due after about 20 s: 15 + 5.5 brings it out, while a delay started again here
    // would hold it back until about 35.
    EXPECT_EQ(stack()->showReconnect(), notice);
    EXPECT_EQ(reminds().size(), 1u);
    EXPECT_FALSE(notice->getButton()->isVisible());
    advance(5.5f, 0.5f);
    EXPECT_TRUE(notice->getButton()->isVisible());
    EXPECT_TRUE(notice->getButton()->isTouchListening());
    // No link is being made: the icon is hidden and still.
    EXPECT_FALSE(notice->getIcon()->isVisible());
    EXPECT_EQ(notice->getIcon()->getNumberOfRunningActions(), 0);

    stack()->hideReconnect();
    // The stack lets go of the panel at once, but the list drops it at the next frame. The old
    // pointer is not used after this, since the test holds no reference to it.
    EXPECT_EQ(stack()->getReconnectPanel(), nullptr);
    frame();
    EXPECT_TRUE(reminds().empty());
    ReconnectPanel* again = stack()->showReconnect();
    ASSERT_NE(again, nullptr);
    // A new notice begins its delay from the start, with the button hidden.
    EXPECT_FALSE(again->getButton()->isVisible());
    again->stopWaiting();
    EXPECT_FALSE(again->isVisible());
    EXPECT_EQ(again->getIcon()->getNumberOfRunningActions(), 0);
}

TEST_F(RemindTest, AVisitorsReconnectButtonOpensTheSignInPopup)
{
    // Made before the click, so that the request to open the sign-in popup is recorded here.
    NetFakes net;
    UserData* user = UserData::getInstance();
    const uint8_t loginType = user->getLoginType();
    // Login type 1 is the visitor's: the button opens the sign-in popup instead of signing in. The
    // user data is shared between tests, so the old type is put back at the end.
    user->setLoginType(1);
    ReconnectPanel* notice = stack()->showReconnect();
    // The button is hidden for the first 20 s or so and can be clicked only after that.
    advance(20.5f, 0.5f);
    clickOn(notice->getButton());
    EXPECT_TRUE(net.scene.called("showLoginPanel"));
    user->setLoginType(loginType);
}

TEST_F(RemindTest, TheMiniWindowsStackLivesInItsSceneAndOnlyWhileItHasOne)
{
    WidgetNeighbours::setMiniWindow(nullptr);
    EXPECT_EQ(MiniRemindManagerPanel::getInstance(), nullptr);
    WidgetNeighbours::setMiniWindow(&neighbours.mini);
    // A mini window without a scene gives no stack, just as no mini window does.
    EXPECT_EQ(MiniRemindManagerPanel::getInstance(), nullptr);
    Scene* mini = Scene::create(mainView);
    // The test keeps the scene in a plain pointer, so it takes a reference of its own and gives it
    // back at the end.
    mini->retain();
    neighbours.mini.scene = mini;
    MiniRemindManagerPanel* notices = MiniRemindManagerPanel::getInstance();
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->getParent(), mini);
    EXPECT_EQ(notices->getLocalZOrder(), 9990);
    EXPECT_EQ(notices->getPosition(), Vec2(50, 50));
    // The two stacks are separate objects although one class derives from the other, so a notice
    // in one does not show in the other.
    EXPECT_NE(static_cast<RemindManagerPanel*>(notices), RemindManagerPanel::getInstance());
    EXPECT_TRUE(MiniRemindManagerPanel::exists());
    // Gone with its scene's children, it is forgotten.
    mini->removeAllChildren();
    EXPECT_FALSE(MiniRemindManagerPanel::exists());
    // The neighbour's pointer is cleared before the release, so that nothing can reach the scene
    // through it afterwards.
    neighbours.mini.scene = nullptr;
    mini->release();
}

// The member's reconnect button signs in again with the saved account.
class ReconnectSignInTest : public RemindTest {
protected:
    void SetUp() override
    {
        RemindTest::SetUp();
        // A peer that does not start ends SetUp here, and the test body is skipped rather than
        // left waiting for a request.
        ASSERT_NO_FATAL_FAILURE(m_signIn.start());
    }
    void TearDown() override
    {
        m_signIn.stop();
        RemindTest::TearDown();
    }

    SignInPeer m_signIn;
    NetFakes m_fakes;
};

TEST_F(ReconnectSignInTest, AMembersReconnectButtonSignsInAgainWithTheSavedAccount)
{
    UserData* user = UserData::getInstance();
    // Login type 0 takes the other way through the button: it signs in with the account and
    // password set here and opens no popup.
    user->setLoginType(0);
    user->setAccount(SignInPeer::kAccount);
    user->setPassword(SignInPeer::kPassword);
    ReconnectPanel* notice = stack()->showReconnect();
    advance(20.5f, 0.5f);
    clickOn(notice->getButton());
    peers::MarketScript& peer = m_signIn.peer.script();
    // The request reaches the peer over a real link, so frames are run until it has arrived; its
    // body is looked at after that.
    ASSERT_TRUE(runFramesUntil([&] { return !peer.requests("account/login").empty(); }));
    EXPECT_NE(peer.requests("account/login")[0].body.find(SignInPeer::kAccount), std::string::npos);
    EXPECT_FALSE(m_fakes.scene.called("showLoginPanel"));
}

}  // namespace

// The icon shows and turns only while a link is being made, as the
// gateway's link state tells; otherwise it leaves nothing to animate.
TEST_F(RemindTest, TheReconnectIconTurnsOnlyWhileALinkIsBeingMade)
{
    ReconnectPanel* notice = stack()->showReconnect();
    ASSERT_NE(notice, nullptr);
    Sprite* icon = notice->getIcon();
    EXPECT_FALSE(icon->isVisible());
    notice->showLinking(true);
    EXPECT_TRUE(icon->isVisible());
    // One running action is the turn. The count is what shows below that a repeated report does
    // not start another on top of it.
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1);
    notice->showLinking(true);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 1) << "a second report keeps the one turn";
    // The gateway reports its state (closed here): the icon follows it.
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(nullptr, CHandleMsg::kLinkStateEvent);
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(icon->getRotation(), 0);
}

// The icon's turn is drawn alone over the last frame, as a change that ends:
// it counts no change of the scene and is not among the boxes the window
// names as changing for ever.
TEST_F(RemindTest, TheReconnectIconsTurnIsDrawnAloneAndNotNamedAsForEver)
{
    ReconnectPanel* notice = stack()->showReconnect();
    ASSERT_NE(notice, nullptr);
    Sprite* icon = notice->getIcon();
    notice->showLinking(true);
    // Past the pause before a turn, into the turn.
    for (int step = 0; step < 4; ++step)
        frame(0.5f);
    // Takes away the marks left by the frames above, so that what is read at the end comes from
    // the single step below.
    ChangeMark::takeRecoloured();
    const uint64_t count = ChangeMark::count();
    const float before = icon->getRotation();
    // Steps the actions alone and not the whole scheduler, so the stack's countdown adds nothing
    // to what is measured.
    icon->getActionManager()->update(0.05f);
    EXPECT_NE(icon->getRotation(), before) << "turning";
    EXPECT_EQ(ChangeMark::count(), count);
    std::vector<const void*> forEver;
    // The step must have marked something as recoloured, or the icon would not be redrawn; the
    // list passed in receives the boxes that change for ever and has to stay empty.
    EXPECT_FALSE(ChangeMark::takeRecoloured(&forEver).empty());
    EXPECT_TRUE(forEver.empty());
}

/*
 * Checks that the notices asked for by the data stores and the gateway handlers turn into real
 * panels and toasts on the screen. Calls go in through a PopupNotices object, and the results are
 * read back from the two places it feeds: the notification stack and the toast box. One test
 * reaches it through the installed pointer, others call it directly, and the last one starts from
 * a sign-in that a local peer refuses. The pointers to it live in singletons, so TearDown clears
 * them before the fixture goes.
 */
#include "NoticeFixture.h"

#include "Classes/DataBase/FavoritesData.h"
#include "Classes/DataBase/SettingData.h"
#include "SignInPeer.h"
#include "Classes/UIModule/GeneralModule/FrameLabel.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/PopupNotices.h"
#include "Classes/UIModule/PopuPanel/RemindManagerPanel.h"
#include "Classes/UIModule/PopuPanel/RemindMessagePanel.h"
#include "Classes/UIModule/PopuPanel/RemindTransactionFailed.h"

using namespace engine;

namespace {

// The notices as the stores and the gateway handlers reach them.
class PopupNoticesTest : public NoticeTest {
protected:
    void TearDown() override
    {
        // These holders outlive the test, while the notices object handed out by the sign-in
        // fixture is one of its own members. A pointer left here would point at a destroyed object
        // in the next test.
        NetNeighbours::setNotices(nullptr);
        FavoritesData::getInstance()->setNotices(nullptr);
        SettingData::getInstance()->setNotices(nullptr);
        NoticeTest::TearDown();
    }

    const std::vector<RemindPanel*>& reminds() { return RemindManagerPanel::getInstance()->getReminds(); }

    PopupNotices notices;
};

TEST_F(PopupNoticesTest, InstalledTheStoresAndTheHandlersReachTheRealNotices)
{
    PopupNotices::install();
    NetNotices* installed = NetNeighbours::notices();
    ASSERT_NE(installed, nullptr);
    installed->showKeyNotice("callDisconnect", 5, false);
    ASSERT_EQ(reminds().size(), 1u);
    EXPECT_EQ(reminds()[0]->getKey(), "callDisconnect");
}

TEST_F(PopupNoticesTest, NoticesAreTipsThatStayWhenAskedAndGoToTheMainStackWithoutAMiniWindow)
{
    // A time of -1 means the notice stays until it is closed, which isKeep() reports below.
    notices.showTextNotice("Gold crossed 2000", -1, false);
    // The last argument is true here and false above, yet both notices land in the main stack,
    // since this test provides no mini window scene.
    notices.showKeyNotice("callDisconnect", 5, true);
    ASSERT_EQ(reminds().size(), 2u);
    auto* text = dynamic_cast<RemindMessagePanel*>(reminds()[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getBody()->getString(), "Gold crossed 2000");
    EXPECT_TRUE(text->isKeep());
    auto* key = dynamic_cast<RemindMessagePanel*>(reminds()[1]);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->getBody()->getString(), LanguageDataBase::getText("callDisconnect"));
    // The whole 5 s are left, as no frame has run since the notice was added.
    EXPECT_FLOAT_EQ(RemindManagerPanel::getInstance()->getRemainingSeconds(1), 5);
}

TEST_F(PopupNoticesTest, ToastsDialogsAndTradeResults)
{
    int linked = 0;
    notices.showMessage("ok", Color3B(255, 255, 0), 3.5f);
    EXPECT_EQ(MessageBoxExW::getInstance()->getCurrentToast()->getLabel()->getString(), text("ok"));
    // The same word as above, to show the difference: showMessage() takes a key and looks its text
    // up, while the framed message shows the string as it is given.
    notices.showFramedMessage("ok", Color3B(255, 255, 0), 3.5f);
    EXPECT_EQ(MessageBoxExW::getInstance()->getCurrentToast()->getLabel()->getString(), "ok");
    notices.showMessageWithButton("Gold added", skin()[4], "openFolder", [&] { ++linked; }, 3.5f);
    FrameLabel* toast = MessageBoxExW::getInstance()->getCurrentToast();
    auto* link = childOf<LangLabelButton>(toast);
    ASSERT_NE(link, nullptr);
    // The link is clicked through the button itself, so the test depends neither on where the
    // toast stands nor on its animation.
    link->performClick();
    EXPECT_EQ(linked, 1);
    notices.closeMessage();
    EXPECT_EQ(MessageBoxExW::getInstance()->getCurrentToast(), nullptr);

    notices.showCentered("callDisconnect", 380, 220);
    auto* dialog = childOf<MessagePanel>(scene);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getContentSize(), Size(380, 220));

    // The first number picks the panel: 1 gives the failure panel and 0 the other kind. The panels
    // stand in the list in the order they were shown, so the failure is at index 0.
    notices.showTradeResult(1, "Insufficient margin", "Au(T+D)", {});
    notices.showTradeResult(0, "Filled", "Bought", {{"ok", "1"}});
    ASSERT_EQ(reminds().size(), 2u);
    auto* failed = dynamic_cast<RemindTransactionFailed*>(reminds()[0]);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getTitle()->getString(), "Insufficient margin");
    EXPECT_EQ(failed->getMessage()->getString(), "Au(T+D)");
    EXPECT_FALSE(reminds()[1]->isKeep());
}

// A sign-in that the market peer refuses is told in a toast.
class RefusedSignInTest : public PopupNoticesTest {
protected:
    void SetUp() override
    {
        PopupNoticesTest::SetUp();
        // If the peer does not start, SetUp returns here and the test body is skipped; TearDown
        // still runs and stops the peer.
        ASSERT_NO_FATAL_FAILURE(m_signIn.start());
        NetNeighbours::setNotices(&notices);
    }
    void TearDown() override
    {
        // The peer stops first, while the scene and the popup layer still stand; the base class
        // takes those down afterwards.
        m_signIn.stop();
        PopupNoticesTest::TearDown();
    }

    SignInPeer m_signIn;
};

TEST_F(RefusedSignInTest, AWrongPasswordIsToldInAYellowToast)
{
    CHandleMsg::getInstance()->startLogin(SignInPeer::kAccount, "wrong");
    // The refusal comes back over the link some frames later, so the test runs frames until a
    // toast is up instead of reading one at once.
    ASSERT_TRUE(runFramesUntil([] { return MessageBoxExW::getInstance()->getCurrentToast() != nullptr; }));
    FrameLabel* toast = MessageBoxExW::getInstance()->getCurrentToast();
    const std::string shown = toast->getLabel()->getString();
    // Either of two texts is accepted for the refusal, and the one shown is printed if it is
    // neither.
    EXPECT_TRUE(shown == text("loginMsg4") || shown == text("loginMsg500")) << shown;
    EXPECT_EQ(toast->getLabel()->getColor(), Color3B(255, 255, 0));
    EXPECT_EQ(toast->getParent(), scene);
}

}  // namespace

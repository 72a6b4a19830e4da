// The sign-in layer in the running main scene: the layer over the window,
// the tabbed panel, the account pages with their rows, keys and the shared
// countdown, the recent accounts and the way back from the reset page.
#include "SignInFixture.h"

#include "Classes/DataBase/SkinDataBase.h"
#include "Classes/NetModule/CHandleMsg.h"
#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/DropList.h"
#include "Classes/UIModule/GeneralModule/DropListPanel.h"
#include "Classes/UIModule/GeneralModule/IconTitleInput.h"
#include "Classes/UIModule/GeneralModule/LangLabelButton.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/GeneralModule/TabBgControl.h"
#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/Login/LoginShowModify.h"
#include "Classes/UIModule/Login/LoginShowPanel.h"
#include "Classes/UIModule/Login/LoginShowRegister.h"
#include "Classes/UIModule/Login/LoginViewPanel.h"
#include "Classes/UIModule/Login/QRCodeView.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "Classes/UIModule/PopuPanel/PopupNotices.h"
#include "Classes/WorldScene.h"
#include "engine/scene/Sprite.h"
#include "support/FreePort.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using engine::Vec2;

// Works the sign-in layer as a user would, by calling the controls' click callbacks and inserting
// keys into the fields, then reads the pages, the overlay and the peer's request counts. Each test
// starts with open(), which goes through the world scene and lets the panel pop up; later steps
// advance time or run frames until a reply shows. The tabbed panel is reached through its
// singleton, which is null while the reset page has taken its place. Tests that open the layer
// several times close it between rounds, because opening it twice keeps the first panel.
class LoginPanelTest : public SignInTest {
protected:
    // The sign-in replies' notices, as the program installs them.
    void SetUp() override
    {
        SignInTest::SetUp();
        PopupNotices::install();
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: the notices go before the base takes down the rest.
        NetNeighbours::setNotices(nullptr);
        SignInTest::TearDown();
    }

    // The layer as the world scene opens it, with its panel popped up.
    LoginViewPanel* open()
    {
        WorldScene::getInstance()->showLoginPanel();
        // Gives the pop-up time to finish, so that the positions read afterwards are those of a
        // panel at rest.
        advance(0.5f);
        return LoginViewPanel::getInstance();
    }

    // The panel's position is its top edge, and the bottom is found by taking off the height: 570
    // - 410 = 160 when it opens.
    static float topOf(const LoginViewPanel* panel) { return panel->getPositionY(); }
    static float bottomOf(const LoginViewPanel* panel)
    {
        return panel->getPositionY() - panel->getContentSize().height;
    }

    template <class Page>
    static Page* page(size_t index)
    {
        // Index 0 is the log-in page and 1 the registration page. The result is null when the page
        // there is of another type.
        return dynamic_cast<Page*>(LoginViewPanel::getInstance()->getPage(index));
    }

    // A press of a control, as its click callback gets it.
    static void clickTab(int index)
    {
        PanelButton* tab = LoginViewPanel::getInstance()->getTabs()->getButtons()[size_t(index)];
        // The callback is called directly with the button as its sender, past the touch dispatch,
        // so it would run even on a button that is not listening for touches.
        tab->clickCallback(tab);
    }
    static void clickLink(LangLabelButton* link) { link->clickCallback(link); }
    static void clickButton(PanelButton* button) { button->clickCallback(button); }

    static CCCursorTextField* field(LoginPanelBase* page, size_t row)
    {
        // The field belongs to the row's input, and rows are counted from 0 in the page's own
        // order.
        return page->getInputs()[row]->getTextField();
    }
    // A key typed into the field: "\t" for Tab, "\n" for Enter.
    static void type(CCCursorTextField* field, const char* key) { field->insertText(key, 1); }

    // Follows the forget link and looks for the page among the layer's children, since it hangs
    // there and not in the tabbed panel. Returns null if none is found, so callers assert on the
    // result first.
    LoginShowModify* openResetPage()
    {
        clickLink(open()->getForgetLink());
        advance(0.5f);
        for (engine::Node* child : LoginPanel::getInstance()->getChildren()) {
            if (auto* reset = dynamic_cast<LoginShowModify*>(child))
                return reset;
        }
        return nullptr;
    }
};

TEST_F(LoginPanelTest, TheLayerCoversTheWindowOverTheWorldSceneAndOpensOneTabbedPanel)
{
    LoginViewPanel* panel = open();
    ASSERT_TRUE(LoginPanel::exists());
    LoginPanel* layer = LoginPanel::getInstance();
    EXPECT_EQ(layer->getParent(), scene);
    EXPECT_EQ(layer->getLocalZOrder(), 9999);
    EXPECT_TRUE(WorldScene::getInstance()->isLoginPanelOpen());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParent(), layer);
    EXPECT_EQ(panel->getLocalZOrder(), 8880);
    // A 540-high panel centred in 600 would have its top at 570.
    EXPECT_FLOAT_EQ(topOf(panel), 570);
    // The panel is 410 high but hangs from where a 540-high one would have its top. The 130 below
    // it are left for the longer registration page.
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 410);
    EXPECT_EQ(panel->getCurrentPage(), 0);
    // Opening again builds no second panel.
    WorldScene::getInstance()->showLoginPanel();
    advance(0.1f);
    EXPECT_EQ(LoginViewPanel::getInstance(), panel);
    // The singleton alone could not show a second panel in the layer, so the children are counted
    // as well.
    size_t panels = 0;
    for (engine::Node* child : layer->getChildren())
        panels += dynamic_cast<LoginViewPanel*>(child) != nullptr;
    EXPECT_EQ(panels, 1u);
    // Closing removes the layer with everything in it.
    WorldScene::getInstance()->closeLoginPanel();
    advance(0.1f);
    EXPECT_FALSE(LoginPanel::exists());
    EXPECT_EQ(LoginViewPanel::getInstance(), nullptr);
    EXPECT_FALSE(WorldScene::getInstance()->isLoginPanelOpen());
}

// A window and a picture size, with the scale at which the picture should cover that window.
struct Cover {
    float windowWidth, windowHeight, pictureWidth, pictureHeight, scale;
};

TEST_F(LoginPanelTest, TheBackgroundCoversTheWindowAtEverySize)
{
    // The larger of the two ratios decides, and the values fit rounding it up to hundredths and
    // adding 0.01. For 800 by 600 the ratios are 0.417 and 0.556, so 0.56 becomes 0.57. For 1001
    // by 500 they are 1.001 and 0.5, so 1.01 becomes 1.02.
    for (const Cover& c : {Cover{800, 600, 1920, 1080, 0.57f}, Cover{1920, 1080, 1920, 1080, 1.01f},
                           Cover{1000, 2000, 1000, 1000, 2.01f}, Cover{1001, 500, 1000, 1000, 1.02f}})
        EXPECT_NEAR(LoginPanel::coverScale(engine::Size(c.windowWidth, c.windowHeight),
                                           engine::Size(c.pictureWidth, c.pictureHeight)),
                    c.scale, 1e-4);
    open();
    // The sizes include one much wider and one taller than the picture's shape, so that each side
    // gets its turn at deciding the scale.
    for (const engine::Size window : {engine::Size(800, 600), engine::Size(1600, 500), engine::Size(900, 1000)}) {
        ReSizeNode::notifyAll(window.width, window.height);
        engine::Sprite* background = LoginPanel::getInstance()->getBackground();
        const engine::Rect box = background->getBoundingBox();
        // Covering means that the box starts at or before the window's origin and ends at or
        // beyond its far edges, with no strip left bare.
        EXPECT_LE(box.origin.x, 0);
        EXPECT_LE(box.origin.y, 0);
        EXPECT_GE(box.getMaxX(), window.width);
        EXPECT_GE(box.getMaxY(), window.height);
    }
    // A low window keeps the panel's top 4 below the window's top.
    ReSizeNode::notifyAll(800, 500);
    // Centring 540 in 500 would put the top at (500 + 540) / 2 = 520, outside the window, so it is
    // held at 500 - 4 = 496.
    EXPECT_FLOAT_EQ(topOf(LoginViewPanel::getInstance()), 496);
}

TEST_F(LoginPanelTest, TheRegistrationTabLengthensThePanelDownwardsAndTheLogInTabShortensIt)
{
    LoginViewPanel* panel = open();
    // Both edges are noted before the first click, because the test is about which of them moves.
    const float top = topOf(panel);
    const float bottom = bottomOf(panel);
    clickTab(1);
    EXPECT_EQ(panel->getCurrentPage(), 1);
    EXPECT_FLOAT_EQ(topOf(panel), top);
    // The whole difference, 540 - 410 = 130, goes to the bottom edge.
    EXPECT_FLOAT_EQ(bottomOf(panel), bottom - 130);
    // The strip is placed from the panel's bottom, so it has to move up inside the panel as that
    // grows, from 365 to 495, to stay 45 below the top.
    EXPECT_FLOAT_EQ(panel->getTabStrip()->getPositionY(), 540 - 45);
    EXPECT_TRUE(panel->getPage(1)->isVisible());
    EXPECT_FALSE(panel->getPage(0)->isVisible());
    clickTab(0);
    EXPECT_FLOAT_EQ(bottomOf(panel), bottom);
    EXPECT_FLOAT_EQ(panel->getTabStrip()->getPositionY(), 410 - 45);
}

// The tab not chosen reads on the strip: both take the highlighted items'
// colour, as every tab strip, whichever tab is chosen.
TEST_F(LoginPanelTest, TheTabNotChosenReadsOnTheStrip)
{
    LoginViewPanel* panel = open();
    const engine::Color3B strip = SkinDataBase::getCurColor(8);
    EXPECT_EQ(panel->getTabStrip()->getColor(), strip);
    // The panel opens on tab 0, so starting with 1 makes each click a real change of tab.
    for (int chosen : {1, 0}) {
        clickTab(chosen);
        const int other = 1 - chosen;
        EXPECT_EQ(panel->getTabs()->getButtons()[size_t(other)]->getNormalImage()->getColor(), strip) << other;
        EXPECT_EQ(panel->getTabs()->getCaptions()[size_t(other)]->getColor(), SkinDataBase::getCurColor(10))
            << other;
    }
}

TEST_F(LoginPanelTest, WithheldVisitorsLeaveOnlyTheQrAndForgetLinks)
{
    for (uint8_t limit : {0, 1}) {
        SCOPED_TRACE(int(limit));
        // The limit is set before the layer opens, because the panel decides then whether to build
        // the quick link.
        UserData::getInstance()->setVisitorLimit(limit);
        LoginViewPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        // A withheld link is null and not merely hidden, so code that uses it has to allow for
        // that.
        EXPECT_EQ(panel->getQuickLink() == nullptr, limit == 1);
        EXPECT_TRUE(panel->getQrLink()->isVisible());
        EXPECT_TRUE(panel->getForgetLink()->isVisible());
        // Changing the tab is tried with the limit at 1 too, so the new layout must work without a
        // quick link.
        clickTab(1);
        // Without this the next open() would keep the old panel, built under the previous limit.
        LoginPanel::close();
        advance(0.1f);
    }
}

TEST_F(LoginPanelTest, QrCodeLoginTwiceOpensOneViewAndAsksForOneCode)
{
    LoginViewPanel* panel = open();
    clickLink(panel->getQrLink());
    // No frame runs between the two clicks, so the second has to be turned away by what the first
    // did at once, not by a reply.
    clickLink(panel->getQrLink());
    size_t views = 0;
    for (engine::Node* child : panel->getChildren())
        views += dynamic_cast<QRCodeView*>(child) != nullptr;
    EXPECT_EQ(views, 1u);
    ASSERT_TRUE(QRCodeView::exists());
    // The view is a child of the panel, so its centre is given in the panel's own coordinates.
    EXPECT_EQ(QRCodeView::getInstance()->getPosition(),
              Vec2(panel->getContentSize().width / 2, panel->getContentSize().height / 2));
    settle();
    EXPECT_EQ(requests("qr/code"), 1u);
}

TEST_F(LoginPanelTest, AGetCodeCountsSixtyToZeroAndFreesTheButtonASecondLater)
{
    open();
    clickTab(1);
    auto* registration = page<LoginShowRegister>(1);
    ASSERT_NE(registration, nullptr);
    const std::string plain = text("GetVerification");
    // A failed check starts nothing.
    registration->getInputs()[0]->setText("1380013800");
    clickButton(registration->getCodeButton());
    EXPECT_EQ(toast(), text("phoneError"));
    EXPECT_EQ(registration->getCodeLabel()->getString(), plain);
    // The count is shared by the pages, so the question goes to their base class and not to this
    // page.
    EXPECT_FALSE(LoginPanelBase::isSmsCountdownRunning());

    registration->getInputs()[0]->setText(kMember);
    clickButton(registration->getCodeButton());
    EXPECT_EQ(registration->getCodeLabel()->getString(), plain + "(60)");
    EXPECT_FALSE(registration->getCodeButton()->isTouchListening());
    // Sixty steps of a second take the label from (60) to (0).
    for (int second = 0; second < 60; ++second)
        advance(1.0f);
    EXPECT_EQ(registration->getCodeLabel()->getString(), plain + "(0)");
    // At (0) the button is still locked; it takes the sixty-first step to free it and restore the
    // plain caption.
    EXPECT_FALSE(registration->getCodeButton()->isTouchListening());
    advance(1.0f);
    EXPECT_EQ(registration->getCodeLabel()->getString(), plain);
    EXPECT_TRUE(registration->getCodeButton()->isTouchListening());
    EXPECT_FALSE(LoginPanelBase::isSmsCountdownRunning());
    settle();
    // Of the two presses only the one with the valid phone led to a message.
    EXPECT_EQ(m_peer.script().smsPhones(), std::vector<std::string>{kMember});
}

// The count lives outside the pages: the reset page takes it over where the
// registration page left it.
TEST_F(LoginPanelTest, TheResetPageCarriesOnTheRegistrationPagesCountdown)
{
    open();
    clickTab(1);
    auto* registration = page<LoginShowRegister>(1);
    registration->getInputs()[0]->setText(kMember);
    clickButton(registration->getCodeButton());
    // Ten of the sixty seconds pass on the registration page, which leaves 50 for the reset page
    // to show.
    for (int second = 0; second < 10; ++second)
        advance(1.0f);
    clickLink(LoginViewPanel::getInstance()->getForgetLink());
    // This half second does not reach the next tick, so the label still reads (50) below.
    advance(0.5f);
    LoginShowModify* reset = nullptr;
    for (engine::Node* child : LoginPanel::getInstance()->getChildren())
        reset = dynamic_cast<LoginShowModify*>(child) != nullptr ? static_cast<LoginShowModify*>(child) : reset;
    ASSERT_NE(reset, nullptr);
    const std::string plain = text("GetVerification");
    EXPECT_EQ(reset->getCodeLabel()->getString(), plain + "(50)");
    advance(1.0f);
    EXPECT_EQ(reset->getCodeLabel()->getString(), plain + "(49)");
    // Its own button stays as it was.
    EXPECT_TRUE(reset->getCodeButton()->isTouchListening());
    // The label stands at 49, so 49 steps bring it to (0) and the fiftieth restores the plain
    // caption.
    for (int second = 0; second < 50; ++second)
        advance(1.0f);
    EXPECT_EQ(reset->getCodeLabel()->getString(), plain);
}

TEST_F(LoginPanelTest, TabOnTheResetPageGoesPhoneCodeNewPasswordConfirmationPhone)
{
    LoginShowModify* reset = openResetPage();
    ASSERT_NE(reset, nullptr);
    ASSERT_EQ(reset->getInputs().size(), 4u);
    // The reset page takes the place of the tabbed panel, which is gone while it is open.
    EXPECT_EQ(LoginViewPanel::getInstance(), nullptr);
    const std::vector<std::string> titles = {"cellphone", "smsCode", "setPWD", "confirmPassword"};
    // Only the first row is focused by hand; from there the Tab keys alone must move the focus.
    field(reset, 0)->openIME();
    // Five steps for four rows: the last expects row 4 % 4 = 0, which shows that the order wraps
    // round to the phone.
    for (size_t step = 0; step < 5; ++step) {
        CCCursorTextField* focused = CCCursorTextField::getFocusedField();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(focused, field(reset, step % 4)) << step;
        type(focused, "\t");
    }
}

TEST_F(LoginPanelTest, EnterInThePasswordRowSignsInAsTheButtonDoesAndTheLayerClosesOnSuccess)
{
    open();
    auto* login = page<LoginShowPanel>(0);
    ASSERT_NE(login, nullptr);
    login->getInputs()[0]->setText(kMember);
    login->getInputs()[1]->setText(kPassword);
    type(field(login, 1), "\n");
    EXPECT_TRUE(loading());
    // Every press is ignored meanwhile.
    type(field(login, 1), "\n");
    ASSERT_TRUE(framesUntil([] { return !LoginPanel::exists(); }));
    // Two Enter keys were typed, so a count of one shows that the second was dropped while the
    // first was under way.
    EXPECT_EQ(requests("account/login"), 1u);
    EXPECT_TRUE(CHandleMsg::getInstance()->isSignedIn());
    EXPECT_FALSE(WorldScene::getInstance()->isLoginPanelOpen());
    // The reply's hide takes effect once the overlay has shown half a second.
    advance(0.6f);
    EXPECT_FALSE(loading());
}

TEST_F(LoginPanelTest, TheLogInPageShowsTheFirstRecentAccountAndRemovingTheCurrentOneClearsTheStoredPair)
{
    UserData* user = UserData::getInstance();
    user->addRecentAccount("13900139000", "other1");
    // Saved after the other account, yet shown first: the recent list has its newest entry at the
    // front.
    user->saveAccount(kMember, kPassword, true);
    // As after a sign-in of the stored pair that did not go through.
    user->setAccount(kMember);
    open();
    auto* login = page<LoginShowPanel>(0);
    EXPECT_EQ(login->getInputs()[0]->getText(), kMember);
    EXPECT_EQ(login->getInputs()[1]->getText(), kPassword);
    DropListPanel* list = login->getRecentList()->getListPanel();
    ASSERT_EQ(list->getItems().size(), 2u);
    // The current account's remove button, as the open list gets it.
    const auto removeRow = [&](size_t row) {
        auto* close = dynamic_cast<PanelButton*>(list->getItems()[row]->getChildByName(DropListPanel::kCloseName));
        ASSERT_NE(close, nullptr);
        login->getRecentList()->onRemoveClicked(close);
    };
    // Row 0 is the current account, so the stored pair goes with it and the two inputs move on to
    // the entry that is now first.
    removeRow(0);
    std::string account, password;
    user->readSavedAccount(account, password);
    EXPECT_TRUE(account.empty());
    EXPECT_TRUE(password.empty());
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(login->getInputs()[0]->getText(), "13900139000");
    EXPECT_EQ(login->getInputs()[1]->getText(), "other1");
    // The remaining entry has moved up to row 0. With nothing left to show, the inputs are
    // emptied.
    removeRow(0);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(login->getInputs()[0]->getText(), "");
    EXPECT_EQ(login->getInputs()[1]->getText(), "");
    EXPECT_TRUE(user->getRecentAccounts().empty());
}

TEST_F(LoginPanelTest, ASuccessfulRegistrationSelectsTheLogInTabWithEmptyRegistrationRows)
{
    LoginViewPanel* panel = open();
    clickTab(1);
    auto* registration = page<LoginShowRegister>(1);
    registration->getInputs()[0]->setText("13900139000");
    registration->getInputs()[1]->setText("pw1234");
    registration->getInputs()[2]->setText("nick");
    // The code comes from the peer's script, so the registration is accepted.
    registration->getInputs()[3]->setText(m_peer.script().verificationCode());
    clickButton(dynamic_cast<PanelButton*>(registration->getChildByTag(1)));
    // No tab is clicked here: the change of page is brought about by the successful reply.
    ASSERT_TRUE(framesUntil([&] { return panel->getCurrentPage() == 0; }));
    for (IconTitleInput* row : registration->getInputs())
        EXPECT_EQ(row->getText(), "");
    // This way back to the log-in tab keeps the registration page's height of 540, whereas a click
    // on the tab goes to 410.
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 540);
    EXPECT_TRUE(m_peer.script().findAccount("13900139000").has_value());
}

// A sign-in server that does not answer (the exchange stopped), or one whose
// certificate is not trusted (a copy started without the authority): each
// way in through the layer ends its overlay with a notice over the layer
// that says which, and the layer stays for another try.
TEST_F(LoginPanelTest, AServerNotReachedOrNotTrustedIsNamedWhicheverWayTheUserSignsIn)
{
    // The two failures, each with the key of the notice that has to name it.
    struct Server {
        const char* name;
        bool trusted;
        const char* notice;
    };
    // One way to sign in; each runs on a freshly opened layer and only starts the request, leaving
    // the waiting to the loop below.
    struct Way {
        const char* name;
        std::function<void()> signIn;
    };
    const Server servers[] = {{"stopped", true, "loginMsg500"}, {"untrusted", false, "loginMsg495"}};
    const Way ways[] = {
        {"member",
         [] {
             auto* login = page<LoginShowPanel>(0);
             login->getInputs()[0]->setText(kMember);
             login->getInputs()[1]->setText(kPassword);
             type(field(login, 1), "\n");
         }},
        {"visitor",
         [] {
             clickLink(LoginViewPanel::getInstance()->getQuickLink());
             MessagePanel* question = nullptr;
             for (engine::Node* child : LoginPanel::getInstance()->getChildren())
                 question = question != nullptr ? question : dynamic_cast<MessagePanel*>(child);
             // A failed ASSERT returns from the lambda only, which is why the loop wraps the call
             // in ASSERT_NO_FATAL_FAILURE.
             ASSERT_NE(question, nullptr);
             press(question, MessagePanel::kRightTag);
         }},
        {"registration",
         [] {
             clickTab(1);
             auto* registration = page<LoginShowRegister>(1);
             registration->getInputs()[0]->setText("13900139000");
             registration->getInputs()[1]->setText("pw1234");
             registration->getInputs()[2]->setText("nick");
             registration->getInputs()[3]->setText("246810");
             clickButton(dynamic_cast<PanelButton*>(registration->getChildByTag(1)));
         }},
    };
    for (const Server& server : servers) {
        // The client is released before the authority variable changes and started again after it,
        // so that the new one begins under this row's setting. The variable's guard lives until
        // the end of the round, covering all three ways.
        NetClient::release();
        ScopedEnv authority(NetClient::kCaFileVariable, server.trusted ? m_peer.caFile().c_str() : nullptr);
        NetClient::init(3);
        // The stopped server is a local port taken as free, where nothing should answer. The
        // untrusted one is the running peer itself, reached without its authority.
        ConfigDataBase::setLoginUrl(server.trusted ? "https://127.0.0.1:" + std::to_string(freePort()) + "/account/"
                                                   : m_peer.loginUrl());
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(server.name) + ", " + way.name);
            open();
            ASSERT_NO_FATAL_FAILURE(way.signIn());
            EXPECT_TRUE(loading());
            ASSERT_TRUE(framesUntil([&] { return toast() == text(server.notice); })) << toast();
            FrameLabel* notice = MessageBoxExW::getInstance()->getCurrentToast();
            EXPECT_EQ(notice->getParent(), engine::Director::getInstance()->getRunningScene());
            // The notice and the layer are both children of the scene, so their z-orders can be
            // compared directly to show that the notice is not placed beneath.
            EXPECT_GE(notice->getLocalZOrder(), LoginPanel::getInstance()->getLocalZOrder());
            EXPECT_TRUE(LoginPanel::exists());
            EXPECT_FALSE(CHandleMsg::getInstance()->isSignedIn());
            // The overlay stays up for at least half a second, so a reply that fails sooner does
            // not hide it at once.
            advance(0.6f);
            EXPECT_FALSE(loading());
            LoginPanel::close();
            // The old toast has to go: the next way waits for the same text and would otherwise be
            // satisfied before its own request had failed.
            MessageBoxExW::getInstance()->closeMessage();
            forgetAccounts();
            advance(0.1f);
        }
    }
    // The counts are unsigned, so a sum of 0 means that each is 0. The untrusted peer was running,
    // so this shows that the connection was given up before any credentials were sent.
    EXPECT_EQ(requests("account/login") + requests("account/fast-register") + requests("account/register"), 0u)
        << "the untrusted server got no sign-in";
}

TEST_F(LoginPanelTest, TheResetPagesCloseButtonBringsBackAFreshPanelOnTheLogInTab)
{
    LoginShowModify* reset = openResetPage();
    ASSERT_NE(reset, nullptr);
    clickButton(reset->getCloseButton());
    advance(0.5f);
    // The singleton was null while the reset page was open, so this is a newly built panel and not
    // the earlier one shown again.
    LoginViewPanel* panel = LoginViewPanel::getInstance();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getCurrentPage(), 0);
    // The layer itself stays open, so its children are searched to make sure that the reset page
    // has really left it.
    for (engine::Node* child : LoginPanel::getInstance()->getChildren())
        EXPECT_EQ(dynamic_cast<LoginShowModify*>(child), nullptr);
}

}  // namespace

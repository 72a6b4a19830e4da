// The full-window sign-in view: its frames in wide and narrow windows, the
// footer, the pages and their slides, keys, its own checks, the countdown of
// 59 to 0 and the reset page's new-password row.
#include "SignInFixture.h"

#include "Classes/UIModule/GeneralModule/CCCursorTextField.h"
#include "Classes/UIModule/GeneralModule/LangLabelTTF.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "Classes/UIModule/Login/LoginView.h"
#include "Classes/WorldScene.h"
#include "netcore/MD5.h"

#include <gtest/gtest.h>

namespace {

using engine::Size;

// Each test opens the view through WorldScene and then drives it by control tags and field ids.
// Presses go straight to the view's own handler, so they work even on a button that takes no
// touches, and whether a button is enabled has to be asked separately with takesEvents().
class LoginViewTest : public SignInTest {
protected:
    LoginView* open()
    {
        // The function returns a value, so the fatal ASSERT macros cannot be used here. A failed
        // cast is reported and nullptr returned, which is why each test asserts on the result
        // before using it.
        auto* view = dynamic_cast<LoginView*>(WorldScene::getInstance()->getLoginView());
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return nullptr;
        EXPECT_TRUE(WorldScene::getInstance()->hasLoginView());
        scene->addChild(view, 9999);
        view->showPanel();
        advance(0.5f);
        // The log-in button takes presses a second after the build.
        advance(1.0f);
        return view;
    }

    // Runs 20 frames of 0.05 s, one full second, so a page slide has ended when this returns.
    // Anything timed by the second has moved on as well, so a test that counts seconds must call
    // onButton itself. A missing control ends only this helper, not the test that called it.
    void press(LoginView* view, int tag)
    {
        engine::Node* control = view->getControl(tag);
        ASSERT_NE(control, nullptr) << tag;
        view->onButton(control);
        // Frame by frame through the slides.
        for (int frame = 0; frame < 20; ++frame)
            advance(0.05f);
    }
    // Takes one byte at a time. Enter and Tab are sent the same way as digits, as "\n" and "\t".
    static void type(CCCursorTextField* field, const char* key) { field->insertText(key, 1); }
    static std::string caption(LoginView* view, int tag)
    {
        auto* label = dynamic_cast<engine::Label*>(view->getControl(tag)->getChildByName("caption"));
        return label != nullptr ? label->getString() : std::string();
    }
    // False also stands for a control that is absent or of another type, so the tests that expect
    // false later expect true for the same tag.
    static bool takesEvents(LoginView* view, int tag)
    {
        auto* control = dynamic_cast<EventBaseNode*>(view->getControl(tag));
        return control != nullptr && control->isTouchListening();
    }
};

// The first three members are the input and the rest the expected result. The window height is 600
// in every case.
struct Layout {
    const char* name;
    float windowWidth;
    float scale;
    float rowWidth, frameWidth, frameHeight, logoScale, offset;
};
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Layout. Failures then print the case's name instead of its bytes.
void PrintTo(const Layout& c, std::ostream* out) { *out << c.name; }

class FrameLayouts : public testing::TestWithParam<Layout> {};

TEST_P(FrameLayouts, NarrowWindowsTakeTheCompactLayoutAndFramesNeverPassTheWindow)
{
    const Layout& c = GetParam();
    // The scale is global state. It is set before the frame is worked out and put back to 1 right
    // after, so the tests that follow don't inherit a scale of 2.
    Quorvan::UIScale = c.scale;
    const LoginView::FrameLayout layout =
        LoginView::frameLayout(Size(480 * c.scale, 540 * c.scale), Size(c.windowWidth, 600));
    Quorvan::UIScale = 1;
    EXPECT_FLOAT_EQ(layout.rowWidth, c.rowWidth);
    EXPECT_FLOAT_EQ(layout.frame.width, c.frameWidth);
    EXPECT_FLOAT_EQ(layout.frame.height, c.frameHeight);
    EXPECT_FLOAT_EQ(layout.logoScale, c.logoScale);
    EXPECT_FLOAT_EQ(layout.offset, c.offset);
}

// The frame keeps 10 free beside it: 490 still holds the full 480, while 470 gives 460 with the
// row unchanged at 400. At 400 the compact layout gives a frame of 390, a row of 380, a height 20
// lower and an offset of 40. At scale 2 a window of 800 gives exactly twice those sizes, but the
// logo scale stays 0.6.
INSTANTIATE_TEST_SUITE_P(Cases, FrameLayouts,
                         testing::Values(Layout{"wide", 800, 1, 400, 480, 540, 0.8f, 0},
                                         Layout{"justWideEnough", 490, 1, 400, 480, 540, 0.8f, 0},
                                         Layout{"frameNarrowed", 470, 1, 400, 460, 540, 0.8f, 0},
                                         Layout{"compact", 400, 1, 380, 390, 520, 0.6f, 40},
                                         Layout{"compactAtScaleTwo", 800, 2, 760, 780, 1040, 0.6f, 80}),
                         [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// At 600 high the footer shows on the log-in (520 needed) and reset (540)
// pages, not on the registration page (640).
TEST_F(LoginViewTest, TheFooterShowsOnlyWhereTheWindowIsTallEnoughForThePage)
{
    LoginView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getCurrentPage(), LoginView::kLoginPage);
    EXPECT_TRUE(view->getFooter()->isVisible());
    press(view, LoginView::kToRegisterTag);
    EXPECT_EQ(view->getCurrentPage(), LoginView::kRegisterPage);
    EXPECT_FALSE(view->getFooter()->isVisible());
    EXPECT_FALSE(view->getFrame(LoginView::kLoginPage)->isVisible());
    press(view, LoginView::kBackTag);
    EXPECT_EQ(view->getCurrentPage(), LoginView::kLoginPage);
    press(view, LoginView::kToResetTag);
    EXPECT_EQ(view->getCurrentPage(), LoginView::kResetPage);
    EXPECT_TRUE(view->getFooter()->isVisible());
}

TEST_F(LoginViewTest, TheChecksRefuseWithToastsAndALogInSendsWithTheOverlay)
{
    LoginView* view = open();
    ASSERT_NE(view, nullptr);
    // Ten digits, one short of a complete phone number. The password is filled in, so only the
    // phone can be refused.
    view->getField(LoginView::kAccountField)->setText("1380013800");
    view->getField(LoginView::kPasswordField)->setText("x");
    press(view, LoginView::kLoginTag);
    EXPECT_EQ(toast(), text("phoneError"));
    // With the phone complete, the check reaches the empty password.
    view->getField(LoginView::kAccountField)->setText(kMember);
    view->getField(LoginView::kPasswordField)->setText("");
    press(view, LoginView::kLoginTag);
    EXPECT_EQ(toast(), text("passwordNilErr"));
    // Gives a wrongly sent request time to arrive before the count of 0 is read.
    settle();
    EXPECT_EQ(requests("account/login"), 0u);
    // Enter in the account field presses the button, unless switched off.
    view->getField(LoginView::kPasswordField)->setText(kPassword);
    view->setEnterLoginEnabled(false);
    type(view->getField(LoginView::kAccountField), "\n");
    settle();
    EXPECT_EQ(requests("account/login"), 0u);
    view->setEnterLoginEnabled(true);
    type(view->getField(LoginView::kAccountField), "\n");
    // Read with no frame in between, so the overlay has to come up within the key press itself.
    EXPECT_TRUE(loading());
    ASSERT_TRUE(framesUntil([&] { return CHandleMsg::getInstance()->isSignedIn(); }));
    // Counted only after the sign-in is through, so a second request sent by the same Enter would
    // show here.
    EXPECT_EQ(requests("account/login"), 1u);
}

TEST_F(LoginViewTest, LeavingForRegistrationEmptiesTheFieldsAndComingBackShowsTheRememberedPair)
{
    // Has to come before open(), which is expected to fill in the remembered account.
    UserData::getInstance()->addRecentAccount(kMember, kPassword);
    LoginView* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getField(LoginView::kAccountField)->getText(), kMember);
    press(view, LoginView::kToRegisterTag);
    EXPECT_EQ(view->getField(LoginView::kAccountField)->getText(), "");
    EXPECT_EQ(view->getField(LoginView::kPasswordField)->getText(), "");
    press(view, LoginView::kBackTag);
    EXPECT_EQ(view->getField(LoginView::kAccountField)->getText(), kMember);
    EXPECT_EQ(view->getField(LoginView::kPasswordField)->getText(), kPassword);
    // Removing the last recent account leaves both fields empty.
    view->fillRecentAccounts(0);
    EXPECT_EQ(view->getField(LoginView::kAccountField)->getText(), "");
    EXPECT_EQ(view->getField(LoginView::kPasswordField)->getText(), "");
}

TEST_F(LoginViewTest, TheCountdownShowsFiftyNineAfterASecondAndFreesTheButtonAfterSixtyOne)
{
    LoginView* view = open();
    ASSERT_NE(view, nullptr);
    press(view, LoginView::kToRegisterTag);
    const std::string plain = text("GetVerification");
    view->getField(LoginView::kRegisterPhoneField)->setText(kMember);
    // Not through press(), which would run a second of frames and use up the first tick before the
    // plain caption is checked.
    view->onButton(view->getControl(LoginView::kRegisterCodeTag));
    EXPECT_EQ(caption(view, LoginView::kRegisterCodeTag), plain);
    EXPECT_FALSE(takesEvents(view, LoginView::kRegisterCodeTag));
    advance(1.0f);
    EXPECT_EQ(caption(view, LoginView::kRegisterCodeTag), plain + "(59)");
    // One countdown serves both pages, so the reset page's button shows the same number though
    // only the registration page's was pressed.
    EXPECT_EQ(caption(view, LoginView::kResetCodeTag), plain + "(59)");
    // 59 more seconds take the caption from 59 to 0, 60 seconds after the press. The button is
    // still blocked at 0 and comes free with the tick after that.
    for (int second = 1; second < 60; ++second)
        advance(1.0f);
    EXPECT_EQ(caption(view, LoginView::kRegisterCodeTag), plain + "(0)");
    EXPECT_FALSE(takesEvents(view, LoginView::kRegisterCodeTag));
    advance(1.0f);
    EXPECT_EQ(caption(view, LoginView::kRegisterCodeTag), plain);
    EXPECT_TRUE(takesEvents(view, LoginView::kRegisterCodeTag));
    EXPECT_EQ(view->getCountdown(), LoginView::kCountdownStart);
    settle();
    // The whole countdown belongs to a single text message, sent to the number in the field.
    EXPECT_EQ(m_peer.script().smsPhones(), std::vector<std::string>{kMember});
}

// The new password and the submit wait for a complete phone and a 6-digit
// code; Tab skips the row meanwhile; the reset needs no confirmation.
TEST_F(LoginViewTest, TheResetPagesNewPasswordWaitsForAPhoneAndACode)
{
    LoginView* view = open();
    ASSERT_NE(view, nullptr);
    press(view, LoginView::kToResetTag);
    CCCursorTextField* phone = view->getField(LoginView::kResetPhoneField);
    CCCursorTextField* code = view->getField(LoginView::kResetCodeField);
    CCCursorTextField* password = view->getField(LoginView::kNewPasswordField);
    EXPECT_FALSE(password->isTouchEnabled());
    EXPECT_FALSE(takesEvents(view, LoginView::kResetTag));
    phone->openIME();
    type(phone, "\t");
    EXPECT_EQ(CCCursorTextField::getFocusedField(), code);
    for (const char* digit : {"1", "3", "8", "0", "0", "1", "3", "8", "0", "0", "0"})
        phone->insertText(digit, 1);
    // The phone is complete by now and the code has five of its six digits, so the row still being
    // off shows that the phone alone is not enough.
    for (const char* digit : {"2", "4", "6", "8", "1"})
        code->insertText(digit, 1);
    EXPECT_FALSE(password->isTouchEnabled());
    code->insertText("0", 1);
    EXPECT_TRUE(password->isTouchEnabled());
    EXPECT_TRUE(takesEvents(view, LoginView::kResetTag));
    // The same key from the same field as before. Tab stops at the new password this time because
    // its row is now enabled.
    phone->openIME();
    type(phone, "\t");
    EXPECT_EQ(CCCursorTextField::getFocusedField(), password);
    password->setText("a");
    type(password, "\n");
    // The phone number is kept as soon as Enter is handled, before the peer has answered.
    EXPECT_EQ(UserData::getInstance()->getPendingText(), kMember);
    ASSERT_TRUE(framesUntil([&] { return requests("usercenter/modify_password_mobile") == 1; }));
    // The peer holds a digest and not the password itself, so the new password is compared by its
    // MD5. This waits separately because the request may be recorded before the account is
    // changed.
    ASSERT_TRUE(framesUntil([&] { return m_peer.script().findAccount(kMember)->passwordDigest == MD5::BuildMd5("a"); }));
}

}  // namespace

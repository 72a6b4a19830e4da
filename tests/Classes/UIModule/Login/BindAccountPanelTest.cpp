// The phone-binding popup: its checks, the code button's countdown, and a
// visitor who binds a phone against the market peer and is signed in as
// that member.
#include "UserCentreFixture.h"

#include "Classes/DataBase/LanguageDataBase.h"
#include "Classes/UIModule/GeneralModule/PanelButton.h"
#include "netcore/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Bind = BindAccountPanel;

// Fixture for the popup. open() works without a sign-in, which is enough for the checks made
// before anything is sent; tests of the binding itself call signInVisitor first, because they
// compare the account before and after.
class BindAccountPanelTest : public UserCentreTest {
protected:
    BindAccountPanel* open()
    {
        world->showBindAccountPanel();
        // A frame of zero length lets the popup be put in place without moving any countdown.
        advance(0);
        // Null when there is no such child or it is of another type, so callers assert on the
        // result before they use it.
        return dynamic_cast<BindAccountPanel*>(world->getChildByTag(WorldScene::kBindAccountTag));
    }

    // Sets the four texts directly, without focus or typing. A test overwrites just the values it
    // cares about and keeps the others valid.
    static void fill(BindAccountPanel* panel, const std::string& phone, const std::string& password,
                     const std::string& code, const std::string& nick)
    {
        panel->getField(Bind::kPhoneField)->setText(phone);
        panel->getField(Bind::kPasswordField)->setText(password);
        panel->getField(Bind::kCodeField)->setText(code);
        panel->getField(Bind::kNickField)->setText(nick);
    }

    static std::string codeText() { return LanguageDataBase::getText("GetVerification"); }

    // A visitor presses Bind and closes the popup before the answer comes.
    void bindThenClose(const std::string& phone, const std::string& password, const std::string& code)
    {
        // An ASSERT inside a helper leaves that helper only. The wrapper makes this function stop
        // as well when the sign-in failed.
        ASSERT_NO_FATAL_FAILURE(signInVisitor());
        BindAccountPanel* panel = open();
        ASSERT_NE(panel, nullptr);
        fill(panel, phone, password, code, "Li");
        press(panel->getBindButton());
        // No frames are run between the press and this call, so the popup goes while the request
        // is still open. The zero-length frame afterwards removes it from the world, which the
        // last line confirms.
        panel->hidePanel();
        advance(0);
        ASSERT_EQ(world->getChildByTag(WorldScene::kBindAccountTag), nullptr);
    }

    // The visitor signed in on its quick account.
    void signInVisitor()
    {
        CHandleMsg::getInstance()->fastRegister();
        ASSERT_TRUE(framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
        // Login type 1 is the visitor. After a successful binding the tests expect 0, the member.
        ASSERT_EQ(UserData::getInstance()->getLoginType(), 1);
    }
};

struct BindCheck {
    const char* name;
    std::string phone;
    std::string nick;
    // The tips of Bind and of the code button.
    const char* bindTip;
    const char* codeTip;
};
// GoogleTest finds this by the argument's type and prints the case's name; without it a failure
// would show the bytes of the struct.
void PrintTo(const BindCheck& c, std::ostream* out) { *out << c.name; }

class BindChecks : public BindAccountPanelTest, public testing::WithParamInterface<BindCheck> {};

TEST_P(BindChecks, BothButtonsRefuseWithATipAndSendNothing)
{
    const BindCheck& c = GetParam();
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    // The password and the code are valid in every case, so the phone alone causes the refusal.
    fill(panel, c.phone, "pw123456", "246810", c.nick);
    press(panel->getBindButton());
    EXPECT_EQ(notices(), std::vector<std::string>{c.bindTip});
    press(panel->getCodeButton());
    // Looks at the last notice, because the tip of the bind button is still in the list.
    EXPECT_EQ(notices().back(), c.codeTip);
    // Leaves time for a request sent by mistake to reach the peer. Without it the two zero counts
    // could pass too early.
    settle();
    EXPECT_EQ(requests("userdata/bind-account"), 0u);
    EXPECT_EQ(requests("usercenter/send_sms"), 0u);
    // The countdown still holds its full value, so a refused press did not start it.
    EXPECT_EQ(panel->getCountdown(), Bind::kCountdownSeconds);
}

// The first case has eleven digits but a wrong first digit, the second a good start but ten
// digits. With no phone the two buttons differ: Bind gives its general tip for an empty field, the
// code button asks for the phone.
INSTANTIATE_TEST_SUITE_P(Cases, BindChecks,
                         testing::Values(BindCheck{"startsWithTwo", "23912345678", "Li", "errPhoneL", "errPhoneL"},
                                         BindCheck{"tenDigits", "1391234567", "Li", "errPhoneL", "errPhoneL"},
                                         BindCheck{"noPhone", "", "Li", "inputErr", "inputPhone"}),
                         [](const testing::TestParamInfo<BindCheck>& info) { return std::string(info.param.name); });

TEST_F(BindAccountPanelTest, AnEmptyFieldOrALongNickNameIsRefusedAndTenCharactersPass)
{
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    fill(panel, "13912345678", "pw123456", "", "Li");
    press(panel->getBindButton());
    EXPECT_EQ(notices().back(), "inputErr");
    // Each of these characters takes three bytes in UTF-8, so ten of them are 30 bytes. The name
    // passes with ten and fails with eleven, which shows that the limit counts characters and not
    // bytes.
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "李";
    fill(panel, "13912345678", "pw123456", "246810", ten + "李");
    press(panel->getBindButton());
    EXPECT_EQ(notices().back(), "errNickNameL");
    fill(panel, "13912345678", "pw123456", "246810", ten);
    press(panel->getBindButton());
    settle();
    // Exactly one request: the two refused presses before it sent nothing.
    EXPECT_EQ(requests("userdata/bind-account"), 1u);
}

TEST_F(BindAccountPanelTest, TheCodeButtonCountsDownSixtySecondsAndComesBackASecondLater)
{
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    panel->getField(Bind::kPhoneField)->setText("13912345678");
    press(panel->getCodeButton());
    // The button is locked by the press itself, while its caption stays plain until the first
    // second has passed. The number 60 is therefore never shown; the first is 59.
    EXPECT_FALSE(panel->getCodeButton()->isTouchListening());
    EXPECT_EQ(panel->getCodeCaption(), codeText());
    advance(1.0f);
    EXPECT_EQ(panel->getCodeCaption(), codeText() + "(59)");
    // One second was spent above, so these 59 steps make it 60 and the caption reads 0. The button
    // is still locked then and comes back with the 61st second.
    for (int second = 2; second <= 60; ++second)
        advance(1.0f);
    EXPECT_EQ(panel->getCodeCaption(), codeText() + "(0)");
    EXPECT_FALSE(panel->getCodeButton()->isTouchListening());
    advance(1.0f);
    EXPECT_EQ(panel->getCodeCaption(), codeText());
    EXPECT_TRUE(panel->getCodeButton()->isTouchListening());
    settle();
    // One message for the one press, sent to the number in the field.
    ASSERT_EQ(m_peer.script().smsPhones(), std::vector<std::string>{"13912345678"});
}

TEST_F(BindAccountPanelTest, TheCodeFieldTakesSixCharactersAndHidingEndsThePopup)
{
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(BindAccountPanel::exists());
    CCCursorTextField* code = panel->getField(Bind::kCodeField);
    code->openIME();
    // Seven characters go in through the typing path, which needs the field opened first, and six
    // remain.
    code->insertText("1234567", 7);
    EXPECT_EQ(code->getString().size(), 6u);
    panel->hidePanel();
    advance(0);
    EXPECT_EQ(world->getChildByTag(WorldScene::kBindAccountTag), nullptr);
    EXPECT_FALSE(BindAccountPanel::exists());
    // Opening again gives a popup with empty fields; the code typed before is not carried over.
    BindAccountPanel* again = open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getField(Bind::kCodeField)->getString(), "");
}

TEST_F(BindAccountPanelTest, AVisitorBindsAPhoneAndIsSignedInAsThatMember)
{
    ASSERT_NO_FATAL_FAILURE(signInVisitor());
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    fill(panel, "13911112222", "bound999", "246810", "Li");
    press(panel->getBindButton());
    EXPECT_FALSE(panel->getBindButton()->isTouchListening()) << "the controls wait for the answer";
    // The popup closes itself on success, so its absence from the world is the sign that the
    // answer was handled.
    ASSERT_TRUE(framesUntil([&] { return world->getChildByTag(WorldScene::kBindAccountTag) == nullptr; }));
    const std::vector<peers::PeerRequest> sent = m_peer.script().requests("userdata/bind-account");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].body.find(MD5::BuildMd5("bound999")), std::string::npos);
    // The search text ends with a quotation mark, so it matches the plain password as the end of a
    // quoted value in the body.
    EXPECT_EQ(sent[0].body.find("bound999\""), std::string::npos) << "the password leaves as its digest";
    engine::UserDefault* store = engine::UserDefault::getInstance();
    std::string visitor, visitorPassword;
    UserData::getInstance()->readSavedFastAccount(visitor, visitorPassword);
    // The saved visitor pair is emptied by the binding, so the next start cannot pick the visitor
    // account again.
    EXPECT_EQ(visitor, "");
    EXPECT_EQ(visitorPassword, "");
    EXPECT_EQ(lastToast(), "bindSuccess");
    // The default is true, so false can only come from a stored value and not from a missing key.
    EXPECT_FALSE(store->getBoolForKey("Visitor_Users", true));
    std::string account, password;
    UserData::getInstance()->readSavedAccount(account, password);
    EXPECT_EQ(account, "13911112222");
    EXPECT_EQ(password, "bound999");
    // The raw entry is read past UserData. readSavedAccount above gives the plain password back,
    // while the stored text does not contain it.
    EXPECT_EQ(store->getStringForKey("password", "").find("bound999"), std::string::npos) << "kept sealed";
    // The first login was the visitor's. The second, at index 1, is the member's and follows the
    // binding without any action by the user.
    ASSERT_TRUE(framesUntil([&] { return requests("account/login") == 2; }));
    EXPECT_NE(m_peer.script().requests("account/login")[1].body.find("13911112222"), std::string::npos);
    ASSERT_TRUE(framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 0);
    EXPECT_EQ(m_peer.script().linkAccount(m_peer.script().accountLink("13911112222")), "13911112222");
}

// Closed while the answer is under way: the answer is applied whole, with
// the pair that was sent.
TEST_F(BindAccountPanelTest, AnAnswerAfterThePopupClosedBindsWhole)
{
    ASSERT_NO_FATAL_FAILURE(bindThenClose("13911113333", "bound777", "246810"));
    // The popup is gone, so the toast is what tells that the answer came.
    ASSERT_TRUE(framesUntil([&] { return lastToast() == "bindSuccess"; }));
    std::string visitor, visitorPassword;
    UserData::getInstance()->readSavedFastAccount(visitor, visitorPassword);
    EXPECT_EQ(visitor, "");
    std::string account, password;
    UserData::getInstance()->readSavedAccount(account, password);
    EXPECT_EQ(account, "13911113333");
    EXPECT_EQ(password, "bound777");
    ASSERT_TRUE(framesUntil([&] { return requests("account/login") == 2; }));
    EXPECT_NE(m_peer.script().requests("account/login")[1].body.find("13911113333"), std::string::npos);
    ASSERT_TRUE(framesUntil([] { return CHandleMsg::getInstance()->isSignedIn(); }));
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 0);
}

// A refusal after the close leaves nothing behind: a later acceptance with
// no request under way stores nothing.
TEST_F(BindAccountPanelTest, ARefusalAfterThePopupClosedForgetsThePair)
{
    // The peer refuses the code 111111, whereas 246810 in the other tests is accepted.
    ASSERT_NO_FATAL_FAILURE(bindThenClose("13911114444", "bound555", "111111"));
    ASSERT_TRUE(framesUntil([&] { return lastToast() == text("loginMsg9"); }));
    // Called by hand, as if an acceptance came with no request open. The pair of the refused
    // request must be gone by now, or it would be saved and a second login would follow.
    world->onBindSuccess();
    std::string account, password;
    UserData::getInstance()->readSavedAccount(account, password);
    EXPECT_NE(account, "13911114444");
    EXPECT_EQ(requests("account/login"), 1u);
}

TEST_F(BindAccountPanelTest, ARefusalOrNoAnswerGivesTheControlsBackWithTheCodesText)
{
    ASSERT_NO_FATAL_FAILURE(signInVisitor());
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    fill(panel, "13911112222", "bound999", "111111", "Li");
    press(panel->getBindButton());
    // The bind button listens again once the refusal is handled. The press had locked it, so this
    // cannot be true too early.
    ASSERT_TRUE(framesUntil([&] { return panel->getBindButton()->isTouchListening(); }));
    EXPECT_EQ(lastToast(), text("loginMsg9"));
    EXPECT_FALSE(m_peer.script().findAccount("13911112222").has_value());

    peers::ScriptedAnswer broken;
    broken.fault = peers::ScriptedAnswer::HttpError;
    // The queued answer replaces the peer's own for the next request. The code is correct this
    // time, so the HTTP error is the sole cause of the failure, and the toast differs from that of
    // a refusal.
    m_peer.script().queueAnswer("userdata/bind-account", broken);
    fill(panel, "13911112222", "bound999", "246810", "Li");
    press(panel->getBindButton());
    ASSERT_TRUE(framesUntil([&] { return panel->getBindButton()->isTouchListening(); }));
    EXPECT_EQ(lastToast(), text("loginMsg0"));
    // The same popup is still open after both failures and the user is still the visitor, so
    // another try is possible.
    EXPECT_EQ(world->getChildByTag(WorldScene::kBindAccountTag), panel);
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 1);
}

}  // namespace

namespace {

TEST_F(BindAccountPanelTest, APlainHttpAddressGetsNoPasswordAndCountsAsNoAnswer)
{
    ConfigDataBase::setUserDataUrl("http://127.0.0.1:" + std::to_string(m_peer.quotePort()) + "/userdata/");
    BindAccountPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    fill(panel, "13911112222", "bound999", "246810", "Li");
    press(panel->getBindButton());
    // Checked right after the press with no frame in between: the address is turned down before
    // sending, and the controls are not left locked waiting for an answer.
    EXPECT_TRUE(panel->getBindButton()->isTouchListening());
    EXPECT_EQ(lastToast(), text("loginMsg0"));
    settle();
    EXPECT_EQ(requests("userdata/bind-account"), 0u);
}

}  // namespace

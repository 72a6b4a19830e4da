// The sign-in controller against the market peer: the chains of checks, what
// a passing request sends and keeps, and the visitor question.
#include "SignInFixture.h"

#include "Classes/UIModule/Login/LoginController.h"
#include "Classes/UIModule/PopuPanel/MessagePanel.h"
#include "netcore/MD5.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Drives the sign-in controller against a scripted peer and judges it by three things: the toast,
// the requests the peer counted, and what the UserData singleton holds afterwards. The table tests
// share one pattern. A row with a refusal key expects that toast and no request, and a row with a
// null key expects exactly one request. The other tests seed UserData first, call the controller,
// then run frames until the reply has left its mark. SetUp adds an owner node to the scene, which
// the visitor question needs as a parent for its dialog.
class LoginControllerTest : public SignInTest {
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        m_owner = engine::Node::create();
        scene->addChild(m_owner, 9999);
    }

    LoginController* controller() { return LoginController::getInstance(); }
    engine::Node* m_owner = nullptr;
};

struct SignInCheck {
    const char* name;
    const char* phone;
    const char* password;
    // The toast's key; null: the request goes.
    const char* refusal;
};
// GoogleTest finds this by argument-dependent lookup and prints the row's name on a failure
// instead of the struct's raw bytes.
void PrintTo(const SignInCheck& c, std::ostream* out) { *out << c.name; }

class LogInChecks : public LoginControllerTest, public testing::WithParamInterface<SignInCheck> {};

TEST_P(LogInChecks, RefuseWithOneToastAndSendNothingOrSignIn)
{
    const SignInCheck& c = GetParam();
    // A known account set beforehand shows that a refusal leaves the current one alone: it must
    // still read "before" at the end.
    UserData::getInstance()->setAccount("before");
    controller()->login(c.phone, c.password);
    // The requests are counted only after settling, so that one sent in spite of a refusal has the
    // chance to reach the peer.
    settle();
    if (c.refusal != nullptr) {
        EXPECT_EQ(toast(), text(c.refusal));
        EXPECT_EQ(requests("account/login"), 0u);
        EXPECT_EQ(UserData::getInstance()->getAccount(), "before");
        EXPECT_FALSE(loading());
        return;
    }
    // From here on the row has passed the checks: the typed pair is kept in the controller, the
    // login type is the member's 0 and no sign-in id is held.
    EXPECT_EQ(toast(), "");
    EXPECT_EQ(requests("account/login"), 1u);
    EXPECT_EQ(controller()->getAccount(), c.phone);
    EXPECT_EQ(controller()->getPassword(), c.password);
    EXPECT_EQ(UserData::getInstance()->getLoginType(), 0);
    EXPECT_TRUE(UserData::getInstance()->getLoginSid().empty());
}

// The rows fix the order of the checks as well as their limits. 147 and 120 both start
// eleven-digit numbers, yet only 147 passes, so the prefix counts and not just the length. With
// both fields empty the toast is phoneError, so the phone is looked at before the password. The
// one-letter password passes, so logging in sets no minimum length above one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogInChecks,
    testing::Values(SignInCheck{"member", "13800138000", "demo1234", nullptr},
                    SignInCheck{"prefix147", "14712345678", "x", nullptr},
                    SignInCheck{"prefix120", "12012345678", "x", "phoneError"},
                    SignInCheck{"tenDigits", "1380013800", "x", "phoneError"},
                    SignInCheck{"twelveDigits", "138001380001", "x", "phoneError"},
                    SignInCheck{"startsWith2", "23800138000", "x", "phoneError"},
                    SignInCheck{"emptyPhoneNotInputErr", "", "", "phoneError"},
                    SignInCheck{"noPassword", "13800138000", "", "passwordNilErr"}),
    [](const testing::TestParamInfo<SignInCheck>& info) { return std::string(info.param.name); });

TEST_F(LoginControllerTest, ASignInShowsTheOverlayAndTheGatewayAcceptsTheMember)
{
    controller()->login(kMember, kPassword);
    // No frame has run since the call, so the overlay comes from login() itself and not from a
    // reply.
    EXPECT_TRUE(loading());
    ASSERT_TRUE(framesUntil([&] { return CHandleMsg::getInstance()->isSignedIn(); }));
    // The pair is kept sealed, not as typed.
    const std::string stored = engine::UserDefault::getInstance()->getStringForKey("password", "");
    // An empty entry would also pass the search on the next line, so the entry must first be shown
    // to exist.
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(kPassword), std::string::npos);
    std::string account, password;
    // Reading through UserData opens the sealed entry again, which proves that the pair survives
    // the round trip.
    UserData::getInstance()->readSavedAccount(account, password);
    EXPECT_EQ(account, kMember);
    EXPECT_EQ(password, kPassword);
}

// One row of the registration table; a null refusal means that the request goes out.
struct Registration {
    const char* name;
    const char* phone;
    const char* password;
    const char* nickname;
    const char* code;
    const char* refusal;
};
void PrintTo(const Registration& c, std::ostream* out) { *out << c.name; }

class RegistrationChecks : public LoginControllerTest, public testing::WithParamInterface<Registration> {};

TEST_P(RegistrationChecks, RefuseOrRegister)
{
    const Registration& c = GetParam();
    // An id is planted so that the passing row can show that registering does not clear it.
    UserData::getInstance()->setLoginSid("sid");
    controller()->registerAccount(c.phone, c.password, c.nickname, c.code);
    settle();
    if (c.refusal != nullptr) {
        EXPECT_EQ(toast(), text(c.refusal));
        // A refusal must come from the local checks alone, before anything is sent.
        EXPECT_EQ(requests("account/register"), 0u);
        return;
    }
    EXPECT_EQ(requests("account/register"), 1u);
    // The sign-in id stays; no credentials meanwhile.
    EXPECT_EQ(UserData::getInstance()->getLoginSid(), "sid");
    EXPECT_TRUE(UserData::getInstance()->getPassword().empty());
}

// The nickname limit lies between ten and eleven Chinese characters, which are 30 and 33 bytes in
// UTF-8. The code 246810 passes, while a letter among six characters or a seventh digit gives
// loginMsg4. The last row leaves every other field empty and still gets phoneError, so the phone
// is checked before the empty fields are.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegistrationChecks,
    testing::Values(
        Registration{"tenChineseCharacters", "13900139000", "pw1234", "一二三四五六七八九十", "246810", nullptr},
        Registration{"elevenChineseCharacters", "13900139000", "pw1234", "一二三四五六七八九十百", "246810",
                     "errNickNameL"},
        Registration{"codeWithALetter", "13900139000", "pw1234", "nick", "12a456", "loginMsg4"},
        Registration{"sevenDigitCode", "13900139000", "pw1234", "nick", "1234567", "loginMsg4"},
        Registration{"noPassword", "13900139000", "", "nick", "246810", "inputErr"},
        Registration{"noNickname", "13900139000", "pw1234", "", "246810", "inputErr"},
        Registration{"badPhoneFirst", "1390013900", "", "", "", "phoneError"}),
    [](const testing::TestParamInfo<Registration>& info) { return std::string(info.param.name); });

// The password and its confirmation are std::string because some rows build them with
// std::string(33, 'a'); a const char* into such a temporary would dangle by the time the test
// runs.
struct Reset {
    const char* name;
    std::string password;
    std::string confirmation;
    const char* code;
    const char* refusal;
};
void PrintTo(const Reset& c, std::ostream* out) { *out << c.name; }

class ResetChecks : public LoginControllerTest, public testing::WithParamInterface<Reset> {};

TEST_P(ResetChecks, RefuseOrSendTheDigest)
{
    const Reset& c = GetParam();
    controller()->resetPasswordBySms(kMember, c.password, c.confirmation, c.code);
    settle();
    if (c.refusal != nullptr) {
        EXPECT_EQ(toast(), text(c.refusal));
        EXPECT_EQ(requests("usercenter/modify_password_mobile"), 0u);
        // The pending text is filled for a request under way, so a refusal must leave it empty.
        EXPECT_TRUE(UserData::getInstance()->getPendingText().empty());
        return;
    }
    // This has to be an ASSERT, since the next line takes element 0 of the list.
    ASSERT_EQ(requests("usercenter/modify_password_mobile"), 1u);
    const std::string body = m_peer.script().requests("usercenter/modify_password_mobile")[0].body;
    EXPECT_NE(body.find(MD5::BuildMd5(c.password)), std::string::npos);
    // The quotes limit the search to a whole string value. The bare digits 123456 might turn up by
    // chance inside some other value.
    EXPECT_EQ(body.find("\"" + c.password + "\""), std::string::npos);
}

// The length limits are inclusive: 5 bytes fail, 6 and 32 pass, 33 fail. "12345" against "54321"
// breaks two rules and gets errPassword, so the comparison comes before the length. Two empty
// passwords are equal and too short but get inputErr, so the check for empty fields comes before
// the length too.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResetChecks,
    testing::Values(Reset{"fiveBytes", "12345", "12345", "246810", "modifyError"},
                    Reset{"thirtyThreeBytes", std::string(33, 'a'), std::string(33, 'a'), "246810", "modifyError"},
                    Reset{"sixBytes", "123456", "123456", "246810", nullptr},
                    Reset{"thirtyTwoBytes", std::string(32, 'a'), std::string(32, 'a'), "246810", nullptr},
                    Reset{"otherConfirmationBeforeLength", "12345", "54321", "246810", "errPassword"},
                    Reset{"noCode", "123456", "123456", "", "inputErr"},
                    Reset{"noPasswordNoConfirmation", "", "", "246810", "inputErr"}),
    [](const testing::TestParamInfo<Reset>& info) { return std::string(info.param.name); });

// The reply drops the phone's recent entry with its stale password; the
// member signs in with the new one.
TEST_F(LoginControllerTest, AResetWithTheScriptsCodeDropsTheRecentEntryAndTheNewPasswordSignsIn)
{
    UserData::getInstance()->addRecentAccount(kMember, kPassword);
    // A second entry shows that only the phone that was reset is dropped, not the whole list.
    UserData::getInstance()->addRecentAccount("13900139000", "other1");
    controller()->resetPasswordBySms(kMember, "fresh-pw", "fresh-pw", m_peer.script().verificationCode());
    // The phone is held as the pending text until the reply comes, and is emptied with it.
    EXPECT_EQ(UserData::getInstance()->getPendingText(), kMember);
    // Bound by reference so that the wait below sees the live list; a copy would stay at two
    // entries and the wait would fail.
    const auto& recent = UserData::getInstance()->getRecentAccounts();
    ASSERT_TRUE(framesUntil([&] { return recent.size() == 1; }));
    EXPECT_TRUE(UserData::getInstance()->getPendingText().empty());
    EXPECT_EQ(recent[0].first, "13900139000");
    EXPECT_EQ(m_peer.script().findAccount(kMember)->passwordDigest, MD5::BuildMd5("fresh-pw"));
    controller()->login(kMember, "fresh-pw");
    EXPECT_TRUE(framesUntil([&] { return CHandleMsg::getInstance()->isSignedIn(); }));
}

TEST_F(LoginControllerTest, AResetWithAnotherCodeChangesNothing)
{
    UserData::getInstance()->addRecentAccount(kMember, kPassword);
    // The code is well formed and passes the local checks, so the request goes out and it is the
    // peer that turns it down.
    controller()->resetPasswordBySms(kMember, "fresh-pw", "fresh-pw", "111111");
    settle();
    ASSERT_EQ(requests("usercenter/modify_password_mobile"), 1u);
    EXPECT_EQ(UserData::getInstance()->getRecentAccounts().size(), 1u);
    EXPECT_EQ(m_peer.script().findAccount(kMember)->passwordDigest, MD5::BuildMd5(kPassword));
}

TEST_F(LoginControllerTest, ACodeIsAskedForOnlyForAValidPhone)
{
    // All three fields are filled so that the refused call can be told from the accepted one,
    // which empties them.
    UserData* user = UserData::getInstance();
    user->setAccount("a");
    user->setPassword("p");
    user->setLoginSid("s");
    EXPECT_FALSE(controller()->requestSmsCode("1380013800"));
    EXPECT_EQ(toast(), text("phoneError"));
    EXPECT_EQ(user->getAccount(), "a");
    EXPECT_TRUE(controller()->requestSmsCode(kMember));
    settle();
    // The list holds one phone, so the refused ten-digit number never reached the peer.
    EXPECT_EQ(m_peer.script().smsPhones(), std::vector<std::string>{kMember});
    EXPECT_TRUE(user->getAccount().empty());
    EXPECT_TRUE(user->getPassword().empty());
    EXPECT_TRUE(user->getLoginSid().empty());
}

TEST_F(LoginControllerTest, TheVisitorQuestionMakesAVisitorAtOnceAndOnlyYesSignsIn)
{
    // The left answer must go first. The requests add up over the test, so after a right answer
    // the count expected to be 0 would already be 1.
    for (int tag : {MessagePanel::kLeftTag, MessagePanel::kRightTag}) {
        SCOPED_TRACE(tag);
        // Set back for each round; otherwise the 1 expected below could be left over from the
        // round before.
        UserData::getInstance()->setLoginType(0);
        controller()->askVisitorSignIn(m_owner);
        // Read before any answer is given: asking the question is enough to change the type, and
        // answering no does not change it back.
        EXPECT_EQ(UserData::getInstance()->getLoginType(), 1);
        MessagePanel* dialog = nullptr;
        for (engine::Node* child : m_owner->getChildren())
            dialog = dynamic_cast<MessagePanel*>(child) != nullptr ? static_cast<MessagePanel*>(child) : dialog;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPosition(), engine::Vec2(400, 300));
        press(dialog, tag);
        settle();
        EXPECT_EQ(UserData::getInstance()->getLoginType(), 1);
        EXPECT_EQ(requests("account/fast-register"), tag == MessagePanel::kRightTag ? 1u : 0u);
        EXPECT_EQ(loading(), tag == MessagePanel::kRightTag);
        advance(0.1f);
    }
}

TEST_F(LoginControllerTest, ForgettingTheSavedAccountClearsTheStoredPairAndTheRememberedOne)
{
    UserData::getInstance()->saveAccount(kMember, kPassword, true);
    controller()->loadSavedAccount();
    // The pair is shown to be loaded first, since the empty values expected after forgetting would
    // otherwise prove nothing.
    EXPECT_EQ(controller()->getAccount(), kMember);
    EXPECT_EQ(controller()->getPassword(), kPassword);
    controller()->forgetSavedAccount();
    EXPECT_EQ(controller()->getAccount(), "");
    EXPECT_EQ(controller()->getPassword(), "");
    std::string account, password;
    UserData::getInstance()->readSavedAccount(account, password);
    EXPECT_TRUE(account.empty());
    EXPECT_TRUE(password.empty());
}

}  // namespace

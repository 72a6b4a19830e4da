/*
 * Runs the client's sign-in and registration against a scripted peer and checks what the peer
 * received, what the user is shown and which account pairs stay stored. A test scripts the peer,
 * starts a request on m_handler and runs frames until an outcome appears in the handler or in one
 * of the fakes. A new visitor takes two requests, a quick registration and then a sign-in with the
 * pair it returned. Stored pairs are read back from the UserData singleton. Tests that sign in
 * repeatedly mostly call reSetLoginData() in between, so that an earlier result is not taken for
 * the new one.
 */
#include "GatewayFixture.h"

#include "netcore/MD5.h"

#include <functional>

namespace {

using peers::ScriptedAnswer;

class SignInTest : public GatewayTest {
protected:
    // Counts what reached the peer, so a test can show that a request was not sent or was sent
    // again.
    size_t signIns() { return m_peer.script().requests("account/login").size(); }
    size_t registrations() { return m_peer.script().requests("account/fast-register").size(); }

    // Returns account and password as copies. An empty account name is what the tests take to mean
    // that no visitor is stored.
    static std::pair<std::string, std::string> storedVisitor()
    {
        std::pair<std::string, std::string> pair;
        UserData::getInstance()->readSavedFastAccount(pair.first, pair.second);
        return pair;
    }
    // The member's pair is kept apart from the visitor's, so one can be forgotten while the other
    // stays.
    static std::pair<std::string, std::string> storedMember()
    {
        std::pair<std::string, std::string> pair;
        UserData::getInstance()->readSavedAccount(pair.first, pair.second);
        return pair;
    }
};

TEST_F(SignInTest, EmptyCredentialsSendNothing)
{
    m_handler->startLogin(kAccount, "");
    m_handler->startLogin("", kPassword);
    // A complete sign-in follows the two empty ones, so a request they had sent would show up in
    // the count of one.
    signIn();
    EXPECT_EQ(signIns(), 1u);
    const std::string body = request("account/login").body;
    // The first nine bytes are a zero byte, the length 6 in two bytes with the low byte first, and
    // the six letters of the account. The next two bytes hold 32, the length of the digest that
    // fills bytes 11 to 42.
    EXPECT_EQ(body.substr(0, 9), std::string("\0\x06\0trader\x20\0", 11).substr(0, 9));
    EXPECT_EQ(body.substr(9, 2), std::string("\x20\0", 2));
    EXPECT_EQ(body.substr(11, 32), MD5::BuildMd5(kPassword));
}

TEST_F(SignInTest, AMemberSignInIsRemembered)
{
    signIn();
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getLoginType(), 0);
    EXPECT_EQ(user->getUserId(), m_peer.script().findAccount(kAccount)->userId);
    EXPECT_EQ(user->getProfileText1(), "member trader");
    // A result of 0 from rfind() with start position 0 means that the token begins with "uc-".
    EXPECT_EQ(user->getToken().rfind("uc-", 0), 0u);
    EXPECT_EQ(storedMember(), std::make_pair(std::string(kAccount), std::string(kPassword)));
    ASSERT_FALSE(user->getRecentAccounts().empty());
    EXPECT_EQ(user->getRecentAccounts()[0].first, kAccount);
    // The handler must have taken over the gateway address from the sign-in, as the port is
    // compared with the peer's quote port.
    EXPECT_EQ(m_handler->getGatewayHost(), "127.0.0.1");
    EXPECT_EQ(m_handler->getGatewayPort(), m_peer.quotePort());
}

// A visitor registers once, signs in with the pair it got, and later signs in
// with the stored pair; visitors do not trade.
TEST_F(SignInTest, AVisitorRegistersOnceAndDoesNotTrade)
{
    // A trade gateway is offered on purpose: the empty list of trade connections below then shows
    // that a visitor is kept from trading, not that there was no address to connect to.
    m_peer.script().setTradeGateway("127.0.0.1", 18302);
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    EXPECT_EQ(registrations(), 1u);
    EXPECT_EQ(signIns(), 1u);
    const std::string body = request("account/login").body;
    EXPECT_EQ(body.substr(body.size() - 2), std::string("\x01\x01", 2));
    UserData* user = UserData::getInstance();
    EXPECT_EQ(user->getLoginType(), 1);
    // Kept for the end of the test, where the stored pair must still be the same after the second
    // sign-in.
    const auto visitor = storedVisitor();
    ASSERT_TRUE(m_peer.script().findAccount(visitor.first));
    EXPECT_TRUE(m_peer.script().findAccount(visitor.first)->visitor);
    // A visitor's settings are skipped and nothing is downloaded, yet the scene must still be told
    // to reload them and that they are ready.
    EXPECT_EQ(m_fakes.settings.calls, std::vector<std::string>{"skip"});
    EXPECT_EQ(m_fakes.userData.downloads, 0);
    EXPECT_TRUE(m_fakes.scene.called("reloadSettings"));
    EXPECT_TRUE(m_fakes.scene.called("setUserSettingsReady 1"));
    EXPECT_TRUE(m_fakes.trade.connects.empty());

    // Drops the signed-in state. Without this the next wait could end at once on the first
    // sign-in.
    m_handler->reSetLoginData();
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    // The registrations stay at one while the sign-ins rise to two, so the second attempt went
    // straight to the stored pair.
    EXPECT_EQ(registrations(), 1u);
    EXPECT_EQ(signIns(), 2u);
    EXPECT_EQ(storedVisitor(), visitor);
}

// A stored visitor account that the service no longer accepts is replaced
// by a new registration at most four times in a row.
TEST_F(SignInTest, AnInvalidVisitorIsRegisteredAgainAtMostFourTimes)
{
    UserData::getInstance()->saveFastAccount("vgone", "pw");
    // The peer does not keep the visitors it registers, so each newly issued pair is refused just
    // like the stored one.
    m_peer.script().setKeepVisitors(false);
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.toasts.empty(); }));
    // The stored pair is refused first, then four rounds of registration and sign-in follow: four
    // registrations and 1 + 4 = 5 sign-ins.
    EXPECT_EQ(registrations(), 4u);
    EXPECT_EQ(signIns(), 5u);
    // One toast for the whole series: the refusals before the last attempt are not shown to the
    // user.
    ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "T2");
    EXPECT_FALSE(m_handler->isSignedIn());
    EXPECT_EQ(storedVisitor().first, "");

    // The count starts again: a new attempt registers again four times.
    m_peer.script().setKeepVisitors(true);
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    // Four from before plus one: the peer keeps visitors again, so the first new pair is accepted.
    EXPECT_EQ(registrations(), 5u);
}

// Replies the peer is scripted to give, and what the user sees of them.
TEST_F(SignInTest, SignInResultsAndFaults)
{
    // An empty toast or confirm means that none may appear. clearsMember tells whether the stored
    // member pair must be gone afterwards.
    struct Case {
        const char* name;
        ScriptedAnswer answer;
        bool signedIn;
        std::string toast;
        float seconds;
        std::string confirm;
        bool clearsMember;
    };
    // The result is an unsigned 16-bit number on the peer's side, so the negative case is written
    // as 65535, which is -1 when read as signed.
    auto answer = [](uint16_t result, const std::string& message = "",
                     ScriptedAnswer::Fault fault = ScriptedAnswer::None) {
        ScriptedAnswer scripted;
        scripted.result = result;
        scripted.account = "trader";
        scripted.message = message;
        scripted.fault = fault;
        return scripted;
    };
    ScriptedAnswer noGateway = answer(1, "{\"message\": \"No gateway\", \"status\": 3}");
    noGateway.withoutGateway = true;
    ScriptedAnswer noGatewayNoText = answer(1);
    noGatewayNoText.withoutGateway = true;
    // Two forms of toast are expected: a message from the reply is shown as it is for 2 seconds,
    // otherwise "T" and a number for 3.5 seconds. Result 6 without a text gives "T6", and a server
    // error or an empty reply gives "T500". Results 6001, 502 and 65535 show no text at all.
    const Case cases[] = {
        {"16 is accepted", answer(16), true, "", 0, "", false},
        {"191", answer(191), false, "", 0, "notBetaUser", false},
        {"6001 forgets the account", answer(6001), false, "", 0, "", true},
        {"502 forgets the account", answer(502), false, "", 0, "", true},
        {"refusal with a JSON text", answer(5, "{\"message\": \"Locked\", \"status\": 5}"), false, "Locked", 2.0f,
         "", false},
        {"refusal without text", answer(6), false, "T6", 3.5f, "", false},
        {"negative result", answer(65535), false, "", 0, "", false},
        {"no gateway address", noGateway, false, "No gateway", 2.0f, "", false},
        {"no gateway address, no text", noGatewayNoText, false, "T3", 3.5f, "", false},
        {"server error", answer(0, "", ScriptedAnswer::HttpError), false, "T500", 3.5f, "", false},
        {"empty reply", answer(0, "", ScriptedAnswer::EmptyBody), false, "T500", 3.5f, "", false},
        // Three bytes or less are not unscrambled: the two bytes are the result.
        {"short reply", answer(4, "", ScriptedAnswer::ShortBody), false, "T4", 3.5f, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_handler->reSetLoginData();
        // The wait below ends on the first toast, confirm or panel call it finds, so those of the
        // previous case have to go first.
        m_fakes.notices.toasts.clear();
        m_fakes.notices.confirms.clear();
        m_fakes.scene.calls.clear();
        // Stored anew for each case, since 6001 and 502 remove the pair and the next case has to
        // start with one.
        UserData::getInstance()->saveAccount(kAccount, kPassword, false);
        m_peer.script().queueAnswer("account/login", c.answer);
        // Taken before the sign-in starts. The wait then also requires a new request at the peer,
        // so a case cannot end before its scripted answer was asked for.
        const size_t before = signIns();
        m_handler->startLogin(kAccount, kPassword);
        ASSERT_TRUE(runFramesUntil([&] {
            // The panel call is part of the condition because some refusals show neither a toast
            // nor a confirm, and the wait would otherwise find nothing to end on.
            return signIns() > before && (m_handler->isSignedIn() || !m_fakes.notices.toasts.empty() ||
                                          !m_fakes.notices.confirms.empty() ||
                                          m_fakes.scene.called("showLoginPanel"));
        }));
        EXPECT_EQ(m_handler->isSignedIn(), c.signedIn);
        if (c.toast.empty()) {
            EXPECT_TRUE(m_fakes.notices.toasts.empty());
        } else {
            ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
            EXPECT_EQ(m_fakes.notices.toasts[0].text, c.toast);
            EXPECT_EQ(m_fakes.notices.toasts[0].seconds, c.seconds);
        }
        EXPECT_EQ(m_fakes.notices.confirms, c.confirm.empty() ? std::vector<std::string>()
                                                              : std::vector<std::string>{c.confirm});
        EXPECT_EQ(storedMember().first, c.clearsMember ? "" : kAccount);
        // Whatever the reason, a refused sign-in must bring the login panel back and must not
        // leave the handler connected.
        if (!c.signedIn) {
            EXPECT_TRUE(m_fakes.scene.called("showLoginPanel"));
            EXPECT_NE(m_handler->getConnState(), CHandleMsg::kConnected);
        }
    }
}

TEST_F(SignInTest, AWrongPasswordShowsItsText)
{
    m_handler->startLogin(kAccount, "not-it");
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.toasts.empty(); }));
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "T4");
    // The refusal ends the sign-in before a link to the quote gateway is opened.
    EXPECT_EQ(quoteLinks(), 0u);
}

// A visitor pair is stored and the forced-out flag set before a member signs in. The visitor pair
// must then be gone and the member's pair stored.
TEST_F(SignInTest, ASignInAfterBeingForcedOutForgetsTheOtherStoredPair)
{
    UserData* user = UserData::getInstance();
    user->saveFastAccount("vold", "pw");
    user->setForcedOut(true);
    signIn();
    EXPECT_EQ(storedVisitor().first, "");
    EXPECT_EQ(storedMember().first, kAccount);
}

TEST_F(SignInTest, QrCodeSignIn)
{
    m_peer.script().approveQrCode("sid-7", kAccount);
    m_handler->loginByQrCode("sid-7");
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    const std::string body = request("account/scan-code-login").body;
    // text16() puts two length bytes before the five characters, hence seven bytes.
    EXPECT_EQ(body.substr(0, 7), text16("sid-7"));
    EXPECT_EQ(body.back(), '\0');

    // A code used once is not accepted again.
    m_handler->loginByQrCode("sid-7");
    // This wait relies on the first sign-in having shown no toast; one left over would end it at
    // once.
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.toasts.empty(); }));
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "The code has not been scanned");
    // There is no reSetLoginData() here, so starting the second sign-in must itself have ended the
    // first one's signed-in state.
    EXPECT_FALSE(m_handler->isSignedIn());
}

TEST_F(SignInTest, RegistrationResults)
{
    const std::string code = m_peer.script().verificationCode();
    m_handler->requestRegister("13800001234", "new-pw", "Nick", code);
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.reporter.registered.empty(); }));
    // The reported number keeps its first three and last four digits: 13800001234 becomes
    // 138****1234.
    EXPECT_EQ(m_fakes.reporter.registered, std::vector<std::string>{"138****1234"});
    ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "registrationSuccess");
    EXPECT_EQ(m_fakes.notices.toasts[0].seconds, 10.0f);
    EXPECT_EQ(m_fakes.notices.toasts[0].color.b, 255);
    // Signing in with the new pair shows that the peer registered the account with the password
    // that was typed.
    m_handler->startLogin("13800001234", "new-pw");
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));

    struct Case {
        const char* phone;
        std::string code;
        bool open;
        std::string toast;
        std::string confirm;
    };
    // The second case needs the number registered above, so the table has to run after that
    // registration. The third sends a valid code and an unused number, which leaves closed
    // registration as the reason for its refusal.
    const Case cases[] = {
        {"13900000000", "0", true, "Wrong verification code", ""},
        {"13800001234", code, true, "The phone number is already registered", ""},
        {"13900000000", code, false, "", "notOpenRegister"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phone + c.code);
        m_fakes.notices.toasts.clear();
        m_fakes.notices.confirms.clear();
        m_peer.script().setRegistrationOpen(c.open);
        m_handler->requestRegister(c.phone, "pw", "Nick", c.code);
        // A refusal shows up either as a toast or as a confirm, so the wait accepts both.
        ASSERT_TRUE(runFramesUntil(
            [&] { return !m_fakes.notices.toasts.empty() || !m_fakes.notices.confirms.empty(); }));
        if (!c.toast.empty()) {
            ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
            EXPECT_EQ(m_fakes.notices.toasts[0].text, c.toast);
            EXPECT_EQ(m_fakes.notices.toasts[0].seconds, 2.0f);
        }
        EXPECT_EQ(m_fakes.notices.confirms, c.confirm.empty() ? std::vector<std::string>()
                                                              : std::vector<std::string>{c.confirm});
    }
    // The count is still one, from the successful registration: refused ones are not reported.
    EXPECT_EQ(m_fakes.reporter.registered.size(), 1u);
}

TEST_F(SignInTest, QuickRegistrationRefusals)
{
    m_peer.script().setRegistrationOpen(false);
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.confirms.empty(); }));
    EXPECT_EQ(m_fakes.notices.confirms, std::vector<std::string>{"notOpenRegister"});

    ScriptedAnswer empty;
    empty.result = 1;
    // Registration is still closed here, but the queued answer is given in its place: result 1
    // without an account set, which the user sees as "fastErr".
    m_peer.script().queueAnswer("account/fast-register", empty);
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.toasts.empty(); }));
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "fastErr");
    EXPECT_FALSE(m_fakes.notices.toasts[0].framed);
    // Neither attempt brought back a pair, so no sign-in may follow.
    EXPECT_EQ(signIns(), 0u);
}

// Passwords, their digests and the session's tokens never reach the log.
// An address that is not HTTPS (an override of "loginServerUrl") gets no
// password, registration or QR session: each fails as an unreachable server
// does, with a line that says why.
TEST_F(SignInTest, NothingGoesToAnAddressThatIsNotHttps)
{
    const std::string secure = m_peer.loginUrl();
    ASSERT_EQ(secure.rfind("https://", 0), 0u) << secure;
    ConfigDataBase::setLoginUrl("http://" + secure.substr(8));
    LogCapture log;
    // Three ways of sending, each named by its request path, so the same table serves for starting
    // them and later for counting what the peer received.
    const std::pair<const char*, std::function<void()>> sends[] = {
        {"account/login", [&] { m_handler->startLogin(kAccount, kPassword); }},
        {"account/fast-register", [&] { m_handler->fastRegister(); }},
        {"account/scan-code-login", [&] { m_handler->loginByQrCode("sid-7"); }},
    };
    for (const auto& [path, send] : sends) {
        SCOPED_TRACE(path);
        m_handler->reSetLoginData();
        m_fakes.scene.calls.clear();
        send();
        EXPECT_FALSE(m_handler->isSignedIn());
    }
    // The member's sign-in fails as it does without a server.
    m_handler->startLogin(kAccount, kPassword);
    // No frames are run before this check, so the panel must be shown during the calls themselves,
    // not after some later reply.
    EXPECT_TRUE(m_fakes.scene.called("showLoginPanel"));
    // The address has to be restored before signIn(), which needs the peer. That sign-in is the
    // single login request expected below; the two other paths must show none.
    ConfigDataBase::setLoginUrl(secure);
    signIn();
    for (const auto& [path, send] : sends)
        EXPECT_EQ(m_peer.script().requests(path).size(), std::string(path) == "account/login" ? 1u : 0u) << path;
    // Each refusal says why: four, the last sign-in's among them.
    const std::string text = log.text();
    const std::string refusal = "sign-in: http://" + secure.substr(8);
    size_t refusals = 0;
    // Each search starts one past the last hit, so the loop moves on and ends when no further
    // match is found.
    for (size_t at = text.find(refusal); at != std::string::npos; at = text.find(refusal, at + 1))
        ++refusals;
    // Three refusals come from the table and one from the extra member sign-in after it.
    EXPECT_EQ(refusals, 4u) << text;
}

TEST_F(SignInTest, NoSecretInAnyLogLine)
{
    // Capturing starts before the first sign-in so that the log lines of all the sign-ins below
    // are searched.
    LogCapture log;
    // With a trade gateway set, the member's sign-in also yields a trade token, one more secret to
    // look for.
    m_peer.script().setTradeGateway("127.0.0.1", 18302);
    signIn();
    // The tokens are copied now, since the sign-ins further down can replace them.
    const std::string userCenterToken = UserData::getInstance()->getToken();
    ASSERT_EQ(m_fakes.trade.connects.size(), 1u);
    const std::string tradeToken = m_fakes.trade.connects[0].token;
    const std::string gatewayLogin = request("quote/21100").body;
    // The token is taken as the 32 characters after the first two bytes of the 21100 request.
    const std::string sessionToken = gatewayLogin.substr(2, 32);
    m_handler->reSetLoginData();
    m_handler->fastRegister();
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    const std::string visitorPassword = storedVisitor().second;

    // A member's registration with the text message's code, then a sign-in
    // by QR code.
    const std::string smsCode = m_peer.script().verificationCode();
    const std::string registrationPassword = "registration-pw";
    m_handler->requestRegister("13800005678", registrationPassword, "Nick", smsCode);
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.reporter.registered.empty(); }));
    const std::string qrSession = "qr-session-5e1f";
    m_peer.script().approveQrCode(qrSession, kAccount);
    m_handler->reSetLoginData();
    m_handler->loginByQrCode(qrSession);
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    // Confirms that the QR session really went to the peer; otherwise its absence from the log
    // would prove nothing.
    ASSERT_EQ(m_peer.script().requests("account/scan-code-login").size(), 1u);

    const std::string text = log.text();
    // An empty log would pass all the searches below, so a line that a sign-in is known to write
    // must be there first.
    ASSERT_NE(text.find("login gateway ok"), std::string::npos);
    for (const std::string& secret :
         {std::string(kPassword), MD5::BuildMd5(kPassword), userCenterToken, tradeToken, sessionToken, visitorPassword,
          MD5::BuildMd5(visitorPassword), registrationPassword, MD5::BuildMd5(registrationPassword), qrSession}) {
        // Eight characters are needed for the prefix search below; a shorter piece could match
        // ordinary log text by chance.
        ASSERT_GE(secret.size(), 8u);
        EXPECT_EQ(text.find(secret), std::string::npos) << secret;
        // Looking for the first eight characters also finds a secret that was logged in shortened
        // form.
        EXPECT_EQ(text.find(secret.substr(0, 8)), std::string::npos) << secret;
    }
    // The code is short: it is looked for whole.
    EXPECT_EQ(text.find(smsCode), std::string::npos) << smsCode;
}

}  // namespace

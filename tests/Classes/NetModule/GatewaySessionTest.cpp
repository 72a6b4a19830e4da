/*
 * Runs the quote dispatcher against the scripted market peer and checks what a login, a renewal of
 * the trade session and queued gateway messages lead to. Tests that need a live link sign in and
 * run frames until a condition holds; tests of message handling put packets in the queue with
 * inject() and run a scheduler step. Results are read from the peer's request log, from the calls
 * the fakes recorded and from the handler's own state. Scripted answers have to be queued before
 * the request that uses them. Records that an earlier step filled are cleared or counted first, so
 * that old entries cannot satisfy a later check.
 */
#include "GatewayFixture.h"

#include "Classes/DataBase/ClientInfo.h"

#include <algorithm>

namespace {

TEST_F(GatewayTest, TheGatewayLoginCarriesTheSessionOfTheSignIn)
{
    // Eight different bytes: a version sent in the wrong byte order, or cut to 32 bits, would not
    // compare equal below.
    SettingData::getInstance()->setVersion(0x0102030405060708);
    signIn();
    // The raw body as the peer received it, so the reads below check the layout on the wire, field
    // by field and in order.
    const std::string body = request("quote/21100").body;
    MsgPacket login;
    login.loadBytes(body.data(), uint32_t(body.size()));
    std::string token;
    // This and the next string start with values other than the expected ones (9 and "x"), so a
    // read that leaves them untouched fails the test.
    uint8_t zero = 9;
    std::string empty = "x";
    std::string device;
    uint32_t build = 0;
    // Read only to get past its four bytes to the version; its value is not checked.
    uint32_t number = 0;
    uint64_t version = 0;
    login.readString(token).readUInt8(zero).readString(empty).readString(device);
    login.readUInt32(build).readUInt32(number).readUInt64(version);
    EXPECT_FALSE(login.readFailed());
    // The read position at the end of the body shows that nothing follows the version.
    EXPECT_EQ(login.getReadPos(), int32_t(body.size()));
    // The peer looks the token up among its sessions, so this holds only for a token that belongs
    // to the account.
    EXPECT_EQ(m_peer.script().sessionAccount(token), std::optional<std::string>(kAccount));
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(device, getDeviceName());
    EXPECT_EQ(build, 1117u);
    EXPECT_EQ(version, 0x0102030405060708u);
}

// Results 1 and 15 both accept the login and run the connect sequence.
TEST_F(GatewayTest, AnAcceptedLoginRunsTheConnectSequence)
{
    // Both results go through one handler, so the second pass starts after a finished login. The
    // records are cleared for that reason: left alone, the second pass would find two downloads
    // and two session reports where one is expected.
    for (uint16_t result : {1, 15}) {
        SCOPED_TRACE(result);
        m_fakes.scene.calls.clear();
        m_fakes.settings.calls.clear();
        m_fakes.reporter.sessionReports.clear();
        m_fakes.userData.downloads = 0;
        m_peer.script().queueResult(CMD_GATEWAY_LOGIN, result);
        SettingItem<bool>& sound = SettingData::getInstance()->sound;
        sound.set(true);
        // Starts as true, so the check below also fails if the scene's callback never runs. The
        // callback samples the sound setting in the middle of the sequence; afterwards the setting
        // must be on again.
        bool soundDuringSequence = true;
        m_fakes.scene.onConnectedFinished = [&] { soundDuringSequence = sound.get(); };
        // signIn() waits for isSignedIn(), which the previous pass left true. The login data is
        // reset first so that the wait stands for the login of this pass.
        m_handler->reSetLoginData();
        signIn();
        EXPECT_FALSE(soundDuringSequence);
        EXPECT_TRUE(sound.get());
        const std::vector<std::string> sequence = {"setGatewayLoggedIn 1", "isConnectedFinisded",
                                                   "SetKlineSocketConnectEvent 1", "closeLoginPanel"};
        // Other scene calls may come before the sequence, but its four calls must follow one
        // another with nothing in between.
        auto first = std::find(m_fakes.scene.calls.begin(), m_fakes.scene.calls.end(), sequence[0]);
        ASSERT_NE(first, m_fakes.scene.calls.end());
        EXPECT_EQ(std::vector<std::string>(first, first + 4), sequence);
        // A member downloads the settings, with the time-out armed.
        EXPECT_EQ(m_fakes.userData.downloads, 1);
        // Comparing the whole list also rules out a second arming or another recorded call on the
        // settings.
        EXPECT_EQ(m_fakes.settings.calls, std::vector<std::string>{"arm"});
        ASSERT_EQ(m_fakes.reporter.sessionReports.size(), 1u);
        EXPECT_EQ(m_fakes.reporter.sessionReports[0], m_peer.script().findAccount(kAccount)->userId);
        EXPECT_NE(m_fakes.reporter.client, nullptr);
    }
}

// The trade gateway of the sign-in reply is connected once the quote
// gateway accepted the login; a refused login leaves it alone.
TEST_F(GatewayTest, TheTradeGatewayFollowsAnAcceptedLogin)
{
    m_peer.script().setTradeGateway("127.0.0.1", 18302);
    // Applies to the first gateway login only; the retry further down finds no queued result and
    // is accepted.
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, 3);
    m_handler->startLogin(kAccount, kPassword);
    // The toast shows that the refusal has been handled. Without this wait the empty list of
    // connects would prove nothing, as the login might still be on its way.
    ASSERT_TRUE(runFramesUntil([&] { return !m_fakes.notices.toasts.empty(); }));
    EXPECT_TRUE(m_fakes.trade.connects.empty());
    // Lets the handler's own retry come due: startLogin() is not called a second time.
    advance(31);
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    ASSERT_EQ(m_fakes.trade.connects.size(), 1u);
    EXPECT_EQ(m_fakes.trade.connects[0].host, "127.0.0.1");
    EXPECT_EQ(m_fakes.trade.connects[0].port, 18302);
    EXPECT_EQ(m_fakes.trade.connects[0].token.size(), 32u);
}

// A refused trade login signs in again for the trade gateway alone: the quote
// link stays, the trade gateway gets the new token, and the waits grow.
TEST_F(GatewayTest, RenewingTheTradeSessionKeepsTheQuoteLink)
{
    m_peer.script().setTradeGateway("127.0.0.1", 18302);
    signIn();
    ASSERT_EQ(m_fakes.trade.connects.size(), 1u);
    // Counted from here, because signing in may already have closed the trade link; the renewals
    // must add no close.
    const int closes = m_fakes.trade.closes;
    // The expected waits of two renewals in a row. The first is checked at 4 s (no sign-in yet)
    // and again after 1.5 s more, at 5.5 s; the second at 9 s and 10.5 s.
    for (float wait : {5.0f, 10.0f}) {
        SCOPED_TRACE(wait);
        const size_t signIns = m_peer.script().requests("account/login").size();
        const size_t connects = m_fakes.trade.connects.size();
        m_handler->renewTradeSession();
        advance(wait - 1);
        runFramesUntil([] { return true; });
        EXPECT_EQ(m_peer.script().requests("account/login").size(), signIns);
        advance(1.5f);
        ASSERT_TRUE(runFramesUntil([&] { return m_fakes.trade.connects.size() == connects + 1; }));
        // connects was taken before the renewal, so connects - 1 is the connection that the new
        // one replaces.
        EXPECT_NE(m_fakes.trade.connects.back().token, m_fakes.trade.connects[connects - 1].token);
        EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
        EXPECT_TRUE(m_handler->isSignedIn());
    }
    EXPECT_EQ(quoteLinks(), 1u);
    EXPECT_EQ(m_fakes.trade.closes, closes);
    // Still the single gateway login of signIn(): the renewals asked account/login again but never
    // logged in to the quote gateway anew.
    EXPECT_EQ(m_peer.script().requests("quote/21100").size(), 1u);
}

// A renewal of the trade session that fails leaves the running session as
// it is: no reply, a success that names no gateway, and the refusals that
// end a sign-in. The failure is reported; the quote link stays logged in on
// its gateway, and the user's token and stored account stay.
TEST_F(GatewayTest, AFailedRenewalKeepsTheRunningSessionAndItsAccount)
{
    m_peer.script().setTradeGateway("127.0.0.1", 18302);
    signIn();
    UserData* user = UserData::getInstance();
    // What the running session looks like before any renewal fails; every case below compares
    // against these values.
    const std::string host = m_handler->getGatewayHost();
    const uint16_t port = m_handler->getGatewayPort();
    const std::string token = user->getToken();
    ASSERT_FALSE(token.empty());
    std::string account;
    std::string password;
    user->readSavedAccount(account, password);
    ASSERT_EQ(account, kAccount);
    ASSERT_EQ(m_fakes.trade.connects.size(), 1u);

    // reported is the code that the log line names. It differs from result in two rows: an HTTP
    // error is reported as 500, and a success without a gateway (result 1) as 3. The refusals
    // report their own code.
    struct Case {
        const char* name;
        peers::ScriptedAnswer::Fault fault;
        uint16_t result;
        bool withoutGateway;
        int reported;
    };
    const Case cases[] = {
        {"no reply", peers::ScriptedAnswer::HttpError, 1, false, 500},
        {"no gateway", peers::ScriptedAnswer::None, 1, true, 3},
        {"visitor refused", peers::ScriptedAnswer::None, 2, false, 2},
        {"account refused", peers::ScriptedAnswer::None, 7, false, 7},
        {"blocked", peers::ScriptedAnswer::None, 502, false, 502},
        {"closed", peers::ScriptedAnswer::None, 6001, false, 6001},
        {"not a beta user", peers::ScriptedAnswer::None, 191, false, 191},
    };
    // The log grows over all cases and is not cleared between them, so each row needs a reported
    // code of its own; otherwise the line of an earlier case would end the wait too soon.
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        peers::ScriptedAnswer answer;
        answer.fault = c.fault;
        answer.result = c.result;
        answer.withoutGateway = c.withoutGateway;
        answer.account = kAccount;
        m_peer.script().queueAnswer("account/login", answer);
        // The closing comma ends the number, so a code is not matched by a longer one that starts
        // with the same digits.
        const std::string line = "trade session renewal failed :" + std::to_string(c.reported) + ",";
        m_handler->renewTradeSession();
        // The wait grows from one renewal to the next, so the longest delay is passed each time,
        // whichever wait is due.
        advance(CHandleMsg::kMaxRetryDelay);
        ASSERT_TRUE(runFramesUntil([&] { return log.text().find(line) != std::string::npos; }));
        EXPECT_EQ(m_handler->getGatewayHost(), host);
        EXPECT_EQ(m_handler->getGatewayPort(), port);
        EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
        EXPECT_TRUE(m_handler->isSignedIn());
        EXPECT_EQ(user->getToken(), token);
        EXPECT_EQ(user->getAccount(), kAccount);
        user->readSavedAccount(account, password);
        EXPECT_EQ(account, kAccount);
        EXPECT_EQ(password, kPassword);
        // The scene's calls are not cleared between the cases, so this covers everything since the
        // sign-in.
        EXPECT_FALSE(m_fakes.scene.called("showLoginView"));
    }
    // Only the connection of the first sign-in: none of the failed renewals reached the trade
    // gateway.
    EXPECT_EQ(m_fakes.trade.connects.size(), 1u);
    EXPECT_EQ(quoteLinks(), 1u);
    EXPECT_EQ(m_peer.script().requests("quote/21100").size(), 1u);
}

// Separates two reasons for silence. Codes 24 and 400 have loaded texts and still must not show;
// 22, 410 and 501 have none. The shown codes include the edges next to them: 23, 401, 409, 500 and
// 507.
TEST_F(GatewayTest, OnlyResultCodesWithTextsAreShown)
{
    struct Case {
        int code;
        // Null when no toast may appear.
        const char* shown;
    };
    const Case cases[] = {{23, "T23"},   {401, "T401"}, {409, "T409"}, {500, "T500"}, {507, "T507"},
                          {-1, "T-1"},   {0, "T0"},     {24, nullptr}, {400, nullptr}, {410, nullptr},
                          {501, nullptr}, {22, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        m_fakes.notices.toasts.clear();
        m_handler->showTipsMsg(c.code);
        if (c.shown == nullptr) {
            EXPECT_TRUE(m_fakes.notices.toasts.empty());
            continue;
        }
        ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
        const Toast& toast = m_fakes.notices.toasts[0];
        EXPECT_EQ(toast.text, c.shown);
        EXPECT_TRUE(toast.framed);
        EXPECT_EQ(toast.seconds, 3.5f);
        EXPECT_EQ(toast.color.r, 255);
        EXPECT_EQ(toast.color.g, 255);
        EXPECT_EQ(toast.color.b, 0);
    }
}

// A JSON reply is shown for 2 s if its status is not 0 and its message is not empty; a status of
// -1 counts as well. Otherwise the text of the code shows for 3.5 s: status 0 with message "x" and
// code 4 gives "T4". Code -3 has no loaded text, so with an empty reply no toast appears.
TEST_F(GatewayTest, AFailedSignInPrefersTheServersJsonMessage)
{
    struct Case {
        int code;
        std::string text;
        std::string shown;
        float seconds;
    };
    const Case cases[] = {
        {-3, "", "", 0},
        {4, "{\"status\": 1, \"message\": \"x\"}", "x", 2.0f},
        {4, "{\"status\": 0, \"message\": \"x\"}", "T4", 3.5f},
        {4, "{\"status\": 2, \"message\": \"\"}", "T4", 3.5f},
        {4, "not json", "T4", 3.5f},
        {-3, "{\"status\": -1, \"message\": \"y\"}", "y", 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        m_fakes.notices.toasts.clear();
        m_fakes.scene.calls.clear();
        m_handler->onLoginFailed(c.code, c.text);
        // Checked before the toast, as the login panel has to come back even when there is nothing
        // to tell.
        EXPECT_TRUE(m_fakes.scene.called("showLoginPanel"));
        if (c.shown.empty()) {
            EXPECT_TRUE(m_fakes.notices.toasts.empty());
            continue;
        }
        ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
        EXPECT_EQ(m_fakes.notices.toasts[0].text, c.shown);
        EXPECT_EQ(m_fakes.notices.toasts[0].seconds, c.seconds);
    }
    // Signed in, a failure keeps the user where they are.
    signIn();
    // The failures above have recorded showLoginPanel, which would be found again here.
    m_fakes.scene.calls.clear();
    m_handler->onLoginFailed(4, "");
    EXPECT_FALSE(m_fakes.scene.called("showLoginPanel"));
}

// Server event kind 5 carries two lists for the tick panels; an entry that
// would reach past the end ends its list, whatever the count says.
TEST_F(GatewayTest, ServerEventsOfKindFiveReachTheChartWindows)
{
    // Builds an event the way the dispatcher reads it: kind, code, a 32-bit value, then the two
    // lists as raw bytes, so that a case can pass lists that are cut short.
    auto event = [](uint8_t kind, const std::string& lists) {
        MsgPacket message;
        message.resetCmd16(CMD_SERVER_EVENT);
        message.writeUInt8(kind);
        message.writeString("XAUUSD.GOODS");
        message.writeUInt32(77);
        message.writeBytes(lists.data(), uint32_t(lists.size()));
        return message;
    };
    // Four bytes, lowest first: count(2) is 02 00 00 00. The braces make a string of four
    // characters that keeps its zero bytes.
    auto count = [](uint32_t n) { return std::string{char(n), char(n >> 8), char(n >> 16), char(n >> 24)}; };
    // A length byte, the text, then the number with its low byte first: entry("bid", 500) is 03,
    // "bid", F4, 01.
    auto entry = [](const std::string& text, uint16_t number) {
        return char(text.size()) + text + std::string{char(number & 0xFF), char(number >> 8)};
    };
    inject(event(5, count(0) + count(0)));
    inject(event(5, count(2) + entry("ask", 3) + entry("bid", 500) + count(1) + entry("vol", 9)));
    // The second list's last entry lacks its number's last byte.
    inject(event(5, count(1) + entry("a", 1) + count(0xFFFFFFFF) + entry("b", 2) + entry("cut", 4).substr(0, 5)));
    // A well-formed list under another kind; it must add nothing, which is why three records are
    // expected from four messages.
    inject(event(3, count(1) + entry("x", 1)));
    engine::Director::getInstance()->getScheduler()->update(0);
    const auto& data = m_fakes.scene.chartData;
    ASSERT_EQ(data.size(), 3u);
    EXPECT_TRUE(data[0].first.texts.empty());
    EXPECT_TRUE(data[0].second.texts.empty());
    EXPECT_EQ(data[0].value, 77u);
    EXPECT_EQ(data[0].code, "XAUUSD.GOODS");
    EXPECT_EQ(data[1].first.texts, (std::vector<std::string>{"ask", "bid"}));
    EXPECT_EQ(data[1].first.numbers, (std::vector<uint16_t>{3, 500}));
    EXPECT_EQ(data[1].second.texts, std::vector<std::string>{"vol"});
    EXPECT_EQ(data[1].second.numbers, std::vector<uint16_t>{9});
    EXPECT_EQ(data[2].first.texts, std::vector<std::string>{"a"});
    // The count claims 0xFFFFFFFF entries. "b" is complete and stays; "cut" has 5 of its 6 bytes
    // and is dropped together with the rest of the count.
    EXPECT_EQ(data[2].second.texts, std::vector<std::string>{"b"});
    EXPECT_EQ(data[2].second.numbers, std::vector<uint16_t>{2});
}

// With the main scene there, a disconnect order is the scene's to handle;
// without it, code 1 shows its notice and both gateways close.
TEST_F(GatewayTest, ADisconnectOrderGoesToTheSceneOrClosesBothGateways)
{
    // A live link is needed here, or the kConnected check after the first order could not show
    // that the scene's case leaves the link open.
    signIn();
    MsgPacket order;
    order.resetCmd16(CMD_DISCONNECT);
    order.writeUInt16(2);
    inject(order);
    engine::Director::getInstance()->getScheduler()->update(0);
    EXPECT_TRUE(m_fakes.scene.called("showDisconnectDialog 2"));
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    // Taken after the first order, so the last check counts only what the second order closes.
    const int closes = m_fakes.trade.closes;

    NetNeighbours::setScene(nullptr);
    MsgPacket final;
    final.resetCmd16(CMD_DISCONNECT);
    final.writeUInt16(1);
    inject(final);
    engine::Director::getInstance()->getScheduler()->update(0);
    EXPECT_EQ(m_fakes.notices.panels, std::vector<std::string>{"callDisconnect 380x220"});
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kClosed);
    EXPECT_EQ(m_fakes.trade.closes, closes + 1);
}

TEST_F(GatewayTest, TipsSettingsNoticesAndNoopsReachTheirPlaces)
{
    // Has to exist before the messages are handled, as the last check searches what was logged
    // meanwhile.
    LogCapture log;
    MsgPacket tips;
    tips.resetCmd16(CMD_SERVER_TIPS);
    tips.writeString("Market closes early");
    MsgPacket save;
    save.resetCmd16(CMD_SAVE_SETTING_NOTICE);
    MsgPacket noop;
    noop.resetCmd16(CMD_GATEWAY_NOOP);
    for (const MsgPacket* message : {&tips, &save, &noop})
        inject(*message);
    engine::Director::getInstance()->getScheduler()->update(0);
    // Two calls for three messages, in the order they were queued: the no-op reaches the handler
    // but leaves no trace in the scene.
    EXPECT_EQ(m_fakes.scene.calls,
              (std::vector<std::string>{"showServerMessage Market closes early", "saveSettingsNow"}));
    EXPECT_EQ(log.text().find("failed handle function"), std::string::npos);
}

TEST_F(GatewayTest, TheTakeOverAnswerGoesToTheGateway)
{
    signIn();
    m_handler->sendLandingPacket(true);
    EXPECT_EQ(request("quote/21105").body, std::string(1, '\x01'));
    m_handler->sendLandingPacket(false);
    // The first answer is still in the peer's record, so the second is asked for by number. The
    // body is one zero byte, which the literal "\0" would not give: as a C string it is empty.
    EXPECT_EQ(request("quote/21105", 2).body, std::string(1, '\0'));
}

}  // namespace

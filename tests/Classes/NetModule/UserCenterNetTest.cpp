// The user-centre client against the market peer: what each request sends,
// and what each reply shows.
#include "Classes/Common/CCmdPacket.h"
#include "Classes/DataBase/ConfigDataBase.h"
#include "Classes/DataBase/UserData.h"
#include "Classes/NetModule/NetClient.h"
#include "Classes/NetModule/UserCenterNet.h"
#include "GatewayFixture.h"
#include "MainThread.h"
#include "NetFakes.h"
#include "engine/network/HttpRequest.h"
#include "peers/market/MarketPeer.h"
#include "peers/market/UserCenterService.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kYellow(255, 255, 0);

// Replaces the configuration with the peer's user-centre and market
// addresses.
bool pointAt(const std::string& userCenter, const std::string& market)
{
    CCmdPacket config;
    config.initEmpty();
    // The number of key and value pairs that follow; it has to change with any pair added below.
    config.writeUInt16(2);
    config.writeString16(UserCenterNet::kUserCenterKey);
    config.writeString16(userCenter);
    config.writeString16(UserCenterNet::kMarketKey);
    config.writeString16(market);
    // Writing left the position at the end, and the packet is now to be read from its start.
    config.seek(0);
    return ConfigDataBase::loadConfig(config);
}

// Gives each case its own market peer, a configuration that points at it, new network clients and
// a known token. Toasts and notices land in the fakes, where a case reads them instead of a
// screen.
class UserCenterNetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_peer.isRunning());
        ASSERT_TRUE(pointAt(m_peer.webAddress("/usercenter"), m_peer.webAddress("")));
        // The fixture's members are built before SetUp runs, so the variable naming the peer's
        // certificate file is already set when the clients start.
        NetClient::init(3);
        // UserData is a singleton that outlives the case, so what the requests read from it is set
        // afresh here and the token is cleared again in TearDown.
        UserData::getInstance()->setToken("tok-123");
        UserData::getInstance()->setPendingText("");
    }
    void TearDown() override
    {
        UserData::getInstance()->setToken("");
        // The pool's clients trust this case's peer and answer on this
        // Director's frames: both go.
        NetClient::release();
        engine::Director::destroyInstance();
    }

    // Runs frames until n toasts or notices were shown.
    bool shown(size_t n)
    {
        // Both kinds count together and more than n also satisfies the wait, so a case that needs
        // an exact number checks it afterwards.
        return runFramesUntil(
            [&] { return m_fakes.notices.toasts.size() + m_fakes.notices.keyNotices.size() >= n; });
    }

    // Runs frames until the peer has recorded a request to this service and returns the first one.
    // If none comes in time the result is an empty request, so front() is not called on an empty
    // list and a comparison of the body fails instead.
    peers::PeerRequest request(const std::string& service)
    {
        if (!runFramesUntil([&] { return !m_peer.script().requests(service).empty(); }))
            return peers::PeerRequest();
        return m_peer.script().requests(service).front();
    }

    peers::MarketPeer m_peer;
    // Must stay below m_peer: members are built in order of declaration, and this one takes its
    // path from the peer.
    ScopedEnv m_trustPeer{NetClient::kCaFileVariable, m_peer.caFile().c_str()};
    NetFakes m_fakes;
};

// Checks the header list on a request made by hand, where the order can be seen, and the body on a
// real password change. The passwords "a" and "b" must appear only as digests.
TEST_F(UserCenterNetTest, APasswordChangeSendsDigestsWithTheHeadersInOrder)
{
    UserCenterNet* net = UserCenterNet::getInstance();
    // sendPostRequest hands back the request object, so its complete header list can be compared
    // in order before the peer is involved.
    engine::network::HttpRequest* sent =
        net->sendPostRequest("{}", {UserCenterNet::getTokenHeader()}, m_peer.webAddress("/usercenter/modify_password"),
                             "probe", &UserCenterNet::onModiPWDOldPWDCallback, "");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getHeaders(), (std::vector<std::string>{"Content-Type: application/json; charset=utf-8",
                                                            "x-version: 1.0.0", "x-app-id: Rb7TqWm3Lk9PzXsd",
                                                            "x-token: tok-123"}));
    // The probe arrives first; the change comes second.
    ASSERT_TRUE(runFramesUntil([&] { return !m_peer.script().requests("usercenter/modify_password").empty(); }));
    // Sent only after the probe was recorded. With both under way at once they could arrive in
    // either order, and index 1 below might be the probe.
    ASSERT_TRUE(net->modifyPassword("a", "b"));
    ASSERT_TRUE(runFramesUntil([&] { return m_peer.script().requests("usercenter/modify_password").size() >= 2; }));
    EXPECT_EQ(m_peer.script().requests("usercenter/modify_password")[1].body,
              "{\"old_password\": \"0c9669ec677a29edba9daea8a68227df\", "
              "\"password\": \"926bb8e6c62c823e63afbd414e9229a7\"}");
    const auto headers = m_peer.userCenter().headers("usercenter/modify_password");
    ASSERT_EQ(headers.size(), 2u);
    // Only the presence of the line is checked at the peer; the order was already compared on the
    // request object.
    EXPECT_NE(std::find(headers[1].begin(), headers[1].end(), "x-token: tok-123"), headers[1].end());
}

// With the token cleared, the token line must still be sent, with nothing after its name. The
// version here is 1.0, where the password change sends 1.0.0.
TEST_F(UserCenterNetTest, TheHotSymbolsGoWithAnEmptyTokenLineAndVersionOneDotZero)
{
    UserData::getInstance()->setToken("");
    ASSERT_TRUE(UserCenterNet::getInstance()->requestHotSymbols());
    // Called for its waiting alone: once it returns, the peer has recorded the request and its
    // headers can be looked up. If nothing arrived, the size check below fails.
    request("market/gethots");
    const auto headers = m_peer.userCenter().headers("market/gethots");
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_NE(std::find(headers[0].begin(), headers[0].end(), "x-version: 1.0"), headers[0].end());
    // The line goes also without a token.
    engine::network::HttpRequest* sent = UserCenterNet::getInstance()->sendCommonGetRequest(
        m_peer.webAddress("/market/gethots"), "", &UserCenterNet::onHotSymbolsCallback, "1.0");
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->getHeaders(), (std::vector<std::string>{"Content-Type: application/json; charset=utf-8",
                                                            "x-version: 1.0", "x-app-id: Rb7TqWm3Lk9PzXsd",
                                                            "x-token: "}));
}

// The three requests go out without waiting for one another. Each is looked up by its own service,
// so the order of arrival does not matter.
TEST_F(UserCenterNetTest, TheOtherRequestsSendTheirMembersAndOnlyTheProfileChangeATokenLine)
{
    UserCenterNet* net = UserCenterNet::getInstance();
    net->sendSms("13800000000");
    net->modifyPasswordByMobile("13800000000", "246810", "a");
    net->modifyUserInfo("nick", "");
    EXPECT_EQ(request("usercenter/send_sms").body, "{\"mobile\": \"13800000000\"}");
    EXPECT_EQ(request("usercenter/modify_password_mobile").body,
              "{\"code\": \"246810\", \"mobile\": \"13800000000\", \"password\": \"0c9669ec677a29edba9daea8a68227df\"}");
    // The members stand in alphabetical order, not in that of the arguments: the nick-name is
    // passed first, but "avatar" leads.
    EXPECT_EQ(request("usercenter/modify_userinfo").body, "{\"avatar\": \"\", \"nick\": \"nick\"}");
    // Reads the first recorded header list of a service, so it may run only after request() has
    // waited for that service, as the three checks above do.
    const auto tokenLine = [&](const std::string& service) {
        const auto lines = m_peer.userCenter().headers(service).at(0);
        return std::find(lines.begin(), lines.end(), "x-token: tok-123") != lines.end();
    };
    EXPECT_FALSE(tokenLine("usercenter/send_sms"));
    EXPECT_FALSE(tokenLine("usercenter/modify_password_mobile"));
    EXPECT_TRUE(tokenLine("usercenter/modify_userinfo"));
}

// The peer keeps the nick-name for the member of the session the token
// proves: the ranking shows it from then on.
TEST_F(UserCenterNetTest, TheNickNameIsKeptForTheMemberOfTheSession)
{
    // The account has to exist before the session is opened, and the wait at the end follows the
    // pointer findAccount returns on every pass.
    m_peer.script().addMember("13800000000", "pw");
    std::string tradeToken;
    const std::string session = m_peer.script().openSession("13800000000", tradeToken);
    // Replaces the fixed token from SetUp with one made from this session, by which the peer can
    // tell whose nick-name is changed.
    UserData::getInstance()->setToken(peers::MarketScript::userCenterToken(session));
    UserCenterNet::getInstance()->modifyUserInfo("Silver Fox", "");
    // The peer records the request before it answers it.
    EXPECT_TRUE(runFramesUntil([&] { return m_peer.script().findAccount("13800000000")->nickname == "Silver Fox"; }));
}

// An address that is not HTTPS gets neither digests nor tokens: the request
// fails at once.
TEST_F(UserCenterNetTest, NothingGoesToAnAddressThatIsNotHttps)
{
    ASSERT_TRUE(pointAt("http://127.0.0.1:1/usercenter", "http://127.0.0.1:1"));
    UserCenterNet::getInstance()->modifyPasswordByMobile("13800000000", "246810", "a");
    // No frame runs between the call and this check, so the toast must be shown from inside the
    // call itself.
    ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "resetPasswordFailed");
    EXPECT_TRUE(m_peer.script().requests("usercenter/modify_password_mobile").empty());
}

// One scripted reply and what has to be shown for it. The colour is compared for toasts only; in a
// row that expects a notice or nothing it has no effect.
struct ReplyCase {
    const char* name;
    const char* service;
    peers::ScriptedAnswer answer;
    // A toast (true) or a notice; empty text: nothing shown.
    bool toast;
    std::string text;
    engine::Color3B colour;
    float seconds;
};
// Found by googletest through the argument's namespace, so a failing row is reported by its name
// rather than as raw bytes.
void PrintTo(const ReplyCase& c, std::ostream* out) { *out << c.name; }

peers::ScriptedAnswer status(uint16_t code)
{
    peers::ScriptedAnswer answer;
    answer.result = code;
    return answer;
}
// Sets the reply's text and leaves the result code at its default, for rows that are about the
// JSON itself.
peers::ScriptedAnswer body(const std::string& text)
{
    peers::ScriptedAnswer answer;
    answer.message = text;
    return answer;
}
peers::ScriptedAnswer serverError()
{
    peers::ScriptedAnswer answer;
    // The HTTP exchange itself fails, so this row gets the general failure toast and not the
    // message of a status code.
    answer.fault = peers::ScriptedAnswer::HttpError;
    return answer;
}

class UserCenterReplies : public UserCenterNetTest, public ::testing::WithParamInterface<ReplyCase> {};

TEST_P(UserCenterReplies, ShowWhatTheStatusSays)
{
    const ReplyCase& c = GetParam();
    // Queued before the request is sent, so that the scripted answer is in place when the peer has
    // to reply.
    m_peer.script().queueAnswer(c.service, c.answer);
    UserCenterNet* net = UserCenterNet::getInstance();
    // A std::string compares by content; == between two C strings would compare addresses.
    const std::string service = c.service;
    // A service without a branch of its own ends in modifyUserInfo. A new row for another service
    // needs a branch here, or request() below waits for something that was not sent.
    if (service == "usercenter/send_sms")
        net->sendSms("13800000000");
    else if (service == "usercenter/modify_password_mobile")
        net->modifyPasswordByMobile("13800000000", "246810", "a");
    else if (service == "usercenter/modify_password")
        net->modifyPassword("a", "b");
    else
        net->modifyUserInfo("nick", "");
    request(service);
    if (c.text.empty()) {
        // Nothing to wait for: a few frames more for a reply that would show one.
        for (int frame = 0; frame < 200; ++frame)
            engine::Director::getInstance()->getScheduler()->update(0);
        EXPECT_TRUE(m_fakes.notices.toasts.empty());
        EXPECT_TRUE(m_fakes.notices.keyNotices.empty());
        return;
    }
    ASSERT_TRUE(shown(1));
    if (c.toast) {
        ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
        EXPECT_EQ(m_fakes.notices.toasts[0].text, c.text);
        EXPECT_EQ(m_fakes.notices.toasts[0].color, c.colour);
        EXPECT_FLOAT_EQ(m_fakes.notices.toasts[0].seconds, c.seconds);
    } else {
        ASSERT_EQ(m_fakes.notices.keyNotices.size(), 1u);
        // The fake keeps text and seconds as one string. The first three characters of the number
        // are used, so 5 becomes "5.0" and 10, from "10.000000", becomes "10." with the point.
        EXPECT_EQ(m_fakes.notices.keyNotices[0], c.text + " " + std::to_string(c.seconds).substr(0, 3));
    }
}

// The same status can read differently by service: 403 shows a toast for the SMS and nothing for
// the nick-name. A status given as the text "200" completes the reset just as the code 200 does.
// The row names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, UserCenterReplies,
    ::testing::Values(
        ReplyCase{"resetRefused404", "usercenter/modify_password_mobile", status(404), true, "loginMsg404", kYellow, 10},
        ReplyCase{"resetUnreachable", "usercenter/modify_password_mobile", serverError(), true, "resetPasswordFailed",
                  kWhite, 3.5f},
        // {} confirms nothing.
        ReplyCase{"resetEmptyObject", "usercenter/modify_password_mobile", body("{}"), true, "resetPasswordFailed",
                  kWhite, 3.5f},
        ReplyCase{"resetDone", "usercenter/modify_password_mobile", status(200), true, "resetComplete", kWhite, 10},
        ReplyCase{"resetDoneStatusText", "usercenter/modify_password_mobile", body("{\"status\": \"200\"}"), true,
                  "resetComplete", kWhite, 10},
        ReplyCase{"smsRefused", "usercenter/send_sms", status(403), true, "phoneSendingFreq", kWhite, 10},
        ReplyCase{"smsSent", "usercenter/send_sms", status(200), true, "", kWhite, 0},
        ReplyCase{"changeNeedsLogin", "usercenter/modify_password", status(401), false, "reLogin", kYellow, 10},
        ReplyCase{"changeTimedOut", "usercenter/modify_password", status(408), false, "loginMsg408", kYellow, 10},
        ReplyCase{"changeFailed", "usercenter/modify_password", status(500), false, "resetPasswordFailed", kWhite, 5},
        ReplyCase{"nickRefused403", "usercenter/modify_userinfo", status(403), false, "", kWhite, 0},
        ReplyCase{"nickBusy507", "usercenter/modify_userinfo", status(507), false, "loginMsg507", kYellow, 10}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

}  // namespace

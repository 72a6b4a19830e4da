#include "GatewayFixture.h"

namespace {

constexpr uint16_t kProbe = 4242;

MsgPacket probe(uint32_t index)
{
    MsgPacket message;
    message.resetCmd16(kProbe);
    message.writeUInt32(index);
    return message;
}

TEST_F(GatewayTest, HandlesAtMostFiftyMessagesAFrameInArrivalOrder)
{
    std::vector<uint32_t> handled;
    m_handler->registerHandler(kProbe, [&](MsgPacket& message) {
        uint32_t index = 0;
        message.readUInt32(index);
        handled.push_back(index);
    });
    for (uint32_t i = 0; i < 120; ++i)
        inject(probe(i));
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    std::vector<size_t> perFrame;
    for (int frame = 0; frame < 4; ++frame) {
        size_t before = handled.size();
        scheduler->update(0);
        perFrame.push_back(handled.size() - before);
    }
    EXPECT_EQ(perFrame, (std::vector<size_t>{50, 50, 20, 0}));
    ASSERT_EQ(handled.size(), 120u);
    for (uint32_t i = 0; i < 120; ++i)
        EXPECT_EQ(handled[i], i);
    // Handled messages went back to the pool.
    EXPECT_GE(m_handler->getPacketMgr()->getFreeCount(), 120);
}

TEST_F(GatewayTest, AnUnknownOpcodeIsLoggedOnceAndTheNextMessageIsHandled)
{
    LogCapture log;
    int probes = 0;
    m_handler->registerHandler(kProbe, [&](MsgPacket&) { ++probes; });
    MsgPacket unknown;
    unknown.resetCmd16(777);
    unknown.writeUInt16(0);
    unknown.writeBytes("Hi\n\x01!", 5);
    inject(unknown);
    inject(probe(1));
    engine::Director::getInstance()->getScheduler()->update(0);
    EXPECT_EQ(probes, 1);
    const std::string text = log.text();
    EXPECT_NE(text.find("failed handle function(opcode:777):Hi..!"), std::string::npos) << text;
    EXPECT_EQ(text.find("failed handle function(opcode:4242)"), std::string::npos);
}

// Requests while the link is not connected are dropped, not queued.
TEST_F(GatewayTest, NothingIsSentBeforeTheLinkHasItsKey)
{
    m_peer.quoteGateway().setSilent(true);
    m_handler->startLogin(kAccount, kPassword);
    ASSERT_TRUE(runFramesUntil([&] { return quoteLinks() == 1; }));
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnecting);
    EXPECT_FALSE(m_handler->sendPacket(probe(1)));
    EXPECT_FALSE(m_handler->isSignedIn());
    m_peer.quoteGateway().setSilent(false);
    m_peer.quoteGateway().close(m_peer.quoteGateway().lastAccepted());
    // The link comes back, gets its key and logs in; the probe never came.
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    for (const GatewayPeer::Record& record : m_peer.quoteGateway().records()) {
        if (record.kind == GatewayPeer::Record::Data) {
            EXPECT_NE(uint8_t(record.bytes[0]) | uint8_t(record.bytes[1]) << 8, kProbe);
        }
    }
}

TEST_F(GatewayTest, ALostLinkEmptiesTheSubscriptionsAndLogsInAgainWithTheSameNumbers)
{
    signIn();
    EXPECT_TRUE(m_fakes.scene.called("refreshNetState"));
    // The member's bulletins follow the login; they are not the link's.
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.called("addUserNews n2"); }));
    m_handler->tickCodes() = {"XAUUSD.GOODS"};
    m_handler->advancedCodes() = {"EURUSD.FXCM"};
    m_fakes.scene.calls.clear();
    m_peer.quoteGateway().close(m_peer.quoteGateway().lastAccepted());
    // The loss may be handled in the same frame as the reconnect after it.
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.scene.called("SetKlineSocketConnectEvent 4"); }));
    EXPECT_TRUE(m_handler->tickCodes().empty());
    EXPECT_TRUE(m_handler->advancedCodes().empty());
    ASSERT_GE(m_fakes.scene.calls.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(m_fakes.scene.calls.begin(), m_fakes.scene.calls.begin() + 2),
              (std::vector<std::string>{"SetKlineSocketConnectEvent 4", "refreshNetState"}));
    // The network core reconnects by itself; the login goes again.
    const peers::PeerRequest second = request("quote/21100", 2);
    EXPECT_EQ(second.body, request("quote/21100", 1).body);
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->getConnState() == CHandleMsg::kConnected; }));
    EXPECT_EQ(quoteLinks(), 2u);
}

TEST_F(GatewayTest, ARefusedGatewayLoginReconnectsAfterGrowingWaits)
{
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, 3);
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, 408);
    std::vector<Toast>& toasts = m_fakes.notices.toasts;
    m_handler->startLogin(kAccount, kPassword);
    ASSERT_TRUE(runFramesUntil([&] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts[0].text, "T3");
    EXPECT_FALSE(m_handler->isSignedIn());
    // 30 s, then 60 s; the third login is accepted.
    // A reconnect would start at once, with the link connecting again.
    advance(29);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    advance(2);
    ASSERT_TRUE(runFramesUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1].text, "T408");
    EXPECT_EQ(quoteLinks(), 2u);
    advance(58);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    advance(3);
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->isSignedIn(); }));
    EXPECT_EQ(quoteLinks(), 3u);
}

// However many refusals arrive, one reconnect is pending; a close or a
// take-over cancels it.
TEST_F(GatewayTest, OneReconnectIsPendingAndStoppingCancelsIt)
{
    signIn();
    MsgPacket refused;
    refused.resetCmd16(CMD_GATEWAY_LOGIN);
    refused.writeUInt16(3);
    inject(refused);
    inject(refused);
    // The second refusal's wait (60 s) replaced the first one's (30 s).
    advance(31);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    advance(30);
    // The new link's login is accepted (a second session report).
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.reporter.sessionReports.size() == 2; }));
    advance(400);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    EXPECT_EQ(quoteLinks(), 2u);

    inject(refused);
    advance(0);
    m_handler->closeGateway();
    advance(400);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kClosed);

    MsgPacket landing;
    landing.resetCmd16(CMD_LANDING);
    inject(refused);
    inject(landing);
    advance(400);
    EXPECT_TRUE(m_fakes.scene.called("showKickOff"));
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kClosed);
}

TEST_F(GatewayTest, AConnectTimeOutShowsTheTextOfCode500)
{
    injectStatus(LINK_CONNECT_TIMEOUT);
    engine::Director::getInstance()->getScheduler()->update(0);
    ASSERT_EQ(m_fakes.notices.toasts.size(), 1u);
    EXPECT_EQ(m_fakes.notices.toasts[0].text, "T500");
    EXPECT_TRUE(m_fakes.notices.toasts[0].framed);
    EXPECT_EQ(m_fakes.notices.toasts[0].seconds, 3.5f);
    EXPECT_TRUE(m_fakes.scene.called("showLoginPanel"));
}

// The exchange stops and starts again on the same ports, knowing no session
// of before: its refusal of the old session token is answered by a new
// sign-in at once, and the quote link logs in with the new session without
// waiting out a reconnect delay (no frame time passes here).
TEST_F(GatewayTest, AfterTheExchangeRestartsTheQuoteLoginSignsInAgainAtOnce)
{
    TempFolder folder;
    const std::string caFile = folder.path("ca.pem");
    ScopedEnv trust(NetClient::kCaFileVariable, caFile.c_str());
    auto exchange = std::make_unique<peers::MarketPeer>(fastPeer());
    ASSERT_TRUE(exchange->isRunning());
    exchange->script().addMember(kAccount, kPassword);
    std::filesystem::copy_file(exchange->caFile(), caFile, std::filesystem::copy_options::overwrite_existing);
    NetClient::release();
    NetClient::init(3);
    ConfigDataBase::setLoginUrl(exchange->loginUrl());
    signIn();
    ASSERT_EQ(exchange->script().requests("quote/21100").size(), 1u);
    const std::string oldToken = exchange->script().requests("quote/21100")[0].body;

    peers::MarketPeer::Options samePorts = fastPeer();
    samePorts.webPort = uint16_t(exchange->web().httpsPort());
    samePorts.quotePort = exchange->quotePort();
    samePorts.tradePort = exchange->tradePort();
    exchange.reset();
    ASSERT_TRUE(runFramesUntil([&] { return m_handler->getConnState() != CHandleMsg::kConnected; }));
    exchange = std::make_unique<peers::MarketPeer>(samePorts);
    ASSERT_TRUE(exchange->isRunning());
    exchange->script().addMember(kAccount, kPassword);
    std::filesystem::copy_file(exchange->caFile(), caFile, std::filesystem::copy_options::overwrite_existing);

    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.reporter.sessionReports.size() == 2; }));
    EXPECT_EQ(exchange->script().requests("account/login").size(), 1u);
    const std::vector<peers::PeerRequest> logins = exchange->script().requests("quote/21100");
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[0].body, oldToken);
    EXPECT_NE(logins[1].body, oldToken);
    EXPECT_TRUE(m_handler->isSignedIn());
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    // Nothing asked the user to act: no text of the refusal, no sign-in view.
    // A slow restart may outlast the link's connect time-out (a twentieth of
    // five seconds here), whose own text is no refusal's.
    for (const Toast& toast : m_fakes.notices.toasts)
        EXPECT_EQ(toast.text, "T500") << "only the connect time-out's text";
    EXPECT_FALSE(m_fakes.scene.called("showLoginView"));
    m_handler->closeGateway();
}

// A new session that is refused as well waits, as any refusal does, before
// the old way is tried again: refusals never turn into a stream of sign-ins.
// A sign-in that fails waits the same.
TEST_F(GatewayTest, ARefusedNewSessionWaitsBeforeTryingAgain)
{
    signIn();
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, CHandleMsg::kUnknownSession);
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, CHandleMsg::kUnknownSession);
    m_peer.dropQuoteLink(kAccount);
    std::vector<Toast>& toasts = m_fakes.notices.toasts;
    ASSERT_TRUE(runFramesUntil([&] { return toasts.size() == 1; }));
    EXPECT_EQ(toasts[0].text, "T401");
    EXPECT_EQ(m_peer.script().requests("account/login").size(), 2u);
    EXPECT_EQ(m_peer.script().requests("quote/21100").size(), 3u);
    advance(29);
    EXPECT_EQ(m_handler->getConnState(), CHandleMsg::kConnected);
    EXPECT_EQ(quoteLinks(), 3u);
    advance(2);
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.reporter.sessionReports.size() == 2; }));
    EXPECT_EQ(m_peer.script().requests("account/login").size(), 2u);

    // Refused again, and the new sign-in fails: a wait, then the login.
    peers::ScriptedAnswer failure;
    failure.fault = peers::ScriptedAnswer::HttpError;
    m_peer.script().queueAnswer("account/login", failure);
    m_peer.script().queueResult(CMD_GATEWAY_LOGIN, CHandleMsg::kUnknownSession);
    m_peer.dropQuoteLink(kAccount);
    ASSERT_TRUE(runFramesUntil([&] { return m_peer.script().requests("account/login").size() == 3u; }));
    ASSERT_TRUE(runFramesUntil([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts[1].text, "T500");
    advance(CHandleMsg::kMaxRetryDelay);
    ASSERT_TRUE(runFramesUntil([&] { return m_fakes.reporter.sessionReports.size() == 3; }));
    EXPECT_TRUE(m_handler->isSignedIn());
}

} // namespace

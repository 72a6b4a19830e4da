/*
 * Starts the market peer as a separate process on free ports and signs in to it twice through the
 * message handler, first without and then with the peer's authority file named in the environment.
 * Each round sets up the network client and the handler afresh and takes both down again, so the
 * refused sign-in leaves nothing behind for the accepted one.
 */
#include "GatewayFixture.h"
#include "support/FreePort.h"
#include "support/SpawnedProgram.h"

#include <string>

namespace {

// The market peer as the local run starts it, and the program's sign-in
// against it: trusted only when the environment names the peer's authority.
TEST(MarketPeerProgram, ServesTheSignInAndTheQuoteGateway)
{
    TempFolder folder;
    const std::string caFile = folder.path("authority.pem");
    const uint16_t webPort = freePort();
    const uint16_t quotePort = freePort();
    const uint16_t tradePort = freePort();
    SpawnedProgram peer({MARKET_PEER, "--web-port", std::to_string(webPort), "--quote-port",
                         std::to_string(quotePort), "--trade-port", std::to_string(tradePort), "--ca-file", caFile,
                         "--account", "alice:wonder-land"});
    ASSERT_TRUE(peer.started());
    // The gateway lines are looked for right after this wait, without another, so the peer has to
    // print them before the account line.
    ASSERT_TRUE(peer.waitForOutput("account alice")) << peer.output();
    ASSERT_NE(peer.output().find("quote gateway 127.0.0.1:" + std::to_string(quotePort)), std::string::npos);
    ASSERT_NE(peer.output().find("trade gateway 127.0.0.1:" + std::to_string(tradePort)), std::string::npos);
    loadLoginTexts();
    ConfigDataBase::setLoginUrl("https://127.0.0.1:" + std::to_string(webPort) + "/account/");

    NetFakes fakes;
    for (bool trusted : {false, true}) {
        SCOPED_TRACE(trusted ? "trusted" : "not trusted");
        ScopedEnv trust(NetClient::kCaFileVariable, trusted ? caFile.c_str() : nullptr);
        NetClient::init(3);
        CHandleMsg* handler = CHandleMsg::getInstance();
        // The wait below ends on a sign-in or on any toast; one left from the earlier round would
        // end it at once.
        fakes.notices.toasts.clear();
        handler->startLogin("alice", "wonder-land");
        ASSERT_TRUE(runFramesUntil([&] { return handler->isSignedIn() || !fakes.notices.toasts.empty(); }));
        EXPECT_EQ(handler->isSignedIn(), trusted);
        // The port becomes known only through a successful sign-in; until then it is 0.
        EXPECT_EQ(handler->getGatewayPort(), trusted ? quotePort : 0);
        if (!trusted) {
            ASSERT_EQ(fakes.notices.toasts.size(), 1u);
            // Not "cannot reach": the server answered with a certificate
            // that is not trusted.
            EXPECT_EQ(fakes.notices.toasts[0].text, "T495");
        }
        handler->shutdown();
        CHandleMsg::destroyInstance();
        NetClient::release();
    }
    engine::Director::destroyInstance();
}

}  // namespace

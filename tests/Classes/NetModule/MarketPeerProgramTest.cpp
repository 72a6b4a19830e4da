#include "GatewayFixture.h"
#include "support/SpawnedProgram.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// A loopback port that was free a moment ago.
uint16_t freePort()
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    uint16_t port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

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
    for (int round = 0; round < 5000 && peer.output().find("account alice") == std::string::npos; ++round) {
        ASSERT_FALSE(peer.finished()) << peer.output();
        usleep(2000);
    }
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
        fakes.notices.toasts.clear();
        handler->startLogin("alice", "wonder-land");
        ASSERT_TRUE(runFramesUntil([&] { return handler->isSignedIn() || !fakes.notices.toasts.empty(); }));
        EXPECT_EQ(handler->isSignedIn(), trusted);
        EXPECT_EQ(handler->getGatewayPort(), trusted ? quotePort : 0);
        if (!trusted) {
            ASSERT_EQ(fakes.notices.toasts.size(), 1u);
            EXPECT_EQ(fakes.notices.toasts[0].text, "T500");
        }
        handler->shutdown();
        CHandleMsg::destroyInstance();
    }
    engine::Director::destroyInstance();
}

}  // namespace

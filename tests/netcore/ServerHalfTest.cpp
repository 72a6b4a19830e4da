#include "LinkTestKit.h"
#include "peers/GatewayPeer.h"

#include <gtest/gtest.h>

namespace {

using Record = GatewayPeer::Record;

class ServerHalf : public LinkTest {
protected:
    static GatewayPeer::Options loginPeer(double timeScale = 1)
    {
        GatewayPeer::Options options;
        options.needLogin = true;
        options.settings.timeScale = timeScale;
        return options;
    }
};

TEST_F(ServerHalf, LoginWithTheSharedSaltGivesStatus3)
{
    GatewayPeer peer(loginPeer());
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 3}));
    EXPECT_EQ(queue.drain()[2].source, kTradeTag);
    ASSERT_TRUE(peer.send(peer.lastAccepted(), makeMessage(700, "welcome")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kTradeTag).size() == 1; }));
    EXPECT_EQ(queue.data(kTradeTag)[0].command, 700);
}

TEST_F(ServerHalf, WrongDigestStaysWaitingAndDropsMessages)
{
    GatewayPeer peer(loginPeer());
    LinkSettings otherSalt;
    otherSalt.loginSalt = std::string(32, 'z');
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true, otherSalt);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2}));
    uint64_t link = peer.lastAccepted();
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 1));
    // The refusal, a message and the close reach the client in this order:
    // the message is dropped while the login is awaited.
    ASSERT_TRUE(peer.send(link, makeMessage(701, "not for you")));
    peer.close(link);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 4, 1, 2}));
    EXPECT_TRUE(queue.data(kTradeTag).empty());
    // The login is sent again on the next connection.
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 2));
    EXPECT_EQ(peer.records().back().link, peer.lastAccepted());
}

TEST_F(ServerHalf, LoginReplyForAnotherTagIsIgnored)
{
    GatewayPeer peer;
    peer.setSilent(true);
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true);
    uint64_t link = peer.waitForAccepted();
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06\x07\x00\x00\x00", 6)));
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 1));  // the login
    std::string quoteReply = scrambled(std::string("\x62\xEA\x01\x00", 4), "7");
    std::string tradeReply = scrambled(std::string("\x63\xEA\x01\x00", 4), "7");
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06", 2) + quoteReply + std::string("\x00\x06", 2) + tradeReply));
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 3}));
    // Had the first reply been taken, the second would have been queued.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06", 2) + scrambled(std::string("\xBE\x02\x00\x00", 4), "7")));
    ASSERT_TRUE(waitUntil([&] { return !queue.data(kTradeTag).empty(); }));
    EXPECT_EQ(queue.statuses(kTradeTag), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.data(kTradeTag)[0].command, 702);
}

TEST_F(ServerHalf, ClientsBeyondTheMaximumAreRefused)
{
    GatewayPeer::Options options;
    options.maxClients = 1;
    GatewayPeer peer(options);
    TestClient first(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient second(log, peer.port(), kQuoteTag, otherManager.get(), true, false);
    // Each attempt learns its key, then the gateway closes the connection.
    ASSERT_TRUE(waitUntil([&] { return other.count(kQuoteTag, 4) >= 2; }));
    std::vector<int> attempt = other.statuses(kQuoteTag);
    EXPECT_EQ(std::vector<int>(attempt.begin(), attempt.begin() + 3), (std::vector<int>{1, 2, 4}));
    EXPECT_GE(countLines(log, "been refused because of too many clients."), 2u);
    // The refused links never joined the live ones and wait for reuse.
    EXPECT_EQ(peer.records().size(), 1u);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 2}));
    EXPECT_TRUE(first->isConnected());
}

TEST_F(ServerHalf, UnloggedLinksTimeOutAndLoggedInOnesStay)
{
    // 10 s of link time pass in one real second; clients keep the same pace.
    const double scale = 10;
    GatewayPeer peer(loginPeer(scale));
    TestClient idle(log, peer.port(), kQuoteTag, manager.get(), true, false, scaledSettings(scale));
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2}));
    EXPECT_EQ(peer.server().CheckUnloginSocketTimeOut(10), 0u);

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient loggedIn(log, peer.port(), kTradeTag, otherManager.get(), true, true, scaledSettings(scale));
    ASSERT_TRUE(other.waitForInOrder(kTradeTag, {1, 2, 3}));

    ASSERT_TRUE(waitUntil([&] { return peer.server().CheckUnloginSocketTimeOut(10) == 1; }));
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_EQ(other.count(kTradeTag, 4), 0u);
}

TEST_F(ServerHalf, BroadcastSkipsLinksWaitingForTheirLogin)
{
    GatewayPeer peer(loginPeer());
    TestClient waiting(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t waitingLink = peer.lastAccepted();

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient loggedIn(log, peer.port(), kTradeTag, otherManager.get(), true, true);
    ASSERT_TRUE(other.waitForStatuses(kTradeTag, {1, 2, 3}));

    peer.server().broadcast(makeMessage(703, "to all"));
    ASSERT_TRUE(waitUntil([&] { return other.data(kTradeTag).size() == 1; }));
    peer.close(waitingLink);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_TRUE(queue.data(kQuoteTag).empty());
}

TEST_F(ServerHalf, ServerQueuesBodiesTaggedWithTheLinkId)
{
    uint16_t port;
    {
        GatewayPeer probe;
        port = probe.port();
    }
    std::unique_ptr<PacketMgrBase<MsgPacket>> serverManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch serverQueue(*serverManager);
    std::unique_ptr<ServerBase> server(NetCoreMgr::CreateServer("127.0.0.1", port, serverManager.get(), 8, true, false));
    TestClient client(log, port, kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));

    MsgPacket message = makeMessage(704, "to the server");
    ASSERT_TRUE(client->sendDirect(message));
    ASSERT_TRUE(waitUntil([&] { return serverQueue.drain().size() == 1; }));
    EXPECT_EQ(serverQueue.drain()[0].body, bodyOf(message));
    EXPECT_EQ(serverQueue.drain()[0].source, 1u);

    // A connection check is answered by the link and never queued.
    client->checkConnection();
    ASSERT_TRUE(waitForLine(log, "server reply check connection."));
    EXPECT_EQ(serverQueue.drain().size(), 1u);

    EXPECT_TRUE(server->sendToClient(1, makeMessage(705, "to the client")));
    EXPECT_FALSE(server->sendToClient(2, makeMessage(705, "nobody")));
    server->broadcast(makeMessage(706, "everyone"));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 2; }));
    EXPECT_EQ(queue.data(kQuoteTag)[0].command, 705);
    EXPECT_EQ(queue.data(kQuoteTag)[1].command, 706);

    server.reset();
    ASSERT_TRUE(waitUntil([&] { return queue.count(kQuoteTag, 4) == 1; }));
}

TEST_F(ServerHalf, NeverLogsKeySaltOrTradeBodies)
{
    GatewayPeer::Options options = loginPeer();
    GatewayPeer peer(options);
    peer.setFixedKey(987654321);
    peer.onCommand(707, [](GatewayPeer& self, uint64_t link, MsgPacket&) {
        self.send(link, makeMessage(708, "SECRET-REPLY-BODY"));
    });
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 3}));
    ASSERT_TRUE(client->sendDirect(makeMessage(707, "SECRET-ORDER-BODY")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kTradeTag).size() == 1; }));
    client.free();
    ASSERT_GT(log.count(), 10u);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.second.find("987654321"), std::string::npos) << line.second;
        EXPECT_EQ(line.second.find(options.settings.loginSalt), std::string::npos) << line.second;
        EXPECT_EQ(line.second.find("SECRET"), std::string::npos) << line.second;
    }
}

}  // namespace

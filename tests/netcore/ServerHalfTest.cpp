#include "LinkTestKit.h"
#include "netcore/kx_socket.h"
#include "netcore/st_listen_server.h"
#include "peers/GatewayPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>

namespace {

using Record = GatewayPeer::Record;

// The log, the packet manager and its queue watch come from LinkTest; this class adds only the
// options of a peer that asks for a login.
class ServerHalf : public LinkTest {
protected:
    // A scale of 1 keeps link time equal to real time; at 10, ten seconds of link time pass in one
    // real second.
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
    // The watch returns everything collected so far, so index 2 is the third status, the accepted
    // login, and it carries the client's tag as its source.
    EXPECT_EQ(queue.drain()[2].source, kTradeTag);
    ASSERT_TRUE(peer.send(peer.lastAccepted(), makeMessage(700, "welcome")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kTradeTag).size() == 1; }));
    EXPECT_EQ(queue.data(kTradeTag)[0].command, 700);
}

TEST_F(ServerHalf, WrongDigestStaysWaitingAndDropsMessages)
{
    GatewayPeer peer(loginPeer());
    // Only the client gets this salt; the peer keeps its default, so the two digests differ.
    LinkSettings otherSalt;
    otherSalt.loginSalt = std::string(32, 'z');
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true, otherSalt);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2}));
    uint64_t link = peer.lastAccepted();
    // The login must have reached the peer before the message is sent, or the message would not
    // test the state after a refusal.
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 1));
    // The refusal, a message and the close reach the client in this order:
    // the message is dropped while the login is awaited.
    ASSERT_TRUE(peer.send(link, makeMessage(701, "not for you")));
    peer.close(link);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 4, 1, 2}));
    EXPECT_TRUE(queue.data(kTradeTag).empty());
    // The login is sent again on the next connection.
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 2));
    // The second login came over the new connection's link, not over the closed one.
    EXPECT_EQ(peer.records().back().link, peer.lastAccepted());
}

TEST_F(ServerHalf, LoginReplyForAnotherTagIsIgnored)
{
    GatewayPeer peer;
    // The silent peer leaves the key and the login replies to the test, which writes them byte by
    // byte.
    peer.setSilent(true);
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true);
    uint64_t link = peer.waitForAccepted();
    // The first two bytes are the length, high byte first, and count themselves: 2 + 4 = 6. The
    // key 7 follows, low byte first. The string needs its explicit size because it contains zero
    // bytes.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06\x07\x00\x00\x00", 6)));
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 1));  // the login
    // Low byte first, 62 EA is 60002 and 63 EA is 60003. Both replies carry a 1 behind the
    // command, so the command alone tells them apart.
    std::string quoteReply = scrambled(std::string("\x62\xEA\x01\x00", 4), "7");
    std::string tradeReply = scrambled(std::string("\x63\xEA\x01\x00", 4), "7");
    // Both replies go out in one write with the foreign one in front, so the client has to pass
    // over it to reach its own.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06", 2) + quoteReply + std::string("\x00\x06", 2) + tradeReply));
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 3}));
    // Had the first reply been taken, the second would have been queued.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06", 2) + scrambled(std::string("\xBE\x02\x00\x00", 4), "7")));
    ASSERT_TRUE(waitUntil([&] { return !queue.data(kTradeTag).empty(); }));
    EXPECT_EQ(queue.statuses(kTradeTag), (std::vector<int>{1, 2, 3}));
    // The body's BE 02 is 0x02BE, low byte first, which is 702.
    EXPECT_EQ(queue.data(kTradeTag)[0].command, 702);
}

TEST_F(ServerHalf, ClientsBeyondTheMaximumAreRefused)
{
    GatewayPeer::Options options;
    options.maxClients = 1;
    GatewayPeer peer(options);
    TestClient first(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));

    // Both clients use the same tag, so in one shared queue their statuses could not be told
    // apart.
    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient second(log, peer.port(), kQuoteTag, otherManager.get(), true, false);
    // Each attempt learns its key, then the gateway closes the connection.
    ASSERT_TRUE(waitUntil([&] { return other.count(kQuoteTag, 4) >= 2; }));
    // The refused client keeps trying, so the list goes on growing; a copy is taken and only its
    // first attempt compared. Two closes were awaited, so it has at least the three entries read
    // here.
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
    // The link is younger than 10 s of link time, which is one real second at this scale, so the
    // check closes nothing.
    EXPECT_EQ(peer.server().CheckUnloginSocketTimeOut(10), 0u);

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient loggedIn(log, peer.port(), kTradeTag, otherManager.get(), true, true, scaledSettings(scale));
    ASSERT_TRUE(other.waitForInOrder(kTradeTag, {1, 2, 3}));

    // The call returns how many links it closed. It is repeated until the idle link is old enough;
    // the result 1 shows that the logged-in link is not counted.
    ASSERT_TRUE(waitUntil([&] { return peer.server().CheckUnloginSocketTimeOut(10) == 1; }));
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_EQ(other.count(kTradeTag, 4), 0u);
}

TEST_F(ServerHalf, BroadcastSkipsLinksWaitingForTheirLogin)
{
    GatewayPeer peer(loginPeer());
    // This client is created without a login, so on a peer that requires one its link stays
    // waiting.
    TestClient waiting(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t waitingLink = peer.lastAccepted();

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient loggedIn(log, peer.port(), kTradeTag, otherManager.get(), true, true);
    ASSERT_TRUE(other.waitForStatuses(kTradeTag, {1, 2, 3}));

    peer.server().broadcast(makeMessage(703, "to all"));
    // Once the logged-in client has the message, the broadcast has been sent.
    ASSERT_TRUE(waitUntil([&] { return other.data(kTradeTag).size() == 1; }));
    // A connection delivers in order, so a broadcast sent to this link would arrive before the
    // close. Only after status 4 does an empty queue prove that the link was skipped.
    peer.close(waitingLink);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_TRUE(queue.data(kQuoteTag).empty());
}

TEST_F(ServerHalf, ServerQueuesBodiesTaggedWithTheLinkId)
{
    // Borrows a free port: the probe peer gives it up at the end of the block, before the server
    // starts to listen on it.
    uint16_t port;
    {
        GatewayPeer probe;
        port = probe.port();
    }
    std::unique_ptr<PacketMgrBase<MsgPacket>> serverManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch serverQueue(*serverManager);
    // The server is created directly, without the gateway peer, so that the bodies it receives go
    // into a queue the test can read.
    std::unique_ptr<ServerBase> server(NetCoreMgr::CreateServer("127.0.0.1", port, serverManager.get(), 8, true, false));
    TestClient client(log, port, kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));

    MsgPacket message = makeMessage(704, "to the server");
    ASSERT_TRUE(client->sendDirect(message));
    // The watch keeps what it has drained, so the same entry can be read again below.
    ASSERT_TRUE(waitUntil([&] { return serverQueue.drain().size() == 1; }));
    EXPECT_EQ(serverQueue.drain()[0].body, bodyOf(message));
    // The source is the id of the link, 1 for the first one, and the same number addresses the
    // reply below. No link has id 2, so that send is refused.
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

    // Destroying the server closes its link, which the client reports as one status 4.
    server.reset();
    ASSERT_TRUE(waitUntil([&] { return queue.count(kQuoteTag, 4) == 1; }));
}

TEST_F(ServerHalf, NeverLogsKeySaltOrTradeBodies)
{
    GatewayPeer::Options options = loginPeer();
    GatewayPeer peer(options);
    // A known key gives the log search below exact digits to look for. It is set before the client
    // connects, because the key is sent on connecting.
    peer.setFixedKey(987654321);
    peer.onCommand(707, [](GatewayPeer& self, uint64_t link, MsgPacket&) {
        self.send(link, makeMessage(708, "SECRET-REPLY-BODY"));
    });
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, true);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2, 3}));
    ASSERT_TRUE(client->sendDirect(makeMessage(707, "SECRET-ORDER-BODY")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kTradeTag).size() == 1; }));
    // The client is freed before the log is read, so that the lines about its end are searched
    // too.
    client.free();
    // Without enough lines the search below would pass on a nearly empty log.
    ASSERT_GT(log.count(), 10u);
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.second.find("987654321"), std::string::npos) << line.second;
        EXPECT_EQ(line.second.find(options.settings.loginSalt), std::string::npos) << line.second;
        EXPECT_EQ(line.second.find("SECRET"), std::string::npos) << line.second;
    }
}

// 64 links wait in accepts of their own before the first client comes, so
// that a crowd arriving at once is taken without waiting for one accept
// after another.
TEST_F(ServerHalf, ManyClientsAtOnceAreTakenBySeveralAccepts)
{
    GatewayPeer::Options options;
    options.maxClients = 100;
    GatewayPeer peer(options);
    // The peer's constructor has returned, so the links are already created and the lines can be
    // counted without waiting.
    EXPECT_EQ(countLines(log, "begin to pre-create 64 server socket..."), 1u);
    EXPECT_EQ(countLines(log, "finished pre-creating server sockets."), 1u);
    std::vector<ClientBase*> clients;
    // 80 clients are 16 more than the 64 waiting accepts, so the server must also issue new ones;
    // the maximum of 100 keeps any from being refused.
    for (int i = 0; i < 80; ++i)
        clients.push_back(NetCoreMgr::CreateClinetSocket("127.0.0.1", peer.port(), kQuoteTag, manager.get(), true, false));
    EXPECT_TRUE(waitUntil([&] { return queue.count(kQuoteTag, 2) == 80; }));
    EXPECT_EQ(peer.server().liveLinkCount(), 80u);
    // Every connection has an id of its own.
    std::set<uint64_t> ids;
    // The set drops duplicates, so 80 entries mean 80 different ids.
    for (const Record& record : peer.records())
        ids.insert(record.link);
    EXPECT_EQ(ids.size(), 80u);
    for (ClientBase* client : clients)
        NetCoreMgr::FreeClientSocket(client);
    // Freeing finishes later than the call, so the test waits for all 80 lines before the manager
    // the clients use goes away.
    EXPECT_TRUE(waitForLine(log, "Free socket:", 80));
}

// A closed link leaves the live links for the reuse list; the next accept
// takes it from there, reset, under a new id.
TEST_F(ServerHalf, ClosedLinksAreReusedUnderNewIds)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    const uint64_t first = peer.lastAccepted();
    // Holding the link keeps the object reachable after the server has dropped its id, so the test
    // can watch the same object being reused.
    std::shared_ptr<kx_socket> object = peer.server().findLink(first);
    ASSERT_TRUE(object);
    // Gives the link a received message, so that the zero checked at the end shows a reset and not
    // a link that was never used.
    ASSERT_TRUE(client->sendDirect(makeMessage(710, "before the close")));
    ASSERT_TRUE(peer.waitForCount(Record::Data, 1));
    EXPECT_STREQ(object->typeName(), "TCP (server endpoint)");
    EXPECT_EQ(object->typeId(), 2);

    peer.close(first);
    // The client reconnects; its new connection's accept takes the next
    // link for the one after, the closed one.
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
    // An empty reuse list alone could also mean that the link has not got there yet; the changed
    // id shows that an accept has taken it.
    ASSERT_TRUE(waitUntil([&] { return peer.server().reuseListSize() == 0 && object->id() != first; }));
    EXPECT_EQ(peer.server().findLink(first), nullptr);
    EXPECT_EQ(peer.server().liveLinkCount(), 1u);
    // The links created at the start use up the first 64 ids, so an id given on reuse is higher.
    EXPECT_GT(object->id(), uint64_t(st_listen_server::kPreCreatedLinks));
    // The object waits in an accept for the next client; the one live link counted above is the
    // client's new connection.
    EXPECT_FALSE(object->isStarted());
    EXPECT_EQ(object->statistics().receivedMessages, 0u);
    EXPECT_EQ(object->statistics().closeTime, 0);
}

TEST_F(ServerHalf, ALinkIdCanBeReplaced)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    const uint64_t id = peer.lastAccepted();
    ASSERT_TRUE(peer.server().replaceLinkId(id, 5000));
    EXPECT_EQ(countLines(log, "object id 5000 been reused, id " + std::to_string(id) + " been discarded."), 1u);
    // After the change the old id leads to no link, while the same connection is reached under
    // 5000.
    EXPECT_FALSE(peer.send(id, makeMessage(711, "old id")));
    ASSERT_TRUE(peer.send(5000, makeMessage(712, "new id")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
    EXPECT_EQ(queue.data(kQuoteTag)[0].command, 712);

    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient second(log, peer.port(), kQuoteTag, otherManager.get(), true, false);
    ASSERT_TRUE(other.waitForStatuses(kQuoteTag, {1, 2}));
    // An id in use is not given to another link.
    EXPECT_FALSE(peer.server().replaceLinkId(peer.lastAccepted(), 5000));
    // The first id was discarded by the change above, so there is no link left to rename.
    EXPECT_FALSE(peer.server().replaceLinkId(id, 6000));
}

TEST_F(ServerHalf, SendingToALinkCanWait)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    EXPECT_TRUE(peer.server().sendToClientWaiting(peer.lastAccepted(), makeMessage(713, "waited")));
    // An id without a link returns false at once or after the wait, and nothing reaches the
    // client.
    EXPECT_FALSE(peer.server().sendToClientWaiting(999, makeMessage(713, "nobody")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
}

// Stopping a server with clients connected shuts every link down gracefully:
// the clients see the close, and the stop ends once they have closed too.
TEST_F(ServerHalf, StopWithLiveLinks)
{
    auto peer = std::make_unique<GatewayPeer>();
    TestClient first(log, peer->port(), kQuoteTag, manager.get(), true, false);
    std::unique_ptr<PacketMgrBase<MsgPacket>> otherManager(&NetCoreMgr::CreatePacketMgr());
    QueueWatch other(*otherManager);
    TestClient second(log, peer->port(), kTradeTag, otherManager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    ASSERT_TRUE(other.waitForStatuses(kTradeTag, {1, 2}));
    // The server stops inside this call, so the log lines below are complete when it returns and
    // need no wait.
    peer.reset();
    // One line for each of the two live links; no link may fall back to the failure line checked
    // next.
    EXPECT_EQ(countLines(log, "being shut down gracefully."), 2u);
    EXPECT_EQ(countLines(log, "failed to graceful shutdown"), 0u);
    EXPECT_EQ(countLines(log, "service pump end."), 1u);
    EXPECT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2, 4}));
    EXPECT_TRUE(other.waitForInOrder(kTradeTag, {1, 2, 4}));
    // The port has no listener any more, so the client cannot have connected again.
    EXPECT_FALSE(first->isConnected());
}


// A handler still answering while the peer goes (a client kept sending up to
// the end of a test) answers into a stopping server, not into a freed one.
TEST_F(ServerHalf, APeerEndingWhileAHandlerAnswersEndsCleanly)
{
    auto peer = std::make_unique<GatewayPeer>();
    // The flags fix the order between the two threads: the handler has begun, the test is about to
    // end the peer, the handler has finished.
    std::atomic<bool> answering{false}, ending{false}, answered{false};
    peer->onCommand(709, [&](GatewayPeer& self, uint64_t link, MsgPacket&) {
        answering = true;
        // Holds the handler until the test thread is about to destroy the peer, so that the reply
        // falls into the shutdown and not before it.
        while (!ending)
            std::this_thread::yield();
        // The peer's end is under way: it waits for this thread.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        self.send(link, makeMessage(710, "late reply"));
        answered = true;
    });
    TestClient client(log, peer->port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    ASSERT_TRUE(client->sendDirect(makeMessage(709, "question")));
    // Without this wait the peer could end before the handler has started, and nothing would be
    // tested.
    ASSERT_TRUE(waitUntil([&] { return answering.load(); }));
    ending = true;
    peer.reset();
    // Read without a wait: ending the peer must not return before the handler has sent its reply
    // and set the flag.
    EXPECT_TRUE(answered);
}

}  // namespace

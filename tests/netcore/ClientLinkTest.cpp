/*
 * Runs a client link over loopback against a GatewayPeer and checks both ends: what the peer
 * recorded from the wire, and what the link put into the packet manager's queue under the client's
 * tag. In these tests status 1 follows the connect, 2 the key frame, 4 a close and 5 a connect
 * that keeps failing. The link works while the test thread goes on, so tests wait for a status, a
 * record or a log line before they build on it. Timer tests shorten link time with scaledSettings.
 */
#include "LinkTestKit.h"
#include "peers/GatewayPeer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using Record = GatewayPeer::Record;

class ClientLink : public LinkTest {
protected:
    // Raw frames as they came over the wire, header included and body still scrambled. The link
    // number keeps apart the connections a client makes one after another to the same peer.
    std::vector<Record> framesOf(GatewayPeer& peer, uint64_t link)
    {
        std::vector<Record> frames;
        for (const Record& record : peer.records()) {
            if (record.kind == Record::Frame && record.link == link)
                frames.push_back(record);
        }
        return frames;
    }

    // Message bodies from all connections of the peer, already unscrambled, so that they can be
    // compared with bodyOf() of the packet sent.
    std::vector<std::string> dataOf(GatewayPeer& peer)
    {
        std::vector<std::string> bodies;
        for (const Record& record : peer.records()) {
            if (record.kind == Record::Data)
                bodies.push_back(record.bytes);
        }
        return bodies;
    }
};

TEST_F(ClientLink, KeyFrameGivesKeyTextThatScramblesTheNextCheck)
{
    GatewayPeer peer;
    // A silent peer sends no key by itself, so the client stays at status 1 until the test writes
    // the key frame.
    peer.setSilent(true);
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1}));
    EXPECT_TRUE(client->isConnected());
    uint64_t link = peer.waitForAccepted();

    // The header 00 06 is the total length, high byte first; the key follows low byte first: 40 E2
    // 01 00 is 0x0001E240 = 123456. The explicit size is needed because the bytes contain zeros,
    // at which a plain C string would end.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x06\x40\xE2\x01\x00", 6)));
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    client->checkConnection();
    ASSERT_TRUE(peer.waitForCount(Record::Frame, 1));
    // The header 00 04 stays plain and only the two body bytes are scrambled. XORed with '1' (31)
    // and '2' (32), the first characters of the key text, 30 32 gives 01 00.
    EXPECT_EQ(framesOf(peer, link)[0].bytes, std::string("\x00\x04\x30\x32", 4));
    // The key message itself is never queued as data.
    EXPECT_TRUE(queue.data(kQuoteTag).empty());
}

TEST_F(ClientLink, StatusesCarryTagSourceAndAddress)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kTradeTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kTradeTag, {1, 2}));
    const auto& taken = queue.drain();
    std::string address = "127.0.0.1:" + std::to_string(peer.port());
    // After four bytes that end in the status number, low byte first, come a two-byte length, also
    // low byte first, and the address. The address has at most 15 characters, so the high length
    // byte is zero. Status 2 carries no address and ends after the first four bytes.
    std::string connected = std::string("\x63\xEA\x01\x00", 4) + char(address.size()) + '\0' + address;
    EXPECT_EQ(taken[0].body, connected);
    EXPECT_EQ(taken[1].body, std::string("\x63\xEA\x02\x00", 4));
    EXPECT_EQ(taken[0].source, kTradeTag);
    EXPECT_EQ(taken[1].source, kTradeTag);
}

TEST_F(ClientLink, BodiesAreScrambledBothWaysWithTheKeyText)
{
    GatewayPeer peer;
    // With a known key the test can work out the exact bytes expected on the wire.
    peer.setFixedKey(123456);
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t link = peer.lastAccepted();

    MsgPacket message = makeMessage(500, "hello gateway");
    std::string plain = bodyOf(message);
    ASSERT_TRUE(client->sendDirect(message));
    // A second send of the same packet goes out scrambled again: the link
    // scrambles a copy and the caller's packet stays plain.
    ASSERT_TRUE(client->sendDirect(message));
    EXPECT_EQ(bodyOf(message), plain);
    ASSERT_TRUE(peer.waitForCount(Record::Data, 2));
    EXPECT_EQ(dataOf(peer), (std::vector<std::string>{plain, plain}));
    // The high length byte may be a fixed zero only while body and header together stay below 256
    // bytes.
    std::string header = {char(0), char(plain.size() + 2)};
    EXPECT_EQ(framesOf(peer, link)[0].bytes, header + scrambled(plain, "123456"));

    MsgPacket reply = makeMessage(501, "from the gateway");
    ASSERT_TRUE(peer.send(link, reply));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
    QueuedMessage received = queue.data(kQuoteTag)[0];
    EXPECT_EQ(received.command, 501);
    EXPECT_EQ(received.source, kQuoteTag);
    EXPECT_EQ(received.body, bodyOf(reply));
}

TEST_F(ClientLink, KeyAndMessageInOneReadAreReadInOrder)
{
    GatewayPeer peer;
    peer.setSilent(true);
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1}));
    // The key 7 becomes the one-character key text "7". Key frame and message go out in one write,
    // so the link must take up the key before it unscrambles the body that follows in the same
    // buffer.
    std::string body = bodyOf(makeMessage(502, "after the key"));
    std::string frame = std::string{char(0), char(body.size() + 2)} + scrambled(body, "7");
    ASSERT_TRUE(peer.sendRaw(peer.waitForAccepted(), std::string("\x00\x06\x07\x00\x00\x00", 6) + frame));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
    EXPECT_EQ(queue.data(kQuoteTag)[0].body, body);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 2}));
}

TEST_F(ClientLink, FrameLimitIs31998BodyBytes)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t link = peer.lastAccepted();

    // The command takes 2 bytes, so 31996 more make a body of 31998, and with the 2-byte header a
    // frame of 32000 = 0x7D00.
    MsgPacket largest;
    largest.resetCmd16(503);
    largest.writeBytes(std::string(31996, 'x').data(), 31996);
    ASSERT_EQ(largest.length(), 31998u);
    ASSERT_TRUE(client->sendDirect(largest));
    ASSERT_TRUE(peer.waitForCount(Record::Data, 1));
    std::string frame = framesOf(peer, link)[0].bytes;
    EXPECT_EQ(frame.size(), 32000u);
    EXPECT_EQ(frame.substr(0, 2), std::string("\x7D\x00", 2));
    EXPECT_EQ(dataOf(peer)[0], bodyOf(largest));

    // One byte more makes a body of 31999 and a frame of 32001. Both ways of sending must refuse
    // it, and each refusal logs both lines, which gives the counts of 2.
    MsgPacket tooLong;
    tooLong.resetCmd16(503);
    tooLong.writeBytes(std::string(31997, 'x').data(), 31997);
    EXPECT_FALSE(client->sendDirect(tooLong));
    EXPECT_FALSE(client->sendBlocking(tooLong));
    EXPECT_EQ(countLines(log, "pack msg error: length exceeded the SOCKFW_MSG_BUFFER_SIZE!"), 2u);
    EXPECT_EQ(countLines(log, "found an empty message, please check your packer."), 2u);

    // The other way: the largest body arrives whole.
    ASSERT_TRUE(peer.send(link, largest));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
    EXPECT_EQ(queue.data(kQuoteTag)[0].body, bodyOf(largest));
}

TEST_F(ClientLink, BadFrameLengthClosesAndReconnects)
{
    // The length counts its own two bytes, so 1 is below the least possible, and 0x7D01 = 32001 is
    // one above the limit. After such a header the start of the next frame cannot be found, so the
    // link has to close.
    for (const std::string& header : {std::string("\x00\x01", 2), std::string("\x7D\x01", 2)}) {
        SCOPED_TRACE(testing::PrintToString(header));
        queue.forget();
        // Each round has its own manager, so that statuses of the round before cannot satisfy the
        // waits. The test owns it, and it is declared before the client because the client must be
        // gone before its manager is.
        PacketMgrBase<MsgPacket>& fresh = NetCoreMgr::CreatePacketMgr();
        std::unique_ptr<PacketMgrBase<MsgPacket>> owner(&fresh);
        QueueWatch watch(fresh);
        GatewayPeer peer;
        TestClient client(log, peer.port(), kQuoteTag, &fresh, true, false);
        ASSERT_TRUE(watch.waitForStatuses(kQuoteTag, {1, 2}));
        ASSERT_TRUE(peer.sendRaw(peer.lastAccepted(), header));
        ASSERT_TRUE(watch.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
        EXPECT_TRUE(watch.data(kQuoteTag).empty());
        EXPECT_GE(countLines(log, "socket can not unpack msg."), 1u);
        client.free();
    }
}

TEST_F(ClientLink, IdleFrameFromPeerIsNeverQueued)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t link = peer.lastAccepted();
    // An idle frame is a bare header with length 2. The message sent behind it shows that the link
    // has read past it: had the idle frame been queued, it would stand in front of command 504.
    ASSERT_TRUE(peer.sendRaw(link, std::string("\x00\x02", 2)));
    ASSERT_TRUE(peer.send(link, makeMessage(504, "after idle")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));
    EXPECT_EQ(queue.data(kQuoteTag)[0].command, 504);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 2}));
}

TEST_F(ClientLink, PeerCloseGivesStatus4ThenReconnects)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    // The client is told nothing: it has to notice the close, report 4 and connect again by
    // itself, which the peer sees as a second accepted connection.
    peer.close(peer.lastAccepted());
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_EQ(peer.count(Record::Accepted), 2u);
    EXPECT_TRUE(client->isConnected());
}

TEST_F(ClientLink, RefusedConnectReportsStatus5UntilConnected)
{
    uint16_t port;
    {
        // The probe only finds a port that was free a moment ago. Once it is gone nobody listens
        // there, and connects are refused.
        GatewayPeer probe;
        port = probe.port();
    }
    // Link time 100 times real time: status 5 every 50 ms, retries every 30 ms.
    LinkSettings fast = scaledSettings(100);
    TestClient client(log, port, kQuoteTag, manager.get(), true, false, fast);
    ASSERT_TRUE(waitUntil([&] { return queue.count(kQuoteTag, 5) >= 3; }));
    EXPECT_EQ(queue.count(kQuoteTag, 1), 0u);
    EXPECT_FALSE(client->isConnected());
    EXPECT_GE(countLines(log, "********* connect timeout."), 3u);

    // The peer keeps the same pace, so that its idle frames keep the link up.
    GatewayPeer::Options options;
    // The new peer must take the port the client keeps trying; on another one it would never be
    // found.
    options.port = port;
    options.settings = fast;
    GatewayPeer peer(options);
    ASSERT_EQ(peer.port(), port);
    ASSERT_TRUE(waitUntil([&] { return queue.count(kQuoteTag, 2) == 1; }));
    // The baseline is taken only after status 2, because reports may still arrive until the link
    // is up.
    size_t timeouts = queue.count(kQuoteTag, 5);
    // Six report intervals later no further report has come.
    std::this_thread::sleep_for(fast.realDuration(30000));
    EXPECT_EQ(queue.count(kQuoteTag, 5), timeouts);
    // How many reports of 5 come first depends on timing, so only the last two statuses are
    // compared.
    std::vector<int> statuses = queue.statuses(kQuoteTag);
    EXPECT_EQ(std::vector<int>(statuses.end() - 2, statuses.end()), (std::vector<int>{1, 2}));
}

TEST_F(ClientLink, IdleFramesAfter10sAndCloseAfter30sOfSilence)
{
    GatewayPeer peer;
    peer.setSilent(true);
    // 10 s of link time pass in 100 ms.
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false, scaledSettings(100));
    uint64_t first = peer.waitForAccepted();
    // At a scale of 100 the idle frames are due after 100 ms and 200 ms, and the close after 300
    // ms, so two of them fit in before it.
    ASSERT_TRUE(peer.waitForCount(Record::Idle, 2));
    // No 2 appears here because the silent peer never sends a key. The second 1 is the reconnect.
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 4, 1}));
    EXPECT_GE(countLines(log, "broke unexpectedly."), 1u);
    // The first link's number is checked because later connections to this silent peer may be
    // closed as well.
    EXPECT_TRUE(peer.waitFor([&](const GatewayPeer::Records& records) {
        for (const Record& record : records) {
            if (record.kind == Record::Closed && record.link == first)
                return true;
        }
        return false;
    }));
    // Idle frames are all the client sent: nothing else went out.
    EXPECT_TRUE(framesOf(peer, first).empty());
}

TEST_F(ClientLink, CheckWithin3sOfAnUnansweredOneIsRefusedAndNoReplyReconnects)
{
    GatewayPeer peer;
    peer.setAnswerChecks(false);
    // 3 s of link time pass in 150 ms.
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false, scaledSettings(20));
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2}));
    uint64_t link = peer.lastAccepted();
    client->checkConnection();
    // The first check is still unanswered, so this one is refused and only logged. The single
    // frame counted at the end shows that it never reached the wire.
    client->checkConnection();
    ASSERT_TRUE(waitForLine(log, "call check connection interval must > 3"));
    ASSERT_TRUE(waitForLine(log, "check connection timeout call disconnect."));
    // The time-out of the first check closes the link with status 4, and the client then connects
    // anew and gets a new key.
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_EQ(framesOf(peer, link).size(), 1u);
}

// A reply stops the 3 s check-reply timer: the link stays up long after.
TEST_F(ClientLink, ReplyStopsTheCheckTimer)
{
    GatewayPeer::Options options;
    // 3 s of link time pass in 30 ms; the peer keeps the same pace.
    options.settings = scaledSettings(100);
    GatewayPeer peer(options);
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false, options.settings);
    ASSERT_TRUE(queue.waitForInOrder(kQuoteTag, {1, 2}));
    client->checkConnection();
    // The test waits for the reply before it starts to measure, so that the quiet time below
    // begins with the check already answered.
    ASSERT_TRUE(waitForLine(log, "server reply check connection."));
    // Five timer intervals later: no time-out and no close.
    std::this_thread::sleep_for(options.settings.realDuration(15000));
    EXPECT_EQ(countLines(log, "check connection timeout."), 0u);
    EXPECT_EQ(queue.count(kQuoteTag, 4), 0u);
    EXPECT_TRUE(client->isConnected());
}

TEST_F(ClientLink, CheckRightAfterAReplyIsSent)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    client->checkConnection();
    ASSERT_TRUE(waitForLine(log, "server reply check connection."));
    // The 3 s limit holds only while a check is unanswered. The reply has ended the first check,
    // so this one goes out at once and the peer counts two frames.
    client->checkConnection();
    ASSERT_TRUE(waitForLine(log, "server reply check connection.", 2));
    EXPECT_EQ(countLines(log, "call check connection interval must"), 0u);
    EXPECT_EQ(peer.count(Record::Frame), 2u);
    // Replies are taken by the link, never queued.
    EXPECT_TRUE(queue.data(kQuoteTag).empty());
}

// Goes through the reasons for refusing a send: no connection, a connection without a key, a
// packet with a failed write, and a packet with nothing in it.
TEST_F(ClientLink, SendsAreRefusedUntilTheLinkCanSend)
{
    MsgPacket message = makeMessage(505, "early");
    {
        uint16_t port;
        {
            GatewayPeer probe;
            port = probe.port();
        }
        TestClient down(log, port, kQuoteTag, manager.get(), true, false);
        EXPECT_FALSE(down->isConnected());
        EXPECT_FALSE(down->sendDirect(message));
        EXPECT_FALSE(down->sendBlocking(message));
    }
    // The first client used the same tag, so whatever it reported is dropped before the waits for
    // the second one.
    queue.forget();
    GatewayPeer peer;
    peer.setSilent(true);
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1}));
    // Connected, but the gateway would read a body sent before the key as
    // scrambled: refused.
    EXPECT_TRUE(client->isConnected());
    EXPECT_FALSE(client->sendDirect(message));
    ASSERT_TRUE(peer.sendRaw(peer.waitForAccepted(), std::string("\x00\x06\x40\xE2\x01\x00", 6)));
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    EXPECT_TRUE(client->sendDirect(message));

    MsgPacket broken = makeMessage(506, "field missing");
    // A write from null marks the packet as failed. The link refuses it as a whole, so the gateway
    // never gets a message with a field missing.
    broken.writeBytes(nullptr, 4);
    ASSERT_TRUE(broken.writeFailed());
    EXPECT_FALSE(client->sendDirect(broken));
    EXPECT_FALSE(client->sendDirect(MsgPacket()));
}

// A body scrambled for one connection but sent on the next would be unscrambled with the wrong key
// and arrive as garbage. Sending without pause while the peer closes the link again and again
// would bring this out.
TEST_F(ClientLink, NothingQueuedBeforeACloseLeavesUnderAnotherKey)
{
    GatewayPeer peer;
    std::atomic<bool> sending{true};
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    const std::string pattern(200, 'q');
    std::thread sender([&] {
        // The result is ignored on purpose: between a close and the next key the sends are
        // refused.
        while (sending)
            client->sendDirect(makeMessage(507, pattern));
    });
    // Each close drops the queue and the next connection has a new key.
    for (int round = 1; round <= 3; ++round) {
        size_t seen = peer.count(Record::Data);
        // Ten more bodies must have arrived first, so that each close hits a link that is busy
        // sending.
        ASSERT_TRUE(peer.waitForCount(Record::Data, seen + 10));
        peer.close(peer.lastAccepted());
        // The first connection counts too, so round 1 waits for 2 accepted connections and round 3
        // for 4.
        ASSERT_TRUE(peer.waitForCount(Record::Accepted, size_t(round + 1)));
    }
    ASSERT_TRUE(peer.waitForCount(Record::Data, peer.count(Record::Data) + 10));
    sending = false;
    sender.join();
    std::string expected = bodyOf(makeMessage(507, pattern));
    // All connections are checked together; one body that differs from the pattern is enough to
    // fail.
    for (const std::string& body : dataOf(peer))
        ASSERT_EQ(body, expected);
}

TEST_F(ClientLink, FreedClientQueuesNothingMore)
{
    // Freeing null must simply return.
    NetCoreMgr::FreeClientSocket(nullptr);
    GatewayPeer peer;
    // Made without the TestClient wrapper because the moment of the free is what is tested; the
    // pointer is not used after it.
    ClientBase* client = NetCoreMgr::CreateClinetSocket("127.0.0.1", peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t link = peer.lastAccepted();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        while (flooding)
            peer.send(link, makeMessage(508, "flood"));
    });
    ASSERT_TRUE(waitUntil([&] { return manager->getRecvCount() > 2; }));
    // Counted before the free, so that the wait below is for the line this free writes.
    size_t freed = countLines(log, "Free socket:");
    NetCoreMgr::FreeClientSocket(client);
    // The free returned before the teardown ended; the application clears the
    // queue right after it. The link goes on reading the flood until it is
    // stopped, and then closes: none of it may reach the queue.
    manager->clearAll();
    ASSERT_TRUE(waitForLine(log, "Free socket:", freed + 1));
    flooding = false;
    flood.join();
    EXPECT_EQ(manager->getRecvCount(), 0);
}

TEST_F(ClientLink, RestartMovesToTheNewAddressWithoutOldData)
{
    GatewayPeer first;
    GatewayPeer second;
    TestClient client(log, first.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    uint64_t link = first.lastAccepted();
    std::atomic<bool> flooding{true};
    std::thread flood([&] {
        while (flooding)
            first.send(link, makeMessage(509, "old"));
    });
    // Messages of the old connection must already be queued, or the restart would have nothing to
    // leave behind.
    ASSERT_TRUE(waitUntil([&] { return manager->getRecvCount() > 2; }));
    client->restart("127.0.0.1", second.port());
    manager->clearAll();
    queue.forget();
    ASSERT_TRUE(second.waitForCount(Record::Accepted, 1));
    flooding = false;
    flood.join();
    // The 4 belongs to the old connection. It is expected even after forget(), since restart()
    // returns before the old link has closed.
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {4, 1, 2}));
    ASSERT_TRUE(second.send(second.lastAccepted(), makeMessage(510, "new")));
    ASSERT_TRUE(waitUntil([&] { return !queue.data(kQuoteTag).empty(); }));
    // A 509 here would be a message from the first peer that got into the queue after clearAll().
    for (const QueuedMessage& message : queue.data(kQuoteTag))
        EXPECT_EQ(message.command, 510);
}

TEST_F(ClientLink, StopThenRestartRunsAgain)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    // Stopping waits for the link to end: the log line and status 4 are checked right after it,
    // with no waiting.
    client->stop();
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(countLines(log, "service pump end."), 1u);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 2, 4}));
    // The restart starts a new pump before it returns, so exactly one more start line must be
    // there at once. The client keeps its tag.
    size_t pumpsStarted = countLines(log, "service pump started.");
    client->restart("127.0.0.1", peer.port());
    EXPECT_EQ(countLines(log, "service pump started."), pumpsStarted + 1);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2, 4, 1, 2}));
    EXPECT_EQ(client->getTag(), kQuoteTag);
}

}  // namespace

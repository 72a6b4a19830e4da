#include "LinkTestKit.h"
#include "RawPeer.h"
#include "netcore/CPacketMgr.h"
#include "netcore/client_socket_service.h"
#include "netcore/kx_socket.h"
#include "netcore/st_listen_server.h"
#include "peers/GatewayPeer.h"
#include "support/OverflowProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

using Record = GatewayPeer::Record;

class SocketFramework : public LinkTest {
protected:
    static MsgPacket largeMessage(uint16_t command, char fill)
    {
        MsgPacket message;
        message.resetCmd16(command);
        const std::string body(30000, fill);
        message.writeBytes(body.data(), uint32_t(body.size()));
        return message;
    }
};

// While more than 1 MiB of framed bytes wait, sends are refused; a waiting
// send goes in as soon as a batch has left the queue, and gives up when the
// link drops.
TEST_F(SocketFramework, SendQueueIsBoundedAtOneMebibyte)
{
    RawPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), false, false);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1}));

    // The peer reads nothing: once the system's buffers are full the queue
    // grows until the bound. Full means refused for a while: the system may
    // still take some bytes after the first refusal.
    const MsgPacket message = largeMessage(600, 'm');
    size_t accepted = 0;
    auto fill = [&] {
        do {
            while (client->sendDirect(message))
                ++accepted;
        } while (waitUntil([&] { return client->sendDirect(message); }, std::chrono::milliseconds(100)));
    };
    fill();
    EXPECT_GT(accepted * 30004, size_t(1) << 20);
    EXPECT_FALSE(client->sendDirect(message));

    std::atomic<int> waited{-1};
    std::thread sender([&] { waited = client->sendBlocking(message) ? 1 : 0; });
    EXPECT_FALSE(waitUntil([&] { return waited != -1; }, std::chrono::milliseconds(200)));
    // Reading makes room: the write in flight ends, the next batch leaves
    // the queue and the waiting send goes in.
    ASSERT_TRUE(waitUntil([&] {
        peer.read(std::chrono::milliseconds(1));
        return waited != -1;
    }));
    sender.join();
    EXPECT_EQ(waited, 1);

    // Full again, and the connection drops while a send waits.
    fill();
    waited = -1;
    std::thread giving([&] { waited = client->sendBlocking(message) ? 1 : 0; });
    EXPECT_FALSE(waitUntil([&] { return waited != -1; }, std::chrono::milliseconds(100)));
    peer.closeConnection();
    ASSERT_TRUE(waitUntil([&] { return waited != -1; }));
    giving.join();
    EXPECT_EQ(waited, 0);
}

// A gateway link whose handler is held up stops reading once 1 MiB waits in
// its receive buffer, and reads on when the handler has caught up; every
// message arrives once, in order.
TEST_F(SocketFramework, ReceiveBufferPausesReadingAtOneMebibyte)
{
    GatewayPeer peer;
    std::mutex gate;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> handled{0};
    peer.onCommand(601, [&](GatewayPeer&, uint64_t, MsgPacket&) {
        std::unique_lock<std::mutex> lock(gate);
        opened.wait(lock, [&] { return open; });
        ++handled;
    });
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    const uint64_t link = peer.lastAccepted();
    std::shared_ptr<kx_socket> gateway = peer.server().findLink(link);
    ASSERT_TRUE(gateway);

    const int messages = 200;  // about 6 MiB
    std::thread sender([&] {
        for (int i = 0; i < messages; ++i) {
            MsgPacket message = largeMessage(601, char('a' + i % 26));
            client->sendBlocking(message);
        }
    });
    ASSERT_TRUE(waitUntil([&] { return gateway->isCongested(); }));
    const uint64_t received = gateway->statistics().receivedBytes;
    // One read beyond the bound at most, and nothing read while congested.
    EXPECT_LT(received, (uint64_t(1) << 20) + 2 * 32000);
    EXPECT_FALSE(waitUntil([&] { return gateway->statistics().receivedBytes != received; },
                           std::chrono::milliseconds(150)));
    {
        std::lock_guard<std::mutex> lock(gate);
        open = true;
    }
    opened.notify_all();
    sender.join();
    ASSERT_TRUE(waitUntil([&] { return handled == messages; }));
    // The pause ends on the resume timer's next look, not with the handler.
    EXPECT_TRUE(waitUntil([&] { return !gateway->isCongested(); }));
    std::vector<std::string> bodies;
    for (const Record& record : peer.records()) {
        if (record.kind == Record::Data)
            bodies.push_back(record.bytes);
    }
    ASSERT_EQ(bodies.size(), size_t(messages));
    for (int i = 0; i < messages; ++i)
        ASSERT_EQ(bodies[size_t(i)][2], char('a' + i % 26)) << i;
    const sockfw::tcp::link_statistic counted = gateway->statistics();
    EXPECT_EQ(counted.receivedMessages, uint64_t(messages));
    EXPECT_EQ(counted.dispatchedMessages, uint64_t(messages));
}

// The statistics of a client link follow what it sent and received.
TEST_F(SocketFramework, StatisticsCountTheTraffic)
{
    GatewayPeer peer;
    TestClient client(log, peer.port(), kQuoteTag, manager.get(), true, false);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    auto* service = dynamic_cast<client_socket_service*>(client.operator->());
    ASSERT_NE(service, nullptr);
    const time_t before = time(nullptr);
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(client->sendDirect(makeMessage(602, "counted")));
    ASSERT_TRUE(peer.waitForCount(Record::Data, 5));
    ASSERT_TRUE(peer.send(peer.lastAccepted(), makeMessage(603, "back")));
    ASSERT_TRUE(waitUntil([&] { return queue.data(kQuoteTag).size() == 1; }));

    const sockfw::tcp::link_statistic counted = service->link().statistics();
    EXPECT_EQ(counted.sentMessages, 5u);
    EXPECT_EQ(counted.sentBytes, 5u * (2 + bodyOf(makeMessage(602, "counted")).size()));
    // The key and the message.
    EXPECT_EQ(counted.receivedMessages, 2u);
    EXPECT_EQ(counted.receivedBytes, 4 + bodyOf(makeMessage(603, "back")).size());
    EXPECT_EQ(counted.dispatchedMessages, 2u);
    EXPECT_GE(counted.establishTime, before - 10);
    EXPECT_GE(counted.lastSendTime, counted.establishTime);
    EXPECT_GE(counted.lastRecvTime, counted.establishTime);
    EXPECT_EQ(counted.closeTime, 0);
    EXPECT_STREQ(service->link().typeName(), "TCP (client endpoint)");
    EXPECT_EQ(service->link().typeId(), 1);
}

// Stopping the pump of a connected client shuts its link down gracefully
// and waits until the peer has closed too.
TEST_F(SocketFramework, PumpStopShutsDownGracefullyAndWaits)
{
    GatewayPeer peer;
    client_socket_service service{LinkSettings()};
    service.link().setServerAddress("127.0.0.1", peer.port());
    service.link().setPacketMgr(manager.get());
    service.setTag(kQuoteTag);
    service.setScramble(true);
    service.start_service(1);
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1, 2}));
    service.stop_service();
    EXPECT_EQ(service.link().status(), sockfw::tcp::link_status::broken);
    EXPECT_EQ(countLines(log, "being shut down gracefully."), 1u);
    EXPECT_EQ(countLines(log, "failed to graceful shutdown"), 0u);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(peer.waitForCount(Record::Closed, 1));
}

TEST_F(SocketFramework, GracefulShutdownGivesUpAfterFiveSeconds)
{
    RawPeer peer;
    // 5 s of link time pass in 50 ms.
    client_socket_service service{scaledSettings(100)};
    service.link().setServerAddress("127.0.0.1", peer.port());
    service.link().setPacketMgr(manager.get());
    service.setTag(kQuoteTag);
    service.start_service(1);
    ASSERT_TRUE(peer.accept());
    ASSERT_TRUE(queue.waitForStatuses(kQuoteTag, {1}));
    // The peer never closes its side.
    service.stop_service();
    EXPECT_EQ(countLines(log, "failed to graceful shutdown within 5 seconds"), 1u);
    EXPECT_EQ(service.link().status(), sockfw::tcp::link_status::broken);
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{1, 4}));
}

// On a stopped context no handler runs any more: nothing starts, and a close
// completes at once instead of waiting for handlers.
TEST_F(SocketFramework, StoppedContextStartsNothingAndClosesAtOnce)
{
    client_socket_service service{LinkSettings()};
    service.link().setPacketMgr(manager.get());
    service.setTag(kQuoteTag);
    ASSERT_TRUE(service.link().start());
    service.context().stop();
    service.link().forceShutdown(false);
    EXPECT_EQ(service.link().status(), sockfw::tcp::link_status::broken);
    EXPECT_FALSE(service.link().isStarted());
    EXPECT_EQ(queue.statuses(kQuoteTag), (std::vector<int>{4}));
    EXPECT_EQ(countLines(log, "on_close()"), 1u);
    EXPECT_FALSE(service.link().start());
}

// The link's worker thread survives using up its stack long enough for the
// crash handler: a packet manager that recurses without end stands in for
// whatever a worker might do.
TEST(LinkThreads, WorkerHasASignalStack)
{
    EXPECT_EQ(overflowProbe([] {
                  class Recursing : public CPacketMgr<MsgPacket> {
                  public:
                      void getFreePackets(MsgPacket**, int) override { useUpTheStack(0); }
                  };
                  static Recursing manager;
                  static GatewayPeer peer;
                  NetCoreMgr::CreateClinetSocket("127.0.0.1", peer.port(), kQuoteTag, &manager, true, false);
              }),
              kOverflowCaught);
}

}  // namespace

/*
 * Moves packets through the manager's two stores and checks counts, pointers and order at every
 * step. A packet goes from the pool of free packets to the test, from there into the receive
 * queue, out again by a pop, and back to the pool when it is freed. Each test makes a manager of
 * its own, so its counts start at zero. The last test shares one manager between four producing
 * threads and one consumer.
 */
#include "netcore/PacketManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(PacketMgr, EmptyQueue)
{
    auto manager = makeManager();
    EXPECT_EQ(manager->popRecvPacket(), nullptr);
    EXPECT_EQ(manager->getRecvCount(), 0);
    // A new manager holds no packets; the pool is filled by the first request.
    EXPECT_EQ(manager->getFreeCount(), 0);
}

TEST(PacketMgr, PoolGrowsByFifty)
{
    auto manager = makeManager();
    MsgPacket* packet = manager->getFreePacket();
    ASSERT_NE(packet, nullptr);
    // The first request adds 50 packets and hands one out, which leaves 49.
    EXPECT_EQ(manager->getFreeCount(), 49);
    manager->freePacket(packet);
    EXPECT_EQ(manager->getFreeCount(), 50);
}

// Many at once behave as one after another: the pool hands out its oldest
// packets first and grows by fifty, the queue keeps the order given.
TEST(PacketMgr, ManyAtOnce)
{
    auto manager = makeManager();
    MsgPacket* first = manager->getFreePacket();
    manager->freePacket(first);  // now the newest of the pool
    std::vector<MsgPacket*> taken(60);
    manager->getFreePackets(taken.data(), 60);
    EXPECT_EQ(manager->getFreeCount(), 40);  // 50 - 50 + 50 - 10
    // The first request left 49 packets and freeing put this one behind them, so it comes out as
    // number 50, at index 49.
    EXPECT_EQ(taken[49], first);
    for (int i = 0; i < 60; ++i)
        taken[size_t(i)]->resetCmd16(uint16_t(i));
    manager->pushRecvPackets(taken.data(), 30);
    manager->pushRecvPackets(taken.data() + 30, 30);
    for (int i = 0; i < 60; ++i) {
        MsgPacket* packet = manager->popRecvPacket();
        ASSERT_EQ(packet, taken[size_t(i)]);
        manager->freePacket(packet);
    }
    EXPECT_EQ(manager->popRecvPacket(), nullptr);
}

TEST(PacketMgr, QueueIsFirstInFirstOut)
{
    auto manager = makeManager();
    std::vector<MsgPacket*> pushed;
    for (int i = 0; i < 5; ++i) {
        MsgPacket* packet = manager->getFreePacket();
        packet->resetCmd16(uint16_t(i));
        manager->pushRecvPacket(packet);
        pushed.push_back(packet);
    }
    EXPECT_EQ(manager->getRecvCount(), 5);
    for (int i = 0; i < 5; ++i) {
        MsgPacket* packet = manager->popRecvPacket();
        EXPECT_EQ(packet, pushed[i]);
        EXPECT_EQ(packet->getCmd(), uint32_t(i));
        manager->freePacket(packet);
    }
}

TEST(PacketMgr, PoolReusesOldestFirstAndKeepsOldFields)
{
    auto manager = makeManager();
    std::vector<MsgPacket*> taken;
    for (int i = 0; i < 50; ++i)
        taken.push_back(manager->getFreePacket());  // pool now empty
    taken[0]->setSourceId(60002);
    taken[0]->setExtra(8);
    // The pool is empty here, so these two become its only packets, with taken[0] the older.
    manager->freePacket(taken[0]);
    manager->freePacket(taken[1]);
    MsgPacket* again = manager->getFreePacket();
    EXPECT_EQ(again, taken[0]);
    // The pool does not clear a packet, so whoever takes one must set each field that matters.
    EXPECT_EQ(again->getSourceId(), 60002u);
    EXPECT_EQ(again->getExtra(), 8);
    // Starts at 2 because taken[1] is still in the pool and taken[0] is held as `again`; freeing
    // either here would free it twice.
    for (size_t i = 2; i < taken.size(); ++i)
        manager->freePacket(taken[i]);
    manager->freePacket(again);
}

// The queue keeps its order and skips null entries while it wraps around
// its slots and grows in the middle of a lap.
TEST(PacketMgr, QueueOrderHoldsAcrossWrapsAndGrowth)
{
    auto manager = makeManager();
    std::vector<MsgPacket*> packets(300);
    manager->getFreePackets(packets.data(), int(packets.size()));
    size_t pushed = 0;
    size_t popped = 0;
    std::vector<MsgPacket*> taken(64);
    // Pushes outrun pops by a few each round, so the queue wraps and grows.
    for (int round = 0; pushed < packets.size(); ++round) {
        // Batches of 7 to 11 packets against 5 pops leave 2 to 6 more in the queue each round; the
        // last batch is cut to what is left of the 300.
        const size_t count = std::min<size_t>(size_t(7 + round % 5), packets.size() - pushed);
        std::vector<MsgPacket*> batch(packets.begin() + long(pushed), packets.begin() + long(pushed + count));
        // The null goes into a copy of the range and is not added to `pushed`, so the count
        // checked below holds only if the queue skips it.
        batch.insert(batch.begin() + long(count / 2), nullptr);
        manager->pushRecvPackets(batch.data(), int(batch.size()));
        pushed += count;
        const int got = manager->popRecvPackets(taken.data(), 5);
        for (int i = 0; i < got; ++i)
            ASSERT_EQ(taken[size_t(i)], packets[popped++]);
    }
    EXPECT_EQ(manager->getRecvCount(), int(pushed - popped));
    // A pop from an empty queue returns 0, which ends the loop.
    while (const int got = manager->popRecvPackets(taken.data(), int(taken.size()))) {
        for (int i = 0; i < got; ++i)
            ASSERT_EQ(taken[size_t(i)], packets[popped++]);
    }
    EXPECT_EQ(popped, packets.size());
    EXPECT_EQ(manager->popRecvPackets(taken.data(), -1), 0);
    manager->freePackets(packets.data(), int(packets.size()));
}

TEST(PacketMgr, ClearAllEmptiesOnlyTheQueue)
{
    auto manager = makeManager();
    manager->pushRecvPacket(manager->getFreePacket());
    manager->pushRecvPacket(manager->getFreePacket());
    manager->clearAll();
    EXPECT_EQ(manager->getRecvCount(), 0);
    // Two of the 50 packets were taken and queued; clearing the queue does not put them back into
    // the pool, so 48 stay.
    EXPECT_EQ(manager->getFreeCount(), 48);
}

TEST(PacketMgr, ConcurrentProducersOneConsumer)
{
    auto manager = makeManager();
    constexpr int kProducers = 4;
    constexpr int kEach = 5000;
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                MsgPacket* packet = manager->getFreePacket();
                // The command carries the producer's number and the body its running index, so the
                // consumer can check each producer's order separately.
                packet->resetCmd16(uint16_t(p));
                packet->writeInt32(i);
                manager->pushRecvPacket(packet);
            }
        });
    }
    std::vector<int> next(kProducers, 0);
    int received = 0;
    bool ordered = true;
    // Counts packets instead of stopping at an empty queue, because the queue may run dry while
    // producers are still working.
    while (received < kProducers * kEach) {
        MsgPacket* packet = manager->popRecvPacket();
        if (packet == nullptr) {
            std::this_thread::yield();
            continue;
        }
        int32_t index = -1;
        // Skips the two bytes of the command, so the read starts at the index written behind it.
        packet->setReadPos(2);
        packet->readInt32(index);
        int producer = int(packet->getCmd());
        if (index != next[producer])
            ordered = false;
        // Goes on from the index just seen, so one gap does not make every later packet look
        // wrong; `ordered` stays false all the same.
        next[producer] = index + 1;
        manager->freePacket(packet);
        ++received;
    }
    for (auto& thread : producers)
        thread.join();
    EXPECT_TRUE(ordered);  // each producer's packets keep their order
    EXPECT_EQ(manager->getRecvCount(), 0);
}

}  // namespace

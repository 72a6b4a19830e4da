#include "netcore/PacketSink.h"

#include "netcore/LogCapture.h"
#include "netcore/PacketManager.h"
#include "netcore/Scramble.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// A body as it comes over a link scrambled with `key`.
std::string wireBody(uint16_t command, const std::string& rest, const KeyStream& key)
{
    std::string body = std::string{char(command & 0xFF), char(command >> 8)} + rest;
    key.apply(reinterpret_cast<uint8_t*>(&body[0]), body.size());
    return body;
}

bool pushWire(PacketSink::Batch& batch, const std::string& body, uint64_t source, const KeyStream& key)
{
    return batch.pushData(reinterpret_cast<const uint8_t*>(body.data()), uint32_t(body.size()), source, key);
}

struct Taken {
    uint32_t command;
    uint64_t source;
    std::string body;
};

// Takes everything queued, checks that no packet is queued twice and gives
// the packets back.
std::vector<Taken> drain(PacketMgrBase<MsgPacket>& manager)
{
    std::vector<Taken> taken;
    std::set<MsgPacket*> seen;
    while (MsgPacket* packet = manager.popRecvPacket()) {
        EXPECT_TRUE(seen.insert(packet).second) << "a packet queued twice";
        taken.push_back({packet->getCmd(), packet->getSourceId(),
                         std::string(reinterpret_cast<const char*>(packet->data()), packet->length())});
        manager.freePacket(packet);
    }
    return taken;
}

// More messages than the batch expected, a status among them and a body that
// cannot be loaded: the queue gets exactly the loaded ones, unscrambled and
// in order, and every packet taken from the pool is either queued or back in
// it.
TEST(PacketSink, BatchQueuesInOrderAndReturnsWhatItDidNotUse)
{
    LogCapture log;
    auto manager = makeManager();
    PacketSink sink;
    sink.attach(manager.get());
    const KeyStream key("4294967295");
    const std::string tooLong(64000, 'x');
    {
        PacketSink::Batch batch(sink, 2);
        EXPECT_TRUE(pushWire(batch, wireBody(600, "first", key), 7, key));
        batch.pushStatus(60002, 2);
        EXPECT_TRUE(pushWire(batch, wireBody(601, "second", key), 7, key));
        EXPECT_TRUE(pushWire(batch, std::string(1, '\x01'), 7, key));  // shorter than a command
        EXPECT_TRUE(pushWire(batch, tooLong, 7, key));                  // over the bound
        EXPECT_TRUE(pushWire(batch, wireBody(602, std::string(300, 'q'), key), 8, key));
        EXPECT_TRUE(pushWire(batch, wireBody(603, "", key), 8, key));
    }
    EXPECT_EQ(manager->getRecvCount() + manager->getFreeCount(), 50);
    const std::vector<Taken> taken = drain(*manager);
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken[0].command, 600u);
    EXPECT_EQ(taken[0].body, std::string("\x58\x02", 2) + "first");
    EXPECT_EQ(taken[0].source, 7u);
    EXPECT_EQ(taken[1].command, 60002u);
    EXPECT_EQ(taken[1].source, 60002u);
    EXPECT_EQ(taken[2].command, 601u);
    EXPECT_EQ(taken[3].command, 602u);
    EXPECT_EQ(taken[3].body.substr(2), std::string(300, 'q'));
    EXPECT_EQ(taken[3].source, 8u);
    EXPECT_EQ(taken[4].command, 603u);
    EXPECT_EQ(taken[4].body.size(), 2u);
    EXPECT_EQ(manager->getFreeCount(), 50);
}

// Batches one after another reuse the pool's packets: the pool does not grow
// while the queue is drained between them.
TEST(PacketSink, BatchesReuseThePool)
{
    auto manager = makeManager();
    PacketSink sink;
    sink.attach(manager.get());
    for (int round = 0; round < 5; ++round) {
        {
            PacketSink::Batch batch(sink, 30);
            for (uint16_t i = 0; i < 30; ++i)
                EXPECT_TRUE(pushWire(batch, wireBody(i, "body", KeyStream::plain()), 1, KeyStream::plain()));
        }
        const std::vector<Taken> taken = drain(*manager);
        ASSERT_EQ(taken.size(), 30u);
        for (uint16_t i = 0; i < 30; ++i)
            EXPECT_EQ(taken[i].command, i);
        EXPECT_EQ(manager->getFreeCount(), 50);
    }
}

// Muted, data is dropped and its packets stay in the pool, statuses still
// pass; without a queue nothing is taken and data is reported as not
// delivered.
TEST(PacketSink, MutedAndDetached)
{
    auto manager = makeManager();
    PacketSink sink;
    sink.attach(manager.get());
    sink.muteData(true);
    {
        PacketSink::Batch batch(sink, 3);
        EXPECT_TRUE(pushWire(batch, wireBody(600, "dropped", KeyStream::plain()), 1, KeyStream::plain()));
        batch.pushStatus(60002, 4);
    }
    std::vector<Taken> taken = drain(*manager);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].command, 60002u);
    EXPECT_EQ(manager->getFreeCount(), 50);

    sink.attach(nullptr);
    {
        PacketSink::Batch batch(sink, 1);
        EXPECT_FALSE(pushWire(batch, wireBody(600, "lost", KeyStream::plain()), 1, KeyStream::plain()));
        batch.pushStatus(60002, 1);
    }
    EXPECT_EQ(manager->getRecvCount(), 0);
    EXPECT_EQ(manager->getFreeCount(), 50);
}

}  // namespace

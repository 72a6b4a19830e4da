#pragma once

#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"
#include "netcore/Prefetch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// A link's way into the application's packet queue. The link's worker pushes
// through it; the application's thread may detach the queue or mute data at
// any time, and once that call returns nothing more arrives: every push
// holds the sink's lock from taking pool packets to queueing them.
class PacketSink {
public:
    // Pushes that go out together: holds the sink's lock while it lives and
    // queues what was pushed in order when it ends (or earlier, when more
    // was pushed than it expected), taking pool packets and the queue's lock
    // once for all of them. Packets are handed out from the taken ones in
    // order and a refused one is handed out again, so the pushed ones are
    // always the first of them: no list of their own. Made on one thread and
    // used there.
    class Batch {
    public:
        static constexpr size_t kPrefetchDistance = 8;

        // `expected`: about how many messages will be pushed.
        Batch(PacketSink& sink, size_t expected);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // A status message: the tag as command, the status, then the address
        // text when given; the source id is the tag.
        void pushStatus(uint16_t tag, uint16_t status, const std::string* address = nullptr);
        // A received body (at least 2 bytes, as it came: unscrambled with
        // `key` into its packet) as a data message. False when no queue is
        // attached (the caller may log the size instead).
        bool pushData(const uint8_t* body, uint32_t size, uint64_t sourceId, const KeyStream& key)
        {
            if (m_manager == nullptr)
                return false;
            if (m_sink.m_dataMuted)
                return true;
            MsgPacket* packet = freePacket();
            if (!packet->parseReceived(body, size, key)) {
                // Not used: it is the next one handed out again.
                --m_nextSpare;
                return true;
            }
            packet->setSourceId(sourceId);
            return true;
        }

    private:
        static constexpr size_t kLine = 64;
        static constexpr size_t kMostPrefetchedBytes = 4096;

        MsgPacket* freePacket()
        {
            if (m_nextSpare == m_spareEnd)
                takeSpares();
            prefetchAhead();
            return m_spare[m_nextSpare++];
        }
        // The packets come back to the pool after a whole queue of others,
        // long since pushed out of the cache: the ones handed out a few turns
        // later are fetched meanwhile, first the packet (its fields and the
        // bytes of a small message: every line it spans, as heap blocks are
        // not line-aligned), then, once it has had time to arrive, the bytes
        // of a larger message that lie outside it, as many as its last
        // message had. (Reading where a packet's bytes lie before the packet
        // has arrived would stall every message on it.)
        void prefetchAhead() const
        {
            const size_t packetAhead = m_nextSpare + 3 * kPrefetchDistance;
            if (packetAhead < m_spareEnd)
                prefetchLines(reinterpret_cast<uintptr_t>(m_spare[packetAhead]), sizeof(MsgPacket));
            const size_t storageAhead = m_nextSpare + kPrefetchDistance;
            if (storageAhead >= m_spareEnd)
                return;
            const MsgPacket* packet = m_spare[storageAhead];
            const uintptr_t first = reinterpret_cast<uintptr_t>(packet->data());
            if (first - reinterpret_cast<uintptr_t>(packet) < sizeof(MsgPacket))
                return;
            prefetchLines(first, std::min<size_t>(packet->length(), kMostPrefetchedBytes));
        }
        static void prefetchLines(uintptr_t first, size_t size)
        {
            for (uintptr_t line = first & ~uintptr_t(kLine - 1); line < first + size; line += kLine)
                prefetchLine(reinterpret_cast<const char*>(line));
        }
        // Queues what was pushed so far.
        void queuePushed();
        // Queues what was pushed so far and takes pool packets for what the
        // batch may still push.
        void takeSpares();

        PacketSink& m_sink;
        std::lock_guard<std::mutex> m_lock;
        PacketMgrBase<MsgPacket>* m_manager;
        // Pool packets taken: the first m_spareEnd of m_spare (which keeps its
        // size, so that it is not refilled with nulls for every batch). Those
        // before m_nextSpare are pushed, the rest are still to hand out.
        std::vector<MsgPacket*>& m_spare;
        size_t m_spareEnd = 0;
        size_t m_nextSpare = 0;
        size_t m_expected;
        size_t m_queued = 0;
    };

    void attach(PacketMgrBase<MsgPacket>* manager);
    // While muted, received bodies are dropped; statuses still pass.
    void muteData(bool muted);

    // One status at once, as a batch of one.
    void pushStatus(uint16_t tag, uint16_t status, const std::string* address = nullptr);

private:
    std::mutex m_mutex;
    PacketMgrBase<MsgPacket>* m_manager = nullptr;
    bool m_dataMuted = false;
    // Under the lock: pool packets taken for the batch in progress, oldest
    // first.
    std::vector<MsgPacket*> m_spare;
};

#pragma once

#include "netcore/MsgPacket.h"
#include "netcore/PacketMgrBase.h"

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
    // queues what was pushed in order when it ends, taking pool packets and
    // the queue's lock once for all of them. Made on one thread and used
    // there.
    class Batch {
    public:
        // `expected`: about how many messages will be pushed.
        Batch(PacketSink& sink, size_t expected);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // A status message: the tag as command, the status, then the address
        // text when given; the source id is the tag.
        void pushStatus(uint16_t tag, uint16_t status, const std::string* address = nullptr);
        // A received body (at least 2 bytes) as a data message. False when no
        // queue is attached (the caller may log the size instead).
        bool pushData(const uint8_t* body, uint32_t size, uint64_t sourceId);

    private:
        MsgPacket* freePacket();

        PacketSink& m_sink;
        std::lock_guard<std::mutex> m_lock;
        PacketMgrBase<MsgPacket>* m_manager;
        std::vector<MsgPacket*>& m_spare;
        std::vector<MsgPacket*>& m_ready;
        size_t m_expected;
    };

    void attach(PacketMgrBase<MsgPacket>* manager);
    // While muted, received bodies are dropped; statuses still pass.
    void muteData(bool muted);

    // One message at once, as a batch of one.
    void pushStatus(uint16_t tag, uint16_t status, const std::string* address = nullptr);
    bool pushData(const uint8_t* body, uint32_t size, uint64_t sourceId);

private:
    std::mutex m_mutex;
    PacketMgrBase<MsgPacket>* m_manager = nullptr;
    bool m_dataMuted = false;
    // Under the lock: pool packets taken and not yet used, and the packets
    // of the batch in progress.
    std::vector<MsgPacket*> m_spare;
    std::vector<MsgPacket*> m_ready;
};

#pragma once

// The queue of received messages and the pool of spent ones that a link's
// worker thread fills and the application drains on its own thread.
template <typename Packet>
class PacketMgrBase {
public:
    // Deleting a manager through this interface frees it whole.
    virtual ~PacketMgrBase() = default;

    virtual void clearAll() = 0;
    virtual Packet* getFreePacket() = 0;
    virtual Packet* popRecvPacket() = 0;
    virtual void freePacket(Packet* packet) = 0;
    virtual void pushRecvPacket(Packet* packet) = 0;
    virtual int getRecvCount() = 0;
    virtual int getFreeCount() = 0;

    // The same for many packets at once, as getFreePacket and pushRecvPacket
    // one after another would: the links take and queue what one read
    // brought in one go.
    virtual void getFreePackets(Packet** packets, int count)
    {
        for (int i = 0; i < count; ++i)
            packets[i] = getFreePacket();
    }
    virtual void pushRecvPackets(Packet* const* packets, int count)
    {
        for (int i = 0; i < count; ++i)
            pushRecvPacket(packets[i]);
    }
};

#pragma once

#include <functional>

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
    // Called on the thread that queued, after it queued received packets;
    // set before any link fills the manager.
    virtual void setArrivalHook(std::function<void()> hook) = 0;

    // The same for many packets at once, as the single operations one after
    // another would: the links take and queue what one read brought in one
    // go, and a pump may take what is queued and give it back in one go.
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
    // Takes up to `most` queued packets, oldest first; how many it took.
    virtual int popRecvPackets(Packet** packets, int most)
    {
        int taken = 0;
        while (taken < most && (packets[taken] = popRecvPacket()) != nullptr)
            ++taken;
        return taken;
    }
    virtual void freePackets(Packet* const* packets, int count)
    {
        for (int i = 0; i < count; ++i)
            freePacket(packets[i]);
    }
};

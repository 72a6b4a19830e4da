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
};

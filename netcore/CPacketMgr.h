#pragma once

#include "netcore/PacketMgrBase.h"
#include "netcore/PacketRing.h"

#include <cstddef>
#include <functional>
#include <mutex>

// The packet manager: a receive queue and a pool, each behind its own mutex,
// held only for the list operation. Neither list allocates per packet, and
// many packets move in or out under one lock.
template <typename Packet, typename Base = PacketMgrBase<Packet>>
class CPacketMgr : public Base {
public:
    static constexpr int kPoolGrowth = 50;

    CPacketMgr() = default;
    CPacketMgr(const CPacketMgr&) = delete;
    CPacketMgr& operator=(const CPacketMgr&) = delete;

    // Packets still queued or pooled have no other owner.
    ~CPacketMgr() override
    {
        m_queue.deleteAll();
        m_pool.deleteAll();
    }

    void clearAll() override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.deleteAll();
    }

    Packet* getFreePacket() override
    {
        Packet* packet = nullptr;
        getFreePackets(&packet, 1);
        return packet;
    }

    // The oldest pooled packets first; an empty pool grows by fifty new ones.
    void getFreePackets(Packet** packets, int count) override
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (size_t taken = 0; taken < counted(count);) {
            if (m_pool.empty()) {
                Packet* fresh[kPoolGrowth];
                for (Packet*& packet : fresh)
                    packet = new Packet();
                m_pool.push(fresh, kPoolGrowth);
            }
            taken += m_pool.pop(packets + taken, counted(count) - taken);
        }
    }

    Packet* popRecvPacket() override
    {
        Packet* packet = nullptr;
        return popRecvPackets(&packet, 1) == 1 ? packet : nullptr;
    }

    int popRecvPackets(Packet** packets, int most) override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        return int(m_queue.pop(packets, counted(most)));
    }

    void freePacket(Packet* packet) override { freePackets(&packet, 1); }

    void freePackets(Packet* const* packets, int count) override
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        m_pool.push(packets, counted(count));
    }

    void pushRecvPacket(Packet* packet) override { pushRecvPackets(&packet, 1); }

    void pushRecvPackets(Packet* const* packets, int count) override
    {
        {
            std::lock_guard<std::mutex> lock(m_queueMutex);
            m_queue.push(packets, counted(count));
        }
        if (count > 0 && m_onArrival)
            m_onArrival();
    }

    // Called on the link's thread after packets were queued (the queue's
    // reader sleeps until something comes); set before any link fills it.
    void setArrivalHook(std::function<void()> hook) override { m_onArrival = std::move(hook); }

    int getRecvCount() override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        return int(m_queue.size());
    }

    int getFreeCount() override
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        return int(m_pool.size());
    }

private:
    // A negative count asks for nothing.
    static size_t counted(int count) { return count > 0 ? size_t(count) : 0; }

    PacketRing<Packet> m_queue;
    std::mutex m_queueMutex;
    PacketRing<Packet> m_pool;
    std::mutex m_poolMutex;
    std::function<void()> m_onArrival;
};

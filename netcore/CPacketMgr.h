#pragma once

#include "netcore/PacketMgrBase.h"

#include <deque>
#include <mutex>

// The packet manager: a receive queue and a pool, each behind its own mutex,
// held only for the list operation. Neither list allocates per packet.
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
        for (Packet* packet : m_queue)
            delete packet;
        for (Packet* packet : m_pool)
            delete packet;
    }

    void clearAll() override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (Packet* packet : m_queue)
            delete packet;
        m_queue.clear();
    }

    Packet* getFreePacket() override
    {
        Packet* packet = nullptr;
        getFreePackets(&packet, 1);
        return packet;
    }

    void getFreePackets(Packet** packets, int count) override
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (int i = 0; i < count; ++i) {
            if (m_pool.empty()) {
                for (int n = 0; n < kPoolGrowth; ++n)
                    m_pool.push_back(new Packet());
            }
            packets[i] = m_pool.front();
            m_pool.pop_front();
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
        int taken = 0;
        for (; taken < most && !m_queue.empty(); ++taken) {
            packets[taken] = m_queue.front();
            m_queue.pop_front();
        }
        return taken;
    }

    void freePacket(Packet* packet) override { freePackets(&packet, 1); }

    void freePackets(Packet* const* packets, int count) override
    {
        std::lock_guard<std::mutex> lock(m_poolMutex);
        for (int i = 0; i < count; ++i) {
            if (packets[i] != nullptr)
                m_pool.push_back(packets[i]);
        }
    }

    void pushRecvPacket(Packet* packet) override { pushRecvPackets(&packet, 1); }

    void pushRecvPackets(Packet* const* packets, int count) override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        for (int i = 0; i < count; ++i) {
            if (packets[i] != nullptr)
                m_queue.push_back(packets[i]);
        }
    }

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
    std::deque<Packet*> m_queue;
    std::mutex m_queueMutex;
    std::deque<Packet*> m_pool;
    std::mutex m_poolMutex;
};

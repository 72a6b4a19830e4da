#pragma once

#include "netcore/PacketMgrBase.h"

#include <list>
#include <mutex>

// The packet manager: a receive queue and a pool, each behind its own mutex,
// held only for the list operation.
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
        std::lock_guard<std::mutex> lock(m_poolMutex);
        if (m_pool.empty()) {
            for (int i = 0; i < kPoolGrowth; ++i)
                m_pool.push_back(new Packet());
        }
        Packet* packet = m_pool.front();
        m_pool.pop_front();
        return packet;
    }

    Packet* popRecvPacket() override
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queue.empty())
            return nullptr;
        Packet* packet = m_queue.front();
        m_queue.pop_front();
        return packet;
    }

    void freePacket(Packet* packet) override
    {
        if (packet == nullptr)
            return;
        std::lock_guard<std::mutex> lock(m_poolMutex);
        m_pool.push_back(packet);
    }

    void pushRecvPacket(Packet* packet) override
    {
        if (packet == nullptr)
            return;
        std::lock_guard<std::mutex> lock(m_queueMutex);
        m_queue.push_back(packet);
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
    std::list<Packet*> m_queue;
    std::mutex m_queueMutex;
    std::list<Packet*> m_pool;
    std::mutex m_poolMutex;
};

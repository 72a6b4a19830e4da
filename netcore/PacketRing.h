#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>

// A first-in first-out list of packet pointers in one ring of slots that
// doubles when full and never shrinks: taking and giving many packets is a
// run of slot copies, and a list that has reached its size allocates
// nothing more.
//
// Slots are written by one thread and read by another a whole lap later,
// so the ones a next push or pop will reach are rarely in the cache: each
// push asks for the free slots and each pop for the filled slots that a
// next one of its size reaches, to be fetched while the threads do other
// work. (Only those: a filled slot is not written again, nor a free one read,
// before the next push or pop gets there.)
template <typename Packet>
class PacketRing {
public:
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }

    // Appends the packets that are not null, in order.
    void push(Packet* const* packets, size_t count)
    {
        reserve(m_size + count);
        for (size_t i = 0; i < count; ++i) {
            // A null lands in the next slot and is overwritten by what follows.
            m_slots[(m_head + m_size) & m_mask] = packets[i];
            m_size += packets[i] != nullptr;
        }
        prefetchSlots(m_head + m_size, std::min(count, m_capacity - m_size));
    }

    // Takes up to `most` packets from the front; how many it took.
    size_t pop(Packet** packets, size_t most)
    {
        const size_t taken = most < m_size ? most : m_size;
        for (size_t i = 0; i < taken; ++i)
            packets[i] = m_slots[(m_head + i) & m_mask];
        m_head = (m_head + taken) & m_mask;
        m_size -= taken;
        prefetchSlots(m_head, std::min(taken, m_size));
        return taken;
    }

    // Deletes every packet held and empties the ring.
    void deleteAll()
    {
        for (size_t i = 0; i < m_size; ++i)
            delete m_slots[(m_head + i) & m_mask];
        m_head = 0;
        m_size = 0;
    }

private:
    static constexpr size_t kSlotsPerLine = 64 / sizeof(Packet*);
    static constexpr size_t kMostPrefetched = 1024;

    void prefetchSlots(size_t first, size_t count) const
    {
        const size_t end = first + std::min(count, kMostPrefetched);
        for (size_t slot = first; slot < end; slot += kSlotsPerLine)
            __builtin_prefetch(&m_slots[slot & m_mask], 1, 2);
    }

    void reserve(size_t needed)
    {
        if (needed <= m_capacity)
            return;
        size_t capacity = m_capacity == 0 ? 64 : m_capacity;
        while (capacity < needed)
            capacity *= 2;
        std::unique_ptr<Packet*[]> slots(new Packet*[capacity]);
        for (size_t i = 0; i < m_size; ++i)
            slots[i] = m_slots[(m_head + i) & m_mask];
        m_slots = std::move(slots);
        m_capacity = capacity;
        m_mask = capacity - 1;
        m_head = 0;
    }

    std::unique_ptr<Packet*[]> m_slots;
    size_t m_capacity = 0;
    size_t m_mask = 0;
    size_t m_head = 0;
    size_t m_size = 0;
};

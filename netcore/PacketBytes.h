#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The byte store of one message. Bytes that fit stay inside the object, so
// that a small message's bytes share cache lines with its packet's fields;
// larger ones go to the heap. Room is kept when the store shrinks, so a
// pooled packet allocates nothing once it has carried a message of its size.
//
// Bytes that a store grows by read as zeros. The store knows up to where its
// room may hold anything else and clears only that part, so that loading a
// message of the size the packet carried before writes just its bytes.
class PacketBytes {
public:
    static constexpr size_t kInlineSize = 88;

    PacketBytes() : m_data(m_inline) { memset(m_inline, 0, sizeof m_inline); }
    ~PacketBytes()
    {
        if (m_data != m_inline)
            delete[] m_data;
    }
    PacketBytes(const PacketBytes&) = delete;
    PacketBytes& operator=(const PacketBytes&) = delete;

    const uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

    // Sets the size; bytes beyond the old size are zeros.
    void resize(size_t size)
    {
        if (size > m_capacity)
            grow(size);
        if (size > m_size)
            clearRange(m_size, size);
        m_size = uint32_t(size);
    }

    // Where `count` bytes go at `position`, inside the size; the caller writes
    // them before anything else touches the store.
    uint8_t* writeAt(size_t position, size_t count)
    {
        markWritten(position + count);
        return m_data + position;
    }

    // Replaces the content with `written` bytes that the caller writes to the
    // returned place at once, followed by zeros up to `size`.
    uint8_t* assign(size_t written, size_t size)
    {
        m_size = 0;
        if (size > m_capacity)
            grow(size);
        clearRange(written, size);
        m_size = uint32_t(size);
        markWritten(written);
        return m_data;
    }

private:
    void markWritten(size_t end)
    {
        if (end > m_dirtyEnd)
            m_dirtyEnd = uint32_t(end);
    }
    // Zeros what of [from, to) may not be zero yet.
    void clearRange(size_t from, size_t to)
    {
        if (from >= m_dirtyEnd || from >= to)
            return;
        const size_t end = to < m_dirtyEnd ? to : m_dirtyEnd;
        memset(m_data + from, 0, end - from);
        if (end == m_dirtyEnd)
            m_dirtyEnd = uint32_t(from);
    }
    // New room for at least `needed` bytes, the content kept, the rest zeros.
    void grow(size_t needed)
    {
        size_t capacity = std::min<size_t>(size_t(m_capacity) * 2, UINT32_MAX);
        if (capacity < needed)
            capacity = needed;
        uint8_t* room = new uint8_t[capacity]();
        memcpy(room, m_data, m_size);
        if (m_data != m_inline)
            delete[] m_data;
        m_data = room;
        m_capacity = uint32_t(capacity);
        m_dirtyEnd = m_size;
    }

    // Sizes in 32 bits keep a pooled packet smaller: a message's positions
    // are 32-bit signed, so its room (twice its length) stays below 4 GiB.
    uint8_t* m_data;
    uint32_t m_size = 0;
    uint32_t m_capacity = kInlineSize;
    // Every byte of the room from here on is zero.
    uint32_t m_dirtyEnd = 0;
    uint8_t m_inline[kInlineSize];
};

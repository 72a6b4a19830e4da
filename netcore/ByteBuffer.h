#pragma once

#include "netcore/PacketBytes.h"

#include <cstddef>
#include <cstdint>

// A byte store with a read and a write position. The storage belongs to the
// derived class; ByteBuffer only points at it.
class ByteBuffer {
public:
    static constexpr uint32_t kDefaultMaximum = 64000;

    virtual void setReadPos(int32_t position) { m_readPos = position; }
    virtual int32_t getReadPos() const { return m_readPos; }
    virtual void setWritePos(int32_t position) { m_writePos = position; }
    virtual int32_t getWritePos() const { return m_writePos; }
    virtual void setBounded(bool bounded) { m_bounded = bounded; }
    virtual bool isBounded() const { return m_bounded; }

    // Payload bytes: what is sent, scrambled and counted.
    uint32_t length() const { return m_length; }
    uint32_t maximum() const { return m_maximum; }
    const uint8_t* data() const { return m_storage->data(); }
    size_t storageSize() const { return m_storage->size(); }

protected:
    explicit ByteBuffer(PacketBytes* storage) : m_storage(storage) {}
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;
    virtual ~ByteBuffer() = default;

    int32_t m_readPos = 0;
    int32_t m_writePos = 0;
    uint32_t m_length = 0;
    uint32_t m_maximum = kDefaultMaximum;
    PacketBytes* m_storage;
    // Last, so that a derived class's small fields fill the bytes after it:
    // a pooled packet is as small as it can be.
    bool m_bounded = true;
};

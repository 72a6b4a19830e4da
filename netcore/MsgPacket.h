#pragma once

#include "netcore/ByteBuffer.h"
#include "netcore/Scramble.h"

#include <cstdint>
#include <string>

// One gateway message body: a command id followed by little-endian fields.
//
// Writes that do not fit the bound are refused and leave the packet as it
// was; a refused write also marks the packet failed (writeFailed) so that a
// message missing a field is never sent. Reads past the stored bytes give 0
// and mark readFailed, which a handler checks once after reading a record.
//
// A small message's bytes follow the packet's fields in the same few cache
// lines (and the whole packet fits a 176-byte heap block): what the receive
// path touches per message.
class MsgPacket : public ByteBuffer {
public:
    MsgPacket();
    MsgPacket(const MsgPacket& other);
    MsgPacket& operator=(const MsgPacket& other);
    ~MsgPacket() override = default;

    virtual uint8_t getFlag() const { return m_flag; }
    virtual void setFlag(uint8_t flag) { m_flag = flag; }
    virtual uint32_t getCmd() const { return m_cmd; }
    virtual void setCmd(uint32_t cmd) { m_cmd = cmd; }
    virtual int32_t getExtra() const { return m_extra; }
    virtual void setExtra(int32_t extra) { m_extra = extra; }
    virtual uint64_t getSourceId() const { return m_sourceId; }
    virtual void setSourceId(uint64_t id) { m_sourceId = id; }
    virtual void resetCmd16(uint16_t cmd);
    virtual void resetCmd32(uint32_t cmd);
    virtual bool parseCmd16(const uint8_t* bytes, uint32_t count);
    virtual bool parseCmd32(const uint8_t* bytes, uint32_t count);
    // parseCmd16 of a body as it came over a link: the bytes are unscrambled
    // with `key` while they are copied in, so that they are passed over once.
    bool parseReceived(const uint8_t* bytes, uint32_t count, const KeyStream& key)
    {
        return parseCommand(bytes, count, 2, key);
    }

    void writeUInt8(uint8_t value);
    void writeInt8(int8_t value);
    void writeUInt16(uint16_t value);
    void writeInt16(int16_t value);
    MsgPacket& writeInt32(int32_t value);
    void writeUInt32(uint32_t value);
    void writeInt64(int64_t value);
    void writeUInt64(uint64_t value);
    void writeDouble(double value);
    void writeBytes(const void* bytes, uint32_t count);
    // A 16-bit byte count, then the bytes. Both parts go in, or neither does;
    // a text longer than 65535 bytes is refused.
    MsgPacket& writeString(const std::string& text);

    MsgPacket& readUInt8(uint8_t& value);
    MsgPacket& readInt8(int8_t& value);
    MsgPacket& readUInt16(uint16_t& value);
    MsgPacket& readInt16(int16_t& value);
    MsgPacket& readUInt32(uint32_t& value);
    MsgPacket& readInt32(int32_t& value);
    MsgPacket& readUInt64(uint64_t& value);
    MsgPacket& readInt64(int64_t& value);
    MsgPacket& readDouble(double& value);
    MsgPacket& readString(std::string& text);

    uint8_t peekUInt8(int32_t position);
    uint16_t peekUInt16(int32_t position);
    uint32_t peekUInt32(int32_t position);
    uint64_t peekUInt64(int32_t position);
    double peekDouble(int32_t position);

    bool loadBytes(const void* bytes, uint32_t count);
    void copyFrom(const MsgPacket& other);
    void xorWithKey(const std::string& key);

    // The bytes, as ByteBuffer::data() gives them, read from the packet's own
    // store rather than through the pointer to it: one load fewer.
    const uint8_t* data() const { return m_bytes.data(); }

    bool writeFailed() const { return m_writeFailed; }
    bool readFailed() const { return m_readFailed; }

private:
    void clearContent();
    // Whether `width` more bytes fit the bound when the storage holds
    // `storageSize` bytes.
    bool fits(size_t storageSize, uint32_t width) const;
    // Replaces the content with the bytes (unscrambled with the key), as one
    // write into an empty packet: the storage holds them followed by as many
    // zeros.
    void load(const void* bytes, uint32_t count, const KeyStream& key)
    {
        m_readPos = 0;
        m_writeFailed = false;
        m_readFailed = false;
        uint8_t* storage = m_bytes.assign(count, size_t(count) * 2);
        key.apply(static_cast<const uint8_t*>(bytes), storage, count);
        m_writePos = int32_t(count);
        m_length = count;
    }
    // A body that a parse refuses (missing, shorter than its command or over
    // the bound): false, with a warning when it is over the bound.
    bool refuseBody(const uint8_t* bytes, uint32_t count) const;
    bool append(const void* bytes, uint32_t width);
    bool readRaw(void* out, uint32_t width);
    template <typename T>
    bool writeValue(T value);
    template <typename T>
    MsgPacket& readValue(T& value);
    template <typename T>
    T peekValue(int32_t position);
    bool peekRaw(int32_t position, void* out, uint32_t width);
    // Loads a body whose first `commandWidth` bytes are the command, through
    // `key`. Inline, as every received message passes here. The command is
    // read through the key from the bytes given, before the load: not read
    // back from the storage just written (which would wait for those writes),
    // and not from bytes that the load may move when they lie in this
    // packet's own storage.
    bool parseCommand(const uint8_t* bytes, uint32_t count, uint32_t commandWidth, const KeyStream& key)
    {
        if (bytes == nullptr || count < commandWidth || (m_bounded && count >= m_maximum))
            return refuseBody(bytes, count);
        uint32_t command = 0;
        for (uint32_t i = 0; i < commandWidth; ++i)
            command |= uint32_t(uint8_t(bytes[i] ^ key.maskAt(i))) << (8 * i);
        load(bytes, count, key);
        m_cmd = command;
        m_readPos = int32_t(commandWidth);
        m_writePos = int32_t(commandWidth);
        return true;
    }

    // The fields of every message first, then the bytes.
    uint8_t m_flag = 1;
    bool m_writeFailed = false;
    bool m_readFailed = false;
    uint32_t m_cmd = 0;
    int32_t m_extra = 0;
    uint64_t m_sourceId = 0;
    PacketBytes m_bytes;
};

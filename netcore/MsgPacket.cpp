/*
 * Builds and reads message bodies in a growing byte store with separate read and write positions.
 * Writes go through append, which checks the bound, sizes the storage to twice the message and
 * ends the message at the write position. Numbers are read through readRaw, which moves the read
 * position, while peeks leave it alone. A failed write or sequential read sets a flag that lasts
 * until the content is cleared or loaded anew, so a caller can check once at the end.
 */
#include "netcore/MsgPacket.h"

#include "netcore/Scramble.h"
#include "netcore/unified_out.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

template <typename T>
void encodeLittleEndian(T value, uint8_t* out)
{
    uint64_t bits = 0;
    static_assert(sizeof(T) <= sizeof bits, "field too wide");
    memcpy(&bits, &value, sizeof(T));
    for (size_t i = 0; i < sizeof(T); ++i)
        out[i] = uint8_t(bits >> (8 * i));
}

template <typename T>
T decodeLittleEndian(const uint8_t* in)
{
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= uint64_t(in[i]) << (8 * i);
    T value;
    memcpy(&value, &bits, sizeof(T));
    return value;
}

}  // namespace

// No heap room is set aside beforehand: small messages fit the room inside
// the packet, larger ones grow the storage to what they need, which it keeps,
// so that a pooled packet allocates nothing once it has carried a message of
// its size. (A kilobyte set aside in each of the thousands of pooled packets,
// for bodies of some tens of bytes, cost the receive path more in cache
// misses than it saved.)
MsgPacket::MsgPacket() : ByteBuffer(&m_bytes) {}

// Copies the body only: the command is read anew from its first two bytes, both positions stand
// behind it, and flag, extra and source id keep their defaults.
MsgPacket::MsgPacket(const MsgPacket& other) : ByteBuffer(&m_bytes)
{
    if (!other.m_bytes.empty())
        parseCmd16(other.data(), other.length());
}

MsgPacket& MsgPacket::operator=(const MsgPacket& other)
{
    if (this != &other && !other.m_bytes.empty())
        parseCmd16(other.data(), other.length());
    return *this;
}

void MsgPacket::clearContent()
{
    m_bytes.clear();
    m_readPos = 0;
    m_writePos = 0;
    m_length = 0;
    m_writeFailed = false;
    m_readFailed = false;
}

bool MsgPacket::fits(size_t storageSize, uint32_t width) const
{
    if (m_writePos < 0)
        return false;
    if (!m_bounded)
        return true;
    // The storage, not the message length, counts against the bound: with a bound of 100 and 40
    // bytes written, the storage is 80, so 19 more bytes fit and 20 do not.
    return width < m_maximum && storageSize + width < m_maximum;
}

// The message ends where the write ends: after a 10-byte parseCmd16 the write position is 2, so
// writing 2 bytes leaves a length of 4 and a storage of 8.
bool MsgPacket::append(const void* bytes, uint32_t width)
{
    if (!fits(m_bytes.size(), width)) {
        unified_out::warning_out("buffer size > max len[%u]", m_maximum);
        m_writeFailed = true;
        return false;
    }
    uint32_t end = uint32_t(m_writePos) + width;
    m_bytes.resize(size_t(end) * 2);
    // A zero width may come with a null pointer, which memcpy must not get.
    if (width > 0)
        memcpy(m_bytes.writeAt(size_t(m_writePos), width), bytes, width);
    m_writePos = int32_t(end);
    m_length = end;
    return true;
}

void MsgPacket::writeUInt8(uint8_t value) { append(&value, 1); }

void MsgPacket::writeInt8(int8_t value) { append(&value, 1); }

template <typename T>
bool MsgPacket::writeValue(T value)
{
    uint8_t bytes[sizeof(T)];
    encodeLittleEndian(value, bytes);
    return append(bytes, sizeof bytes);
}

void MsgPacket::writeUInt16(uint16_t value) { writeValue(value); }
void MsgPacket::writeInt16(int16_t value) { writeValue(value); }
MsgPacket& MsgPacket::writeInt32(int32_t value)
{
    writeValue(value);
    return *this;
}
void MsgPacket::writeUInt32(uint32_t value) { writeValue(value); }
void MsgPacket::writeInt64(int64_t value) { writeValue(value); }
void MsgPacket::writeUInt64(uint64_t value) { writeValue(value); }
void MsgPacket::writeDouble(double value) { writeValue(value); }

void MsgPacket::writeBytes(const void* bytes, uint32_t count)
{
    if (bytes == nullptr && count > 0) {
        m_writeFailed = true;
        return;
    }
    append(bytes, count);
}

MsgPacket& MsgPacket::writeString(const std::string& text)
{
    // The count and the bytes are checked together: a count without its bytes
    // would shift every later field of the message. The bytes are checked
    // against the storage that the count leaves (twice the new length).
    const size_t storageAfterCount = (size_t(m_writePos) + 2) * 2;
    if (text.size() > 0xFFFF || !fits(m_bytes.size(), 2) || !fits(storageAfterCount, uint32_t(text.size()))) {
        unified_out::warning_out("buffer size > max len[%u]", m_maximum);
        m_writeFailed = true;
        return *this;
    }
    writeUInt16(uint16_t(text.size()));
    writeBytes(text.data(), uint32_t(text.size()));
    return *this;
}

// A read that ends inside the storage but behind the message length returns the stored bytes and
// still marks the failure: with length 6 and storage 12, four bytes from position 4 do so. Outside
// the storage the result is zeros. The position moves on either way.
bool MsgPacket::readRaw(void* out, uint32_t width)
{
    int64_t end = int64_t(m_readPos) + width;
    bool inStorage = m_readPos >= 0 && end <= int64_t(m_bytes.size());
    if (!inStorage) {
        unified_out::warning_out("1 read error form [%d] for len:%d", m_readPos, int(width));
        memset(out, 0, width);
    } else {
        memcpy(out, m_bytes.data() + m_readPos, width);
    }
    if (!inStorage || end > int64_t(m_length))
        m_readFailed = true;
    m_readPos += int32_t(width);
    return inStorage;
}

template <typename T>
MsgPacket& MsgPacket::readValue(T& value)
{
    uint8_t bytes[sizeof(T)];
    readRaw(bytes, sizeof bytes);
    value = decodeLittleEndian<T>(bytes);
    return *this;
}

#define MSGPACKET_READ_LE(Name, Type) \
    MsgPacket& MsgPacket::Name(Type& value) { return readValue(value); }

MSGPACKET_READ_LE(readUInt8, uint8_t)
MSGPACKET_READ_LE(readInt8, int8_t)
MSGPACKET_READ_LE(readUInt16, uint16_t)
MSGPACKET_READ_LE(readInt16, int16_t)
MSGPACKET_READ_LE(readUInt32, uint32_t)
MSGPACKET_READ_LE(readInt32, int32_t)
MSGPACKET_READ_LE(readUInt64, uint64_t)
MSGPACKET_READ_LE(readInt64, int64_t)
MSGPACKET_READ_LE(readDouble, double)

#undef MSGPACKET_READ_LE

MsgPacket& MsgPacket::readString(std::string& text)
{
    // A count that reaches past the storage leaves the text empty and the position just behind the
    // count, so later reads would take text bytes for fields; check readFailed before using them.
    text.clear();
    uint16_t count = 0;
    readUInt16(count);
    int64_t end = int64_t(m_readPos) + count;
    if (m_readPos < 0 || end > int64_t(m_bytes.size())) {
        m_readFailed = true;
        return *this;
    }
    text.assign(reinterpret_cast<const char*>(m_bytes.data()) + m_readPos, count);
    if (end > int64_t(m_length))
        m_readFailed = true;
    m_readPos = int32_t(end);
    return *this;
}

// Positions count from the start of the body, command included. A miss gives zeros but does not
// set readFailed, and a peek behind the length but inside the storage succeeds.
bool MsgPacket::peekRaw(int32_t position, void* out, uint32_t width)
{
    if (position < 0 || int64_t(position) + width > int64_t(m_bytes.size())) {
        unified_out::warning_out("1 read error form [%d] for len:%d", position, int(width));
        memset(out, 0, width);
        return false;
    }
    memcpy(out, m_bytes.data() + position, width);
    return true;
}

template <typename T>
T MsgPacket::peekValue(int32_t position)
{
    uint8_t bytes[sizeof(T)];
    peekRaw(position, bytes, sizeof bytes);
    return decodeLittleEndian<T>(bytes);
}

#define MSGPACKET_PEEK_LE(Name, Type) \
    Type MsgPacket::Name(int32_t position) { return peekValue<Type>(position); }

MSGPACKET_PEEK_LE(peekUInt8, uint8_t)
MSGPACKET_PEEK_LE(peekUInt16, uint16_t)
MSGPACKET_PEEK_LE(peekUInt32, uint32_t)
MSGPACKET_PEEK_LE(peekUInt64, uint64_t)
MSGPACKET_PEEK_LE(peekDouble, double)

#undef MSGPACKET_PEEK_LE

void MsgPacket::resetCmd16(uint16_t cmd)
{
    m_cmd = 0;
    m_sourceId = 0;
    setWritePos(0);
    setReadPos(0);
    clearContent();
    m_cmd = cmd;
    // The command also goes into the body, where it takes two bytes; the reader must parse with
    // the same width, or every field shifts.
    writeUInt16(cmd);
}

void MsgPacket::resetCmd32(uint32_t cmd)
{
    m_cmd = 0;
    m_sourceId = 0;
    setWritePos(0);
    setReadPos(0);
    clearContent();
    m_cmd = cmd;
    writeUInt32(cmd);
}

bool MsgPacket::parseCmd16(const uint8_t* bytes, uint32_t count)
{
    return parseCommand(bytes, count, 2, KeyStream::plain());
}

bool MsgPacket::parseCmd32(const uint8_t* bytes, uint32_t count)
{
    return parseCommand(bytes, count, 4, KeyStream::plain());
}

bool MsgPacket::refuseBody(const uint8_t* bytes, uint32_t count) const
{
    // Refused before anything is cleared: the packet keeps its old body.
    if (bytes != nullptr && count >= 2 && m_bounded && count >= m_maximum)
        unified_out::warning_out("buffer size > max len[%u]", m_maximum);
    return false;
}

// Unlike a parse, this leaves the command alone, sets the read position to 0 and the write
// position behind the bytes, so that further writes append.
bool MsgPacket::loadBytes(const void* bytes, uint32_t count)
{
    if (bytes == nullptr || count == 0)
        return false;
    if (m_bounded && count >= m_maximum) {
        unified_out::warning_out("buffer size > max len[%u]", m_maximum);
        return false;
    }
    load(bytes, count, KeyStream::plain());
    return true;
}

// Takes the message bytes alone and reads from their start; command and source id stay as they
// were, but an empty source clears both. If the bound refuses the bytes, the packet ends up empty
// with writeFailed set.
void MsgPacket::copyFrom(const MsgPacket& other)
{
    if (this == &other)
        return;
    if (!other.m_bytes.empty() && other.m_length > 0) {
        uint32_t count = std::min<uint32_t>(other.m_length, uint32_t(other.m_bytes.size()));
        std::vector<uint8_t> payload(other.m_bytes.data(), other.m_bytes.data() + count);
        clearContent();
        append(payload.data(), count);
        return;
    }
    m_cmd = 0;
    m_sourceId = 0;
    clearContent();
}

// Works in place over the message, command bytes included, while getCmd keeps its old value.
// writeAt marks the bytes as written, so that the store zeros them before it reuses the room.
void MsgPacket::xorWithKey(const std::string& key)
{
    uint32_t count = std::min<uint32_t>(m_length, uint32_t(m_bytes.size()));
    xorBuffer(m_bytes.writeAt(0, count), count, key);
}

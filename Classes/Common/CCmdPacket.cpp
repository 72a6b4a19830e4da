/*
 * Keeps the record stream in one byte buffer, owned or borrowed, with one cursor shared by reads
 * and writes. Reads are checked against the content length, not the capacity, and the typed writes
 * all end in writeBytes, which enlarges the storage when needed. Whenever storage is replaced,
 * release must come before adopt, because adopt overwrites the pointer without freeing what it
 * held.
 */
#include "Classes/Common/CCmdPacket.h"

#include "Classes/Common/XorBytes.h"

#include <cstring>

namespace {

constexpr int32_t kEmptyReservation = 1024;
constexpr int32_t kMaxReservation = 0x4000;

// Smallest power of two that is at least value (value >= 1).
int64_t roundUpToPowerOfTwo(int64_t value)
{
    int64_t power = 1;
    while (power < value)
        power <<= 1;
    return power;
}

uint8_t* zeroedBytes(int32_t count) { return count > 0 ? new uint8_t[count]() : nullptr; }

}  // namespace

CCmdPacket::CCmdPacket(int32_t capacity)
{
    if (capacity > 0)
        adopt(zeroedBytes(capacity), capacity, true);
}

CCmdPacket::~CCmdPacket() { release(); }

// Length and cursor are left alone on purpose: grow and reserve still need them after the old
// storage is gone, and the init methods set them themselves.
void CCmdPacket::release()
{
    if (m_owns)
        delete[] m_data;
    m_data = nullptr;
    m_owns = false;
    m_capacity = 0;
}

void CCmdPacket::adopt(uint8_t* data, int32_t capacity, bool owns)
{
    m_data = data;
    m_capacity = capacity;
    m_owns = owns;
}

void CCmdPacket::initWithBuffer(uint8_t* data, int32_t length, bool owns)
{
    release();
    if (length < 0 || data == nullptr)
        length = 0;
    // Capacity equals the content length here, so the first write past the end moves the stream to
    // storage of its own.
    adopt(data, length, owns);
    m_length = length;
    m_cursor = 0;
    m_readFailed = false;
}

void CCmdPacket::initEmpty()
{
    release();
    adopt(zeroedBytes(kEmptyReservation), kEmptyReservation, true);
    m_length = 0;
    m_cursor = 0;
    m_readFailed = false;
}

bool CCmdPacket::readBytes(void* destination, int32_t count)
{
    // The sum is taken in 64 bits so that a huge count cannot wrap around. A cursor that seek has
    // put beyond the content fails here even for a count of 0.
    if (count < 0 || int64_t(m_cursor) + count > m_length) {
        // The flag stays set through later successful reads, until one of the init methods clears
        // it; the cursor does not move on a failure.
        m_readFailed = true;
        return false;
    }
    if (count > 0)
        memcpy(destination, m_data + m_cursor, size_t(count));
    m_cursor += count;
    return true;
}

// Assembles the value from its lowest byte up: the bytes 0x34 0x12 read as a uint16_t give 0x1234.
// A failed read gives 0.
template <typename T>
T CCmdPacket::readValue()
{
    uint8_t bytes[sizeof(T)];
    if (!readBytes(bytes, int32_t(sizeof bytes)))
        return T(0);
    uint64_t bits = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        bits |= uint64_t(bytes[i]) << (8 * i);
    T value;
    memcpy(&value, &bits, sizeof(T));
    return value;
}

uint8_t CCmdPacket::readUInt8() { return readValue<uint8_t>(); }
uint16_t CCmdPacket::readUInt16() { return readValue<uint16_t>(); }
uint32_t CCmdPacket::readUInt32() { return readValue<uint32_t>(); }
float CCmdPacket::readFloat()
{
    uint32_t bits = readValue<uint32_t>();
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

std::string CCmdPacket::readText(int32_t count)
{
    // Checked before the string is built, so a damaged length cannot cause a huge allocation.
    if (count < 0 || int64_t(m_cursor) + count > m_length) {
        m_readFailed = true;
        return std::string();
    }
    std::string text(reinterpret_cast<const char*>(m_data) + m_cursor, size_t(count));
    m_cursor += count;
    return text;
}

std::string CCmdPacket::readString8()
{
    int32_t count = readUInt8();
    return readText(count);
}

std::string CCmdPacket::readString16()
{
    int32_t count = readUInt16();
    return readText(count);
}

std::string CCmdPacket::readStringVar()
{
    uint8_t first = readUInt8();
    int32_t count = first;
    // The bytes 0x85 0x02 give 2 * 128 + 5 = 261. A second byte of 0x80 or more turns negative as
    // int8_t, the count becomes at most -1, and readText refuses it.
    if (first >= 0x80)
        count = int32_t(int8_t(readUInt8())) * 128 + (first & 0x7F);
    return readText(count);
}

bool CCmdPacket::grow(int64_t needed)
{
    // With 1024 bytes held and 1030 needed this gives 2048 + 1024 = 3072. needed is at most
    // kMaxContent (2^30) and above the old capacity, so the sum still fits an int32_t.
    int64_t capacity = roundUpToPowerOfTwo(needed) + m_capacity;
    uint8_t* bigger = zeroedBytes(int32_t(capacity));
    // The content must be copied before release drops the old buffer. Borrowed bytes are not
    // freed, and later writes no longer reach them.
    if (m_length > 0)
        memcpy(bigger, m_data, size_t(m_length));
    release();
    adopt(bigger, int32_t(capacity), true);
    return true;
}

bool CCmdPacket::writeBytes(const void* source, int32_t count)
{
    int64_t end = int64_t(m_cursor) + count;
    if (count < 0 || end > kMaxContent)
        return false;
    if (end > m_capacity)
        grow(end);
    // An empty write may come with a null source, as writeString8 does for a null text, so memcpy
    // is skipped.
    if (count > 0)
        memcpy(m_data + m_cursor, source, size_t(count));
    // The content covers every written byte, also when a write that started
    // inside it (or past its end) runs beyond it.
    if (end > m_length)
        m_length = int32_t(end);
    m_cursor = int32_t(end);
    return true;
}

template <typename T>
bool CCmdPacket::writeValue(T value)
{
    uint64_t bits = 0;
    memcpy(&bits, &value, sizeof(T));
    uint8_t bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = uint8_t(bits >> (8 * i));
    return writeBytes(bytes, int32_t(sizeof bytes));
}

bool CCmdPacket::writeUInt8(uint8_t value) { return writeValue(value); }
bool CCmdPacket::writeUInt16(uint16_t value) { return writeValue(value); }
bool CCmdPacket::writeUInt32(uint32_t value) { return writeValue(value); }
bool CCmdPacket::writeUInt64(uint64_t value) { return writeValue(value); }

bool CCmdPacket::writeString8(const char* text)
{
    size_t count = text != nullptr ? strnlen(text, 255) : 0;
    // Prefix and text are checked together, so a refusal never leaves a length prefix without its
    // text.
    if (int64_t(m_cursor) + 1 + int64_t(count) > kMaxContent)
        return false;
    writeUInt8(uint8_t(count));
    return writeBytes(text, int32_t(count));
}

bool CCmdPacket::writeString16(const std::string& text)
{
    if (text.size() > 0xFFFF || int64_t(m_cursor) + 2 + int64_t(text.size()) > kMaxContent)
        return false;
    writeUInt16(uint16_t(text.size()));
    return writeBytes(text.data(), int32_t(text.size()));
}

void CCmdPacket::xorAll(uint8_t key) { XorBytes(m_data, m_length, key); }

bool CCmdPacket::seek(int32_t position)
{
    if (position >= 0 && position < m_capacity) {
        m_cursor = position;
        return true;
    }
    // With a capacity of 1024, seek(1024) lands on 1023 and returns false. Without storage the
    // cursor goes to 0.
    m_cursor = (position < 0 || m_capacity == 0) ? 0 : m_capacity - 1;
    return false;
}

bool CCmdPacket::reserve(int32_t count)
{
    if (count < 0 || count > kMaxReservation)
        return false;
    // The old bytes are not carried over: a length that survives the cut covers zeros until
    // something is written.
    release();
    adopt(zeroedBytes(count), count, true);
    if (m_length > count)
        m_length = count;
    if (m_cursor > count)
        m_cursor = count;
    return true;
}

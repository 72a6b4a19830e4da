#pragma once

#include <cstdint>
#include <string>

// The record stream: a byte buffer with one cursor for reading and writing
// and typed little-endian fields. The databases of the resource pack, the
// user-data web bodies and the chart records are all made of it.
//
// Field kinds: 8-, 16-, 32- and 64-bit integers, 32-bit floats, texts with an
// 8-bit, a 16-bit or a one-or-two-byte length, and raw bytes. Texts are raw
// bytes: nothing is converted and no terminator is stored.
//
// Reads never go past the content: a read that wants more bytes than are left
// gives 0, false or "" and sets readFailed(), which a reader checks once after
// a whole record. Texts that are refused keep their length prefix consumed.
class CCmdPacket {
public:
    // Writes refuse to make the content longer than this.
    static constexpr int32_t kMaxContent = 0x40000000;

    // An empty stream without storage; the first write or reservation makes some.
    CCmdPacket() = default;
    // Owned, zero-filled storage of that size.
    explicit CCmdPacket(int32_t capacity);
    CCmdPacket(const CCmdPacket&) = delete;
    CCmdPacket& operator=(const CCmdPacket&) = delete;
    virtual ~CCmdPacket();

    // A stream over existing bytes, all of them content, cursor at 0. With
    // owns set the stream takes the bytes (allocated with new[]) and frees them.
    void initWithBuffer(uint8_t* data, int32_t length, bool owns);
    // An owned, empty stream with 1024 zeroed bytes reserved.
    void initEmpty();

    bool readBytes(void* destination, int32_t count);
    uint8_t readUInt8();
    uint16_t readUInt16();
    uint32_t readUInt32();
    float readFloat();
    // 8-bit length, then the bytes.
    std::string readString8();
    // 16-bit length (0 to 65535), then the bytes.
    std::string readString16();
    std::string readString() { return readString16(); }
    // Length in one byte below 128, else the low 7 bits with the top bit set
    // and then the high bits; a second byte of 0x80 or more is a damaged length.
    std::string readStringVar();

    // Writes at the cursor and moves it; the content grows to cover what was
    // written. False (and nothing written) only when the content would pass
    // kMaxContent.
    bool writeBytes(const void* source, int32_t count);
    bool writeUInt8(uint8_t value);
    bool writeUInt16(uint16_t value);
    bool writeUInt32(uint32_t value);
    bool writeUInt64(uint64_t value);
    // The text up to its terminator, at most its first 255 bytes.
    bool writeString8(const char* text);
    // A text longer than 65535 bytes does not fit the prefix and is refused.
    bool writeString16(const std::string& text);

    // XORs every content byte with the key, in place (also borrowed bytes).
    void xorAll(uint8_t key);
    // Puts the cursor at the position when 0 <= position < capacity; otherwise
    // at the nearest end of that range, returning false.
    bool seek(int32_t position);
    // Replaces the storage with count zeroed bytes (at most 16384); the content
    // and cursor are cut to the new size.
    bool reserve(int32_t count);

    uint8_t* getData() { return m_data; }
    const uint8_t* getData() const { return m_data; }
    int32_t getLength() const { return m_length; }
    int32_t getCursor() const { return m_cursor; }
    int32_t getCapacity() const { return m_capacity; }
    bool readFailed() const { return m_readFailed; }

private:
    void release();
    void adopt(uint8_t* data, int32_t capacity, bool owns);
    bool grow(int64_t needed);
    std::string readText(int32_t count);
    template <typename T>
    T readValue();
    template <typename T>
    bool writeValue(T value);

    uint8_t* m_data = nullptr;
    int32_t m_length = 0;
    int32_t m_cursor = 0;
    int32_t m_capacity = 0;
    bool m_owns = false;
    bool m_readFailed = false;
};

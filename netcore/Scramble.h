#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// XOR scrambling with a text key: byte i of the bytes is XORed with byte
// (i modulo the key's length) of the key. Applying it twice restores the
// bytes; an empty key changes nothing. The gateway links scramble every body
// this way with their link key, the application its files and messages with
// keys of its own.
void xorBuffer(uint8_t* bytes, uint32_t count, const std::string& key);

// The same key prepared once for many buffers: the key is laid out repeated
// so that whole blocks are XORed at a time, with no division per byte.
class KeyStream {
public:
    KeyStream() = default;
    explicit KeyStream(const std::string& key);
    // The empty key, shared: what a plain body is loaded with.
    static const KeyStream& plain();

    bool empty() const { return m_keySize == 0; }
    const std::string& key() const { return m_key; }

    // Scrambles (or unscrambles) the bytes, starting at key position 0.
    void apply(uint8_t* bytes, size_t count) const;
    // The same, writing the result to `to` (a copy with an empty key): a
    // body is unscrambled on its way out of the read buffer, in one pass.
    // The ranges are the same or do not overlap.
    void apply(const uint8_t* from, uint8_t* to, size_t count) const;
    // What body byte `index` (below 256) is XORed with; 0 with an empty key.
    uint8_t maskAt(size_t index) const { return m_keySize == 0 ? 0 : uint8_t(m_pattern[index]); }

private:
    static constexpr size_t kBlock = 256;

    std::string m_key;
    size_t m_keySize = 0;
    // The key repeated: a whole number of keys, at least kBlock bytes.
    std::string m_pattern;
};

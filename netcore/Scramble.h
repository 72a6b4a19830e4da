#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // The ranges are the same or do not overlap. Inline for what is no
    // longer than the laid-out key, most bodies.
    void apply(const uint8_t* from, uint8_t* to, size_t count) const
    {
        if (from == nullptr || to == nullptr || count == 0)
            return;
        if (m_keySize == 0) {
            if (from != to)
                memcpy(to, from, count);
            return;
        }
        if (count > m_pattern.size()) {
            applyPeriods(from, to, count);
            return;
        }
        xorWith(from, to, reinterpret_cast<const uint8_t*>(m_pattern.data()), count);
    }
    // What body byte `index` (below 256) is XORed with; 0 with an empty key.
    uint8_t maskAt(size_t index) const { return m_keySize == 0 ? 0 : uint8_t(m_pattern[index]); }

private:
    static constexpr size_t kBlock = 256;

    // A key and a non-empty range: whole laid-out keys at a time.
    void applyPeriods(const uint8_t* from, uint8_t* to, size_t count) const;

    // Writes `count` bytes XORed with the pattern's first bytes, eight at a
    // time. The ranges are the same or apart, so no step depends on an
    // earlier one: the compiler is told so rather than checking for overlaps
    // on every call.
    static void xorWith(const uint8_t* from, uint8_t* to, const uint8_t* pattern, size_t count)
    {
        size_t i = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
        for (; i + 8 <= count; i += 8) {
            uint64_t word;
            uint64_t mask;
            memcpy(&word, from + i, 8);
            memcpy(&mask, pattern + i, 8);
            word ^= mask;
            memcpy(to + i, &word, 8);
        }
        for (; i < count; ++i)
            to[i] = from[i] ^ pattern[i];
    }

    std::string m_key;
    size_t m_keySize = 0;
    // The key repeated: a whole number of keys, at least kBlock bytes.
    std::string m_pattern;
};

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
    KeyStream();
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
        if (count > m_pattern.size()) {
            applyLong(from, to, count);
            return;
        }
        xorWith(from, to, reinterpret_cast<const uint8_t*>(m_pattern.data()), count);
    }
    // What body byte `index` (below 256) is XORed with; 0 with an empty key.
    uint8_t maskAt(size_t index) const { return uint8_t(m_pattern[index]); }

private:
    static constexpr size_t kBlock = 256;

    // Longer than the laid-out key: copied with an empty key, otherwise
    // whole laid-out keys at a time.
    void applyLong(const uint8_t* from, uint8_t* to, size_t count) const;
    void applyPeriods(const uint8_t* from, uint8_t* to, size_t count) const;

    static uint64_t loadWord(const uint8_t* bytes)
    {
        uint64_t word;
        memcpy(&word, bytes, 8);
        return word;
    }
    static void storeWord(uint8_t* bytes, uint64_t word) { memcpy(bytes, &word, 8); }

    // Writes `count` bytes XORed with the pattern's first bytes, eight at a
    // time. The last eight bytes are XORed first and stored last, so that no
    // byte-wise tail is left for a length that is no multiple of eight (they
    // may overlap the last whole word, which gets the same result). The
    // ranges are the same or apart, so no step depends on an earlier one:
    // the compiler is told so rather than checking for overlaps on every
    // call.
    static void xorWith(const uint8_t* from, uint8_t* to, const uint8_t* pattern, size_t count)
    {
        if (count < 8) {
            for (size_t i = 0; i < count; ++i)
                to[i] = from[i] ^ pattern[i];
            return;
        }
        const size_t lastWord = count - 8;
        const uint64_t last = loadWord(from + lastWord) ^ loadWord(pattern + lastWord);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC ivdep
#endif
        for (size_t i = 0; i < lastWord; i += 8)
            storeWord(to + i, loadWord(from + i) ^ loadWord(pattern + i));
        storeWord(to + lastWord, last);
    }

    std::string m_key;
    size_t m_keySize = 0;
    // The key repeated: a whole number of keys, at least kBlock bytes; as
    // many zeros for the empty key, so that a plain body takes the same path.
    std::string m_pattern;
};

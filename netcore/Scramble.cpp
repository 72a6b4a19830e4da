#include "netcore/Scramble.h"

#include <cstring>

KeyStream::KeyStream(const std::string& key) : m_key(key), m_keySize(key.size())
{
    if (m_keySize == 0)
        return;
    const size_t repeats = (kBlock + m_keySize - 1) / m_keySize;
    m_pattern.reserve(repeats * m_keySize);
    for (size_t i = 0; i < repeats; ++i)
        m_pattern += key;
}

const KeyStream& KeyStream::plain()
{
    static const KeyStream empty;
    return empty;
}

namespace {

// Writes `count` bytes XORed with the pattern's first bytes, eight at a time.
// The ranges are the same or apart, so no step depends on an earlier one:
// the compiler is told so rather than checking for overlaps on every call.
inline void xorWith(const uint8_t* from, uint8_t* to, const uint8_t* pattern, size_t count)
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

// Inlined into both forms, so that the one in place knows its ranges are
// the same.
inline void xorPeriods(const uint8_t* from, uint8_t* to, const std::string& keyPattern, size_t count)
{
    const auto* pattern = reinterpret_cast<const uint8_t*>(keyPattern.data());
    const size_t period = keyPattern.size();
    size_t done = 0;
    for (; done + period <= count; done += period)
        xorWith(from + done, to + done, pattern, period);
    xorWith(from + done, to + done, pattern, count - done);
}

}  // namespace

void KeyStream::apply(uint8_t* bytes, size_t count) const
{
    if (m_keySize == 0 || bytes == nullptr)
        return;
    xorPeriods(bytes, bytes, m_pattern, count);
}

void KeyStream::apply(const uint8_t* from, uint8_t* to, size_t count) const
{
    if (from == nullptr || to == nullptr || count == 0)
        return;
    if (m_keySize == 0) {
        if (from != to)
            memcpy(to, from, count);
        return;
    }
    xorPeriods(from, to, m_pattern, count);
}

void xorBuffer(uint8_t* bytes, uint32_t count, const std::string& key)
{
    if (key.empty() || bytes == nullptr || count == 0)
        return;
    // Short buffers are not worth laying the key out for.
    if (count <= key.size() * 4) {
        for (uint32_t i = 0, k = 0; i < count; ++i) {
            bytes[i] ^= uint8_t(key[k]);
            if (++k == key.size())
                k = 0;
        }
        return;
    }
    KeyStream(key).apply(bytes, count);
}

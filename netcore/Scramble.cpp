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

namespace {

// XORs `count` bytes with the pattern's first bytes, eight at a time.
inline void xorWith(uint8_t* bytes, const uint8_t* pattern, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t word;
        uint64_t mask;
        memcpy(&word, bytes + i, 8);
        memcpy(&mask, pattern + i, 8);
        word ^= mask;
        memcpy(bytes + i, &word, 8);
    }
    for (; i < count; ++i)
        bytes[i] ^= pattern[i];
}

}  // namespace

void KeyStream::apply(uint8_t* bytes, size_t count) const
{
    if (m_keySize == 0 || bytes == nullptr)
        return;
    const auto* pattern = reinterpret_cast<const uint8_t*>(m_pattern.data());
    const size_t period = m_pattern.size();
    size_t done = 0;
    for (; done + period <= count; done += period)
        xorWith(bytes + done, pattern, period);
    xorWith(bytes + done, pattern, count - done);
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

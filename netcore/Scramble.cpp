/*
 * A key is laid out as whole repeats of at least 256 bytes, and buffers are XORed against it one
 * laid-out length at a time. That length is a multiple of the key's, so every round starts again
 * at key byte 0 and needs no offset.
 */
#include "netcore/Scramble.h"

#include <cstring>

KeyStream::KeyStream() : m_pattern(kBlock, '\0') {}

KeyStream::KeyStream(const std::string& key) : m_key(key), m_keySize(key.size())
{
    if (m_keySize == 0) {
        m_pattern.assign(kBlock, '\0');
        return;
    }
    // Rounded up: a 10-byte key is repeated 26 times, 260 bytes; a key longer than 256 bytes is
    // laid out once.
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

void KeyStream::apply(uint8_t* bytes, size_t count) const
{
    if (m_keySize == 0 || bytes == nullptr || count == 0)
        return;
    applyPeriods(bytes, bytes, count);
}

void KeyStream::applyLong(const uint8_t* from, uint8_t* to, size_t count) const
{
    if (m_keySize != 0)
        applyPeriods(from, to, count);
    else if (from != to)
        memcpy(to, from, count);
}

void KeyStream::applyPeriods(const uint8_t* from, uint8_t* to, size_t count) const
{
    const auto* pattern = reinterpret_cast<const uint8_t*>(m_pattern.data());
    const size_t period = m_pattern.size();
    size_t done = 0;
    for (; done + period <= count; done += period)
        xorWith(from + done, to + done, pattern, period);
    // What is left is shorter than a period: 600 bytes with a period of 260 leave 80 after two
    // rounds.
    xorWith(from + done, to + done, pattern, count - done);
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

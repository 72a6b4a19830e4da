/*
 * Turns bytes into Base64 text through the engine's encoder, and decodes with a loop of its own
 * that gathers four 6-bit values into 24 bits and emits them as three bytes.
 */
#include "Classes/Common/Base64.h"

#include "engine/core/Base64.h"

#include <climits>
#include <cstdlib>

std::string Base64Encode(const uint8_t* bytes, size_t count)
{
    // The engine's encoder makes the same text; its length is 32-bit.
    if (count > UINT_MAX / 4)
        return std::string();
    char* text = nullptr;
    unsigned int length = engine::base64Encode(bytes, unsigned(count), &text);
    std::string result = text != nullptr ? std::string(text, length) : std::string();
    free(text);
    return result;
}

std::string Base64Decode(const std::string& text)
{
    std::string bytes;
    // The extra 2 covers the bytes of an incomplete final group.
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int pending = 0;
    for (unsigned char c : text) {
        int value = engine::base64Sextet(c);
        if (value < 0)
            break;
        group = (group << 6) | uint32_t(value);
        if (++pending == 4) {
            bytes += char(group >> 16);
            bytes += char(group >> 8);
            bytes += char(group);
            group = 0;
            pending = 0;
        }
    }
    // Two characters carry 12 bits, three carry 18; the surplus low 4 or 2 bits are dropped. "TQ"
    // is 19 and 16, so group is 1232 and 1232 >> 4 gives 77, 'M'.
    if (pending == 2) {
        bytes += char(group >> 4);
    } else if (pending == 3) {
        bytes += char(group >> 10);
        bytes += char(group >> 2);
    }
    return bytes;
}

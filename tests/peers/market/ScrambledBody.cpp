/*
 * XORs a body with the repeated decimal text of a seed, which travels behind it so that the reader
 * can rebuild the key.
 */
#include "peers/market/ScrambledBody.h"

namespace peers {

namespace {

std::string xorWithSeed(std::string bytes, int32_t seed)
{
    // A negative seed keeps its minus sign as a key byte: -12 gives three bytes.
    const std::string key = std::to_string(seed);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = char(uint8_t(bytes[i]) ^ uint8_t(key[i % key.size()]));
    return bytes;
}

}  // namespace

std::string scrambleBody(const std::string& body, int32_t seed)
{
    std::string scrambled = xorWithSeed(body, seed);
    uint32_t bits = uint32_t(seed);
    for (int i = 0; i < 4; ++i)
        scrambled += char((bits >> (8 * i)) & 0xFF);
    return scrambled;
}

std::string unscrambleBody(const std::string& body)
{
    // Too short to hold a seed; exactly four bytes give an empty body.
    if (body.size() <= 3)
        return body;
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i)
        bits |= uint32_t(uint8_t(body[body.size() - 4 + i])) << (8 * i);
    return xorWithSeed(body.substr(0, body.size() - 4), int32_t(bits));
}

}  // namespace peers

/*
 * Hashes a string that is wholly in memory. BuildMd5 runs each full 64-byte block of the text
 * straight through transform, which mixes it into the four words of a local Md5State, so the order
 * of the blocks matters and no changing state is shared between calls. What is left over is padded
 * in a stack buffer and mixed the same way, and the final words are written out as hex digits.
 */
#include "netcore/MD5.h"

#include <cstdint>
#include <cstring>

namespace {

struct Md5State {
    uint32_t a = 0x67452301, b = 0xefcdab89, c = 0x98badcfe, d = 0x10325476;
};

constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n must stay within 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
uint32_t rotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void transform(Md5State& s, const uint8_t block[64])
{
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 | uint32_t(block[i * 4 + 2]) << 16 |
               uint32_t(block[i * 4 + 3]) << 24;
    uint32_t a = s.a, b = s.b, c = s.c, d = s.d;
    // Each 16 steps use another mixing function and another order of the words: step 16 takes
    // m[1], step 17 m[6], step 18 m[11].
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        uint32_t next = d;
        d = c;
        c = b;
        b = b + rotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = next;
    }
    // The block's result is added to the state it started from; the sums wrap at 32 bits, as MD5
    // requires.
    s.a += a;
    s.b += b;
    s.c += c;
    s.d += d;
}

}  // namespace

std::string MD5::BuildMd5(const std::string& text)
{
    Md5State state;
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    size_t size = text.size();
    size_t whole = size - size % 64;
    for (size_t i = 0; i < whole; i += 64)
        transform(state, bytes + i);

    // Tail: the remaining bytes, 0x80, zeros, then the bit count in 64 bits.
    uint8_t tail[128] = {};
    size_t rest = size - whole;
    memcpy(tail, bytes + whole, rest);
    tail[rest] = 0x80;
    // The 0x80 and the bit count need 9 bytes, so 55 left-over bytes still fit one block, while 56
    // take two; an empty text gives one block.
    size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = uint64_t(size) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + i] = uint8_t(bits >> (8 * i));
    transform(state, tail);
    if (tailSize == 128)
        transform(state, tail + 64);

    static const char kHex[] = "0123456789abcdef";
    std::string digest;
    digest.reserve(32);
    for (uint32_t word : {state.a, state.b, state.c, state.d}) {
        for (int i = 0; i < 4; ++i) {
            // Low byte first, so a word 0x67452301 comes out as 01234567.
            uint8_t byte = uint8_t(word >> (8 * i));
            digest += kHex[byte >> 4];
            digest += kHex[byte & 15];
        }
    }
    return digest;
}

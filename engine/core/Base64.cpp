/*
 * Turns bytes into Base64 text and back, gathering 24 bits at a time in an integer: three bytes on
 * one side, four characters of six bits on the other. Encoding looks characters up in the alphabet
 * table, decoding reverses that through base64Sextet.
 */
#include "engine/core/Base64.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace engine {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

int base64Sextet(unsigned char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

unsigned int base64Encode(const unsigned char* in, unsigned int length, char** out)
{
    // Rounds up to whole groups, so 4 bytes give 8 characters; size_t keeps the sum from wrapping
    // where it is wider than unsigned int.
    size_t textLength = (size_t(length) + 2) / 3 * 4;
    *out = nullptr;
    if (textLength > UINT_MAX)
        return 0;
    auto* text = static_cast<char*>(malloc(textLength + 1));
    // The length is returned even without memory, so the caller must test `out`.
    if (!text)
        return unsigned(textLength);

    char* p = text;
    unsigned int i = 0;
    // Comparing what is left avoids the wrap that i + 3 could have near the top of the range.
    for (; length - i >= 3; i += 3) {
        // "Man" gives 0x4D616E, split into 19, 22, 5 and 46: "TWFu".
        unsigned int group = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8 | in[i + 2];
        *p++ = kAlphabet[group >> 18];
        *p++ = kAlphabet[(group >> 12) & 0x3F];
        *p++ = kAlphabet[(group >> 6) & 0x3F];
        *p++ = kAlphabet[group & 0x3F];
    }
    // The missing low bits stay zero: "M" gives "TQ==", "Ma" gives "TWE=".
    if (length - i == 1) {
        unsigned int group = unsigned(in[i]) << 16;
        *p++ = kAlphabet[group >> 18];
        *p++ = kAlphabet[(group >> 12) & 0x3F];
        *p++ = '=';
        *p++ = '=';
    } else if (length - i == 2) {
        unsigned int group = unsigned(in[i]) << 16 | unsigned(in[i + 1]) << 8;
        *p++ = kAlphabet[group >> 18];
        *p++ = kAlphabet[(group >> 12) & 0x3F];
        *p++ = kAlphabet[(group >> 6) & 0x3F];
        *p++ = '=';
    }
    *p = '\0';
    *out = text;
    return unsigned(textLength);
}

unsigned int base64Decode(const unsigned char* in, unsigned int length, unsigned char** out)
{
    *out = static_cast<unsigned char*>(malloc(size_t(length) / 4 * 3 + 1));
    if (!*out)
        return 0;

    unsigned char* p = *out;
    unsigned int group = 0;  // bits of the pending characters
    int pending = 0;         // characters in the pending group
    unsigned int i = 0;
    for (; i < length && in[i] != '='; ++i) {
        int value = base64Sextet(in[i]);
        // Skipped characters leave the pending group as it is, so line breaks may fall inside one.
        if (value < 0)
            continue;
        group = group << 6 | unsigned(value);
        if (++pending == 4) {
            *p++ = static_cast<unsigned char>(group >> 16);
            *p++ = static_cast<unsigned char>(group >> 8);
            *p++ = static_cast<unsigned char>(group);
            group = 0;
            pending = 0;
        }
    }

    bool padded = i < length;
    if (padded) {
        // One character carries six bits, too few for a byte.
        if (pending == 1) {
            fprintf(stderr, "base64Decode: encoding incomplete: at least 2 bits missing\n");
            printf("Base64Utils: error decoding\n");
            free(*out);
            *out = nullptr;
            return 0;
        }
        // Two characters hold 12 bits, of which the top 8 count: "TQ==" gives 19 << 6 | 16 = 1232,
        // and 1232 >> 4 is 77, "M". Three hold 18 bits, giving two bytes.
        if (pending == 2) {
            *p++ = static_cast<unsigned char>(group >> 4);
        } else if (pending == 3) {
            *p++ = static_cast<unsigned char>(group >> 10);
            *p++ = static_cast<unsigned char>(group >> 2);
        }
    }
    return unsigned(p - *out);
}

}  // namespace engine

/*
 * Checks and decodes one UTF-8 sequence; the decoder checks nothing itself, so the check has to
 * pass first.
 */
#include "engine/core/UTF8Sequence.h"

namespace engine {

bool isLegalUTF8Sequence(const unsigned char* bytes, int length)
{
    unsigned char lead = bytes[0];
    if (length == 1)
        return lead < 0x80;
    // Leads 0xC0 and 0xC1 could only begin overlong two-byte forms, and 0x80 to 0xBF are
    // continuation bytes.
    if (length > 4 || lead < 0xC2 || lead > 0xF4)
        return false;
    for (int i = 1; i < length; ++i) {
        if (bytes[i] < 0x80 || bytes[i] > 0xBF)
            return false;
    }
    unsigned char second = bytes[1];
    switch (lead) {
    case 0xE0:  // overlong three-byte form
        return second >= 0xA0;
    case 0xED:  // surrogates
        return second <= 0x9F;
    case 0xF0:  // overlong four-byte form
        return second >= 0x90;
    case 0xF4:  // above U+10FFFF
        return second <= 0x8F;
    default:
        return true;
    }
}

char32_t decodeUTF8Sequence(const unsigned char* bytes, int length)
{
    // Indexed by length, which must be 1 to 4. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
    static const unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t ch = bytes[0] & kLeadMask[length];
    for (int i = 1; i < length; ++i)
        ch = (ch << 6) | (bytes[i] & 0x3F);
    return ch;
}

}  // namespace engine

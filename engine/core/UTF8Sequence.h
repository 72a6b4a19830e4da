#pragma once

namespace engine {

// Bytes of the UTF-8 sequence that starts with this byte (1 to 6), judged by
// the byte alone: 0x00-0xBF one, 0xC0-0xDF two, 0xE0-0xEF three, 0xF0-0xF7
// four, 0xF8-0xFB five, 0xFC-0xFF six.
inline int utf8SequenceLength(unsigned char firstByte)
{
    if (firstByte < 0xC0)
        return 1;
    if (firstByte < 0xE0)
        return 2;
    if (firstByte < 0xF0)
        return 3;
    if (firstByte < 0xF8)
        return 4;
    if (firstByte < 0xFC)
        return 5;
    return 6;
}

// Whether the `length` bytes at `bytes` form one well-formed UTF-8 character:
// no five- or six-byte forms, no overlong forms, no surrogates, nothing
// above U+10FFFF, no stray continuation byte in front.
bool isLegalUTF8Sequence(const unsigned char* bytes, int length);

// The code point of a legal sequence.
char32_t decodeUTF8Sequence(const unsigned char* bytes, int length);

// Appends the UTF-8 form of a code point that is neither a surrogate nor
// above U+10FFFF.
template <class String>
void appendUTF8(String& out, char32_t ch)
{
    if (ch < 0x80) {
        out += char(ch);
    } else if (ch < 0x800) {
        out += char(0xC0 | (ch >> 6));
        out += char(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += char(0xE0 | (ch >> 12));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    } else {
        out += char(0xF0 | (ch >> 18));
        out += char(0x80 | ((ch >> 12) & 0x3F));
        out += char(0x80 | ((ch >> 6) & 0x3F));
        out += char(0x80 | (ch & 0x3F));
    }
}

}  // namespace engine

/*
 * Converts between UTF-8 and wide strings one code point at a time, with decodeOne and encodeOne
 * doing the work. The system code page counts as UTF-8, so the ansi functions are built from the
 * same two conversions. Bad input is replaced and never stops a conversion.
 */
#include "floater/util/TextConversion.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr wchar_t REPLACEMENT = 0xFFFD;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Decodes the sequence that starts at `at`; moves `at` past it. An invalid
// sequence gives U+FFFD and moves past its lead byte and the continuation
// bytes that fitted so far.
wchar_t decodeOne(const std::string& text, size_t end, size_t& at)
{
    // The position moves by at least one byte per call, which ends the loop in utf8ToWide.
    const unsigned char lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80)
        return wchar_t(lead);
    int length;
    char32_t code;
    char32_t lowest;
    // C0 and C1 could only start overlong forms, so they fall through to the replacement. length
    // counts the continuation bytes after the lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 1;
        code = lead & 0x1F;
        lowest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 2;
        code = lead & 0x0F;
        lowest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 3;
        code = lead & 0x07;
        lowest = 0x10000;
    } else {
        return REPLACEMENT;
    }
    for (int i = 0; i < length; ++i) {
        // The byte that does not fit stays unread and is decoded next: E2 followed by 41 gives
        // U+FFFD and then "A".
        if (at >= end || !isContinuation(static_cast<unsigned char>(text[at])))
            return REPLACEMENT;
        // Each byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    // Refuses overlong forms (E0 80 80), surrogates (ED A0 80) and codes past the Unicode range
    // (F4 90 80 80).
    if (code < lowest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return REPLACEMENT;
    return wchar_t(code);
}

void encodeOne(char32_t code, std::string& out)
{
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = REPLACEMENT;
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // U+00E9 takes this branch and gives C3 A9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::wstring utf8ToWide(const std::string& text)
{
    // Without a zero, find returns npos, the largest size_t, and min picks the text's length.
    const size_t end = std::min(text.size(), text.find('\0'));
    std::wstring wide;
    wide.reserve(end);
    for (size_t at = 0; at < end;)
        wide += decodeOne(text, end, at);
    return wide;
}

std::string wideToUtf8(const std::wstring& text)
{
    const size_t end = std::min(text.size(), text.find(L'\0'));
    std::string out;
    out.reserve(end);
    for (size_t i = 0; i < end; ++i)
        encodeOne(static_cast<char32_t>(text[i]), out);
    return out;
}

std::wstring ansiToWide(const std::string& text)
{
    return utf8ToWide(text);
}

std::string ansiToUtf8(const std::string& text)
{
    return wideToUtf8(ansiToWide(text));
}

std::string utf8ToAnsi(const std::string& text)
{
    // The round trip is not a plain copy: it cuts at the first zero and replaces invalid
    // sequences.
    return wideToUtf8(utf8ToWide(text));
}

std::string toUnixPath(const std::string& path)
{
    std::string unix = path;
    std::replace(unix.begin(), unix.end(), '\\', '/');
    return unix;
}

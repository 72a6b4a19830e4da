/*
 * Converts text between UTF-8, UTF-16, UTF-32 and wide strings, and formats printf-style text. The
 * strict conversions from UTF-8 and the character count share decodeStrict, and those to UTF-8
 * share appendScalar; each builds its result in a local string and hands it over once the whole
 * input has passed. The lenient wide conversions run their own loops, putting U+FFFD in place of
 * what they can't convert, so they have no failure to report.
 */
#include "engine/core/StringUtils.h"

#include "engine/core/UTF8Sequence.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <new>

namespace engine {
namespace StringUtils {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool isSurrogate(char32_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }
bool isHighSurrogate(char32_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool isLowSurrogate(char32_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

// Calls `emit` with every code point of strict UTF-8; false at the first
// malformed or truncated sequence.
template <class Emit>
bool decodeStrict(const std::string& in, Emit emit)
{
    auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    size_t size = in.size();
    for (size_t i = 0; i < size;) {
        int length = utf8SequenceLength(bytes[i]);
        // The length test comes first, so that the legality check is not given bytes past the end
        // of the text.
        if (size - i < size_t(length) || !isLegalUTF8Sequence(bytes + i, length))
            return false;
        // Everything before a malformed sequence has been emitted by the time false is returned,
        // so callers must throw away what they gathered.
        emit(decodeUTF8Sequence(bytes + i, length));
        i += size_t(length);
    }
    return true;
}

// Appends a code point that is a Unicode scalar value; false for a
// surrogate or a value above U+10FFFF.
bool appendScalar(std::string& out, char32_t ch)
{
    if (isSurrogate(ch) || ch > kMaxCodePoint)
        return false;
    appendUTF8(out, ch);
    return true;
}

}  // namespace

std::string format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string result;

    // Most texts are short: try a buffer on the stack before the full one.
    char small[1024];
    // A va_list can't be used again once vsnprintf has read it; the first attempt takes a copy and
    // leaves args for the second.
    va_list attempt;
    va_copy(attempt, args);
    int length = vsnprintf(small, sizeof small, format, attempt);
    va_end(attempt);
    // vsnprintf returns the length the full text needs, without its closing zero: 1023 fits here,
    // 1024 goes to the large buffer. A negative length is an error and leaves the result empty.
    if (length >= 0 && size_t(length) < sizeof small) {
        result.assign(small, size_t(length));
    } else if (length >= 0) {
        std::unique_ptr<char[]> buffer(new (std::nothrow) char[kMaxFormatLength + 1]);
        if (buffer) {
            length = vsnprintf(buffer.get(), kMaxFormatLength + 1, format, args);
            // The returned length may exceed what was written, so it is capped before the copy.
            if (length >= 0)
                result.assign(buffer.get(), std::min(size_t(length), kMaxFormatLength));
        }
    }
    va_end(args);
    return result;
}

bool UTF8ToUTF16(const std::string& in, std::u16string& out)
{
    std::u16string working;
    working.reserve(in.size() * 2);
    bool ok = decodeStrict(in, [&working](char32_t ch) {
        if (ch < 0x10000) {
            working += char16_t(ch);
        } else {
            // Above U+FFFF a surrogate pair is needed. For U+1F600 the remainder is 0xF600: its
            // upper bits 0x3D give 0xD83D, its low ten bits 0x200 give 0xDE00.
            ch -= 0x10000;
            working += char16_t(0xD800 + (ch >> 10));
            working += char16_t(0xDC00 + (ch & 0x3FF));
        }
    });
    if (ok)
        out = std::move(working);
    return ok;
}

bool UTF8ToUTF32(const std::string& in, std::u32string& out)
{
    std::u32string working;
    working.reserve(in.size());
    bool ok = decodeStrict(in, [&working](char32_t ch) { working += ch; });
    if (ok)
        out = std::move(working);
    return ok;
}

bool UTF16ToUTF8(const std::u16string& in, std::string& out)
{
    std::string working;
    working.reserve(in.size() * 4);
    for (size_t i = 0; i < in.size(); ++i) {
        // A high unit followed by a low one is joined and the index moves past both: 0xD83D,
        // 0xDE00 give 0x10000 + 0xF400 + 0x200 = U+1F600.
        char32_t ch = in[i];
        if (isHighSurrogate(ch) && i + 1 < in.size() && isLowSurrogate(in[i + 1]))
            ch = 0x10000 + ((ch - 0xD800) << 10) + (in[++i] - 0xDC00);
        // A surrogate left over here is unpaired.
        if (!appendScalar(working, ch))
            return false;
    }
    out = std::move(working);
    return true;
}

bool UTF32ToUTF8(const std::u32string& in, std::string& out)
{
    std::string working;
    working.reserve(in.size() * 4);
    for (char32_t ch : in) {
        if (!appendScalar(working, ch))
            return false;
    }
    out = std::move(working);
    return true;
}

unsigned int getCharacterCountInUTF8String(const std::string& utf8)
{
    // Counts code points, not what a reader sees as one character: a letter followed by a
    // combining accent counts as two.
    unsigned int count = 0;
    if (!decodeStrict(utf8, [&count](char32_t) { ++count; }))
        return 0;
    return count;
}

bool isUnicodeSpace(char16_t ch)
{
    // Takes a single UTF-16 unit, which is enough because all these spaces lie below U+10000.
    return (ch >= 0x0009 && ch <= 0x000D) || ch == 0x0020 || ch == 0x0085 || ch == 0x00A0 || ch == 0x1680 ||
           (ch >= 0x2000 && ch <= 0x200A) || ch == 0x2028 || ch == 0x2029 || ch == 0x202F || ch == 0x205F ||
           ch == 0x3000;
}

bool isCJKUnicode(char16_t ch)
{
    // Half of a surrogate pair falls in none of these ranges, so ideographs beyond U+FFFF answer
    // false.
    return (ch >= 0x2E80 && ch <= 0x2FDF)      // radicals
           || (ch >= 0x2FF0 && ch <= 0x30FF)   // description characters, punctuation, kana
           || (ch >= 0x3100 && ch <= 0x31BF)   // bopomofo, Hangul compatibility jamo
           || (ch >= 0x31C0 && ch <= 0x4DFF)   // strokes, enclosed forms, extension A
           || (ch >= 0x4E00 && ch <= 0x9FBF)   // unified ideographs
           || (ch >= 0xAC00 && ch <= 0xD7AF)   // Hangul syllables
           || (ch >= 0xF900 && ch <= 0xFAFF)   // compatibility ideographs
           || (ch >= 0xFE30 && ch <= 0xFE4F);  // compatibility forms
}

std::wstring utf8ToWide(const std::string& utf8)
{
    static_assert(sizeof(wchar_t) == sizeof(char32_t), "wide text holds UTF-32 here");
    std::wstring wide;
    auto* bytes = reinterpret_cast<const unsigned char*>(utf8.c_str());
    size_t size = utf8.size();
    for (size_t i = 0; i < size && bytes[i] != 0;) {
        int length = utf8SequenceLength(bytes[i]);
        if (size - i >= size_t(length) && isLegalUTF8Sequence(bytes + i, length)) {
            wide += wchar_t(decodeUTF8Sequence(bytes + i, length));
            i += size_t(length);
        } else {
            // One byte is skipped, not the length its lead byte announced, so a valid character
            // right after a broken sequence is still decoded.
            wide += wchar_t(kReplacementCharacter);
            ++i;
        }
    }
    return wide;
}

std::string wideToUtf8(const std::wstring& wide)
{
    std::string utf8;
    for (wchar_t unit : wide) {
        if (unit == 0)
            break;
        auto ch = char32_t(unit);
        // appendUTF8 gets scalar values only; surrogates and values beyond the Unicode range are
        // replaced first.
        appendUTF8(utf8, isSurrogate(ch) || ch > kMaxCodePoint ? kReplacementCharacter : ch);
    }
    return utf8;
}

// The round trip leaves legal text unchanged up to its first zero, and replaces malformed bytes on
// the way.
std::string utf8ToAnsi(const std::string& utf8) { return wideToUtf8(utf8ToWide(utf8)); }

}  // namespace StringUtils
}  // namespace engine

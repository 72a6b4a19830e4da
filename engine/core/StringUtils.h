#pragma once

#include <string>

namespace engine {
namespace StringUtils {

// Longest result of format, in bytes; longer output is cut to it.
constexpr size_t kMaxFormatLength = 102399;

// printf-style formatting; the result is cut at kMaxFormatLength bytes and is
// empty when no buffer can be had.
std::string format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Strict conversions between UTF-8, UTF-16 and UTF-32: malformed input
// (illegal or truncated sequences, overlong forms, unpaired surrogates, values
// above U+10FFFF) answers false and leaves `out` as it was. An empty input
// empties `out` and answers true.
bool UTF8ToUTF16(const std::string& in, std::u16string& out);
bool UTF8ToUTF32(const std::string& in, std::u32string& out);
bool UTF16ToUTF8(const std::u16string& in, std::string& out);
bool UTF32ToUTF8(const std::u32string& in, std::string& out);

// Number of characters; 0 when the text is empty or not legal UTF-8.
unsigned int getCharacterCountInUTF8String(const std::string& utf8);

bool isUnicodeSpace(char16_t ch);
bool isCJKUnicode(char16_t ch);

// Lenient conversions for text bound for the system, which on this platform
// holds wide text as UTF-32 in wchar_t and multibyte text as UTF-8. The input
// ends at its first zero; malformed sequences become U+FFFD. Empty input
// gives an empty result.
std::wstring utf8ToWide(const std::string& utf8);
std::string wideToUtf8(const std::wstring& wide);
// UTF-8 in the system's multibyte code page.
std::string utf8ToAnsi(const std::string& utf8);

}  // namespace StringUtils
}  // namespace engine

#pragma once

#include <string>

// Conversions between the floater's text encodings: UTF-8 in its own strings
// and files, wide strings (one code point per element) for windows, and the
// system code page, which is UTF-8 here, for file names. Each takes its input
// up to the first zero; an invalid UTF-8 sequence, or a wide element that is
// no Unicode scalar value, becomes U+FFFD.
std::wstring ansiToWide(const std::string& text);
std::wstring utf8ToWide(const std::string& text);
std::string wideToUtf8(const std::wstring& text);
std::string ansiToUtf8(const std::string& text);
std::string utf8ToAnsi(const std::string& text);

// A copy with every backslash turned into a forward slash.
std::string toUnixPath(const std::string& path);

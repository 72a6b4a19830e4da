#pragma once

#include <string>

// Conversions between the program's UTF-8 texts, the system's wide texts and
// the system's multibyte ("ANSI") code page. On Linux wide texts hold UTF-32
// in wchar_t and the system code page is UTF-8, so file paths and texts bound
// for the system keep their UTF-8 bytes. Each conversion reads the text up to
// its first zero; a malformed sequence becomes U+FFFD.
std::wstring AnsiToWide(const std::string& text);
std::string AnsiToUtf8(const std::string& text);
std::wstring Utf8ToWide(const std::string& text);
std::string Utf8ToAnsi(const std::string& text);
std::string WideToAnsi(const std::wstring& text);
std::string WideToUtf8(const std::wstring& text);

#include "Classes/Common/CodePages.h"

#include "engine/core/StringUtils.h"

using namespace engine;

namespace {

// On Linux the system code page is UTF-8 and wide texts hold UTF-32, so every
// conversion is one of these three.
std::wstring decodeUtf8(const std::string& text) { return StringUtils::utf8ToWide(text); }

std::string encodeUtf8(const std::wstring& text) { return StringUtils::wideToUtf8(text); }

// UTF-8 to UTF-8: malformed sequences become U+FFFD.
std::string repairUtf8(const std::string& text) { return encodeUtf8(decodeUtf8(text)); }

}  // namespace

std::wstring AnsiToWide(const std::string& text) { return decodeUtf8(text); }

std::string AnsiToUtf8(const std::string& text) { return repairUtf8(text); }

std::wstring Utf8ToWide(const std::string& text) { return decodeUtf8(text); }

std::string Utf8ToAnsi(const std::string& text) { return repairUtf8(text); }

std::string WideToAnsi(const std::wstring& text) { return encodeUtf8(text); }

std::string WideToUtf8(const std::wstring& text) { return encodeUtf8(text); }

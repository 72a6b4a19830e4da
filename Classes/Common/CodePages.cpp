#include "Classes/Common/CodePages.h"

#include "engine/core/StringUtils.h"

using namespace engine;

std::wstring AnsiToWide(const std::string& text) { return StringUtils::utf8ToWide(text); }

std::string AnsiToUtf8(const std::string& text) { return StringUtils::utf8ToAnsi(text); }

std::wstring Utf8ToWide(const std::string& text) { return StringUtils::utf8ToWide(text); }

std::string Utf8ToAnsi(const std::string& text) { return StringUtils::utf8ToAnsi(text); }

std::string WideToAnsi(const std::wstring& text) { return StringUtils::wideToUtf8(text); }

std::string WideToUtf8(const std::wstring& text) { return StringUtils::wideToUtf8(text); }

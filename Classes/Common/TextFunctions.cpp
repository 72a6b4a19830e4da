/*
 * Byte-wise helpers for short texts; apart from formatToStaticBuffer, whose buffer outlives the
 * call, they return their results by value.
 */
#include "Classes/Common/TextFunctions.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace {

// The cast to unsigned char is needed because toupper and tolower are undefined for negative
// values other than EOF.
std::string mapBytes(const std::string& text, int (*map)(int))
{
    std::string result = text;
    for (char& c : result)
        c = char(map(static_cast<unsigned char>(c)));
    return result;
}

}  // namespace

std::pair<std::string, std::string> SplitExtension(const std::string& text)
{
    size_t dot = text.rfind('.');
    if (dot == std::string::npos)
        return {};
    // "a.b.png" gives "a.b" and "png"; "name." gives "name" and an empty second part.
    return {text.substr(0, dot), text.substr(dot + 1)};
}

std::string TrimSpaces(const std::string& text)
{
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string ToUpperString(const std::string& text) { return mapBytes(text, toupper); }

std::string ToLowerString(const std::string& text) { return mapBytes(text, tolower); }

bool IsSubsequence(const std::string& text, const std::string& pattern)
{
    // Taking the earliest match for each pattern character leaves the most text for the rest, so
    // one pass is enough.
    size_t matched = 0;
    for (size_t i = 0; i < text.size() && matched < pattern.size(); ++i) {
        if (text[i] == pattern[matched])
            ++matched;
    }
    return matched == pattern.size();
}

std::string ColorToHex(const engine::Color3B& colour)
{
    char text[8];
    snprintf(text, sizeof(text), "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}

const char* formatToStaticBuffer(const char* format, ...)
{
    static char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    // A longer text is cut to 511 characters and still ends with a zero.
    vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

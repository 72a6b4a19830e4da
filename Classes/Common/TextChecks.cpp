#include "Classes/Common/TextChecks.h"

#include "Classes/DebugModule/ILogManager.h"

#include <regex>

bool IsEmailValid(const std::string& text)
{
    static const std::regex email(R"(([0-9A-Za-z\-_\.]+)@([0-9a-z]+\.[a-z]{2,3}(\.[a-z]{2})?))");
    return std::regex_match(text, email);
}

bool IsMobileValid(const std::string& text)
{
    static const std::regex mobile(R"(^1([3-9]\d|47|5([0-3]|[5-9])|8(0|2|[5-9]))\d{8}$)");
    return std::regex_match(text, mobile);
}

bool IsWebAddress(const std::string& text)
{
    return text.compare(0, 7, "http://") == 0 || text.compare(0, 8, "https://") == 0;
}

std::string RegexReplace(const std::string& text, const std::string& pattern, const std::string& replacement)
{
    try {
        return std::regex_replace(text, std::regex(pattern, std::regex::ECMAScript), replacement);
    } catch (const std::regex_error& error) {
        APPLOG(applog::LOG_LEVEL_WARN, "bad regular expression %s: %s", pattern.c_str(), error.what());
        return text;
    }
}

std::string ReplaceBrTags(const std::string& text)
{
    const std::string lines = RegexReplace(text, "<[bB][rR][ ]*/?[ ]*>", "\n");
    std::string result;
    result.reserve(lines.size());
    size_t at = 0;
    while (at < lines.size()) {
        const size_t open = lines.find('<', at);
        // A '<' with no '>' after it stays with everything behind it.
        const size_t close = open == std::string::npos ? open : lines.find('>', open);
        if (close == std::string::npos) {
            result.append(lines, at, std::string::npos);
            break;
        }
        result.append(lines, at, open - at);
        at = close + 1;
    }
    return result;
}

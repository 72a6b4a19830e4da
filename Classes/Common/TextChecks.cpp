#include "Classes/Common/TextChecks.h"

#include "Classes/DebugModule/ILogManager.h"

#include <algorithm>
#include <regex>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// Every character of [from, to) passes the test, and there are between least
// and most of them.
template <typename Test>
bool allOf(const std::string& text, size_t from, size_t to, size_t least, size_t most, Test test)
{
    if (to < from || to - from < least || to - from > most)
        return false;
    for (size_t at = from; at < to; ++at)
        if (!test(text[at]))
            return false;
    return true;
}

constexpr size_t kAny = std::string::npos;

// The length of a line-break tag ("<br>", "<BR />", "<br  / >": any letter
// case, blanks around an optional slash) that starts at the position, or 0.
size_t lineBreakTagAt(const std::string& text, size_t at)
{
    size_t end = at + 3;
    if (end > text.size() || text[at] != '<' || (text[at + 1] | 0x20) != 'b' || (text[at + 2] | 0x20) != 'r')
        return 0;
    while (end < text.size() && text[end] == ' ')
        ++end;
    if (end < text.size() && text[end] == '/')
        ++end;
    while (end < text.size() && text[end] == ' ')
        ++end;
    return end < text.size() && text[end] == '>' ? end + 1 - at : 0;
}

} // namespace

// These checks read text from other people (forms, replies), so they are
// plain scans: a backtracking expression recurses once per character and a
// long enough text ends the program.
bool IsEmailValid(const std::string& text)
{
    // name@host.top or name@host.top.cc; the name may hold letters, digits,
    // '-', '_' and '.', the domain lower case letters (and digits in host).
    const size_t at = text.find('@');
    if (at == std::string::npos)
        return false;
    const auto nameChar = [](char c) { return isDigit(c) || isLower(c) || isUpper(c) || c == '-' || c == '_' || c == '.'; };
    if (!allOf(text, 0, at, 1, kAny, nameChar))
        return false;
    const size_t hostEnd = text.find('.', at + 1);
    if (hostEnd == std::string::npos ||
        !allOf(text, at + 1, hostEnd, 1, kAny, [](char c) { return isDigit(c) || isLower(c); }))
        return false;
    const size_t topEnd = std::min(text.find('.', hostEnd + 1), text.size());
    if (!allOf(text, hostEnd + 1, topEnd, 2, 3, isLower))
        return false;
    return topEnd == text.size() || allOf(text, topEnd + 1, text.size(), 2, 2, isLower);
}

bool IsMobileValid(const std::string& text)
{
    // Eleven digits, "1" then 3 to 9: the narrower prefixes of the list (47,
    // 50 to 59 but 54, 80, 82, 85 to 89) all lie within 13 to 19.
    return allOf(text, 0, text.size(), 11, 11, isDigit) && text[0] == '1' && text[1] >= '3';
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

std::string ReplaceLineBreakTags(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    size_t at = 0;
    while (at < text.size()) {
        const size_t open = text.find('<', at);
        if (open == std::string::npos) {
            result.append(text, at, std::string::npos);
            break;
        }
        result.append(text, at, open - at);
        const size_t tag = lineBreakTagAt(text, open);
        result += tag > 0 ? '\n' : '<';
        at = open + std::max<size_t>(tag, 1);
    }
    return result;
}

std::string ReplaceBrTags(const std::string& text)
{
    const std::string lines = ReplaceLineBreakTags(text);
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

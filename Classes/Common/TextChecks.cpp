#include "Classes/Common/TextChecks.h"

#include "Classes/DebugModule/ILogManager.h"

#include <regex>

namespace {

// Steps of the tag removal in ReplaceBrTags: each pass and each '>' skipped
// because it stands before the '<' cost one.
constexpr int kTagRemovalBudget = 300;

}  // namespace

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
    std::string result = RegexReplace(text, "<[bB][rR][ ]*/?[ ]*>", "\n");
    int budget = kTagRemovalBudget;
    while (budget-- > 0) {
        size_t open = result.find('<');
        if (open == std::string::npos)
            break;
        size_t close = result.find('>');
        while (close != std::string::npos && close < open) {
            if (budget-- <= 0)
                return result;
            close = result.find('>', close + 1);
        }
        // A '<' with no '>' after it would only spend the budget.
        if (close == std::string::npos)
            break;
        result.erase(open, close - open + 1);
    }
    return result;
}

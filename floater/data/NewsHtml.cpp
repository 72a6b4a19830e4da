#include "floater/data/NewsHtml.h"

#include <regex>

namespace {

constexpr int kStepBudget = 300;

} // namespace

std::string cleanNewsHtml(const std::string& text)
{
    static const std::regex lineBreak("<[bB][rR][ ]*/?[ ]*>");
    std::string result = std::regex_replace(text, lineBreak, "\n");
    int budget = kStepBudget;
    size_t open = result.find('<');
    while (open != std::string::npos) {
        size_t close = result.find('>');
        while (close != std::string::npos && close <= open && budget > 0) {
            close = result.find('>', close + 1);
            --budget;
        }
        if (close != std::string::npos && close > open)
            result.erase(open, close - open + 1);
        open = result.find('<');
        if (--budget <= 0)
            break;
    }
    return result;
}

/*
 * Erases each tag from the first "<" to the next ">" after it, under one step budget that both
 * loops draw on.
 */
#include "floater/data/NewsHtml.h"

#include "Classes/Common/TextChecks.h"

namespace {

constexpr int kStepBudget = 300;

} // namespace

std::string cleanNewsHtml(const std::string& text)
{
    std::string result = ReplaceLineBreakTags(text);
    int budget = kStepBudget;
    size_t open = result.find('<');
    while (open != std::string::npos) {
        size_t close = result.find('>');
        // Skips any ">" that stands before the tag. In "a > b <i>c" the one at 2 is passed over,
        // and 6 to 8 is erased.
        while (close != std::string::npos && close <= open && budget > 0) {
            close = result.find('>', close + 1);
            --budget;
        }
        if (close != std::string::npos && close > open)
            result.erase(open, close - open + 1);
        // A "<" that is never closed is found again here each round, until the budget ends the
        // loop.
        open = result.find('<');
        if (--budget <= 0)
            break;
    }
    return result;
}

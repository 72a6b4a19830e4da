/*
 * Shortens a text by trying candidates against the caller's measure until the longest fitting
 * start is found. Lengths are counted in code points, so a cut never splits a UTF-8 sequence.
 */
#include "floater/ui/TextFit.h"

#include "floater/ui/KitTypes.h"
#include "floater/util/TextConversion.h"

namespace floater::kit {

std::string fitText(const std::string& text, int width, int height, unsigned style, const TextMeasure& measure)
{
    if (!(style & kTextEndEllipsis))
        return text;
    const bool singleLine = (style & kTextSingleLine) != 0;
    const auto fits = [&](const std::u32string& candidate) {
        const engine::Size size = measure(candidate, singleLine ? 0 : width);
        return singleLine ? size.width <= static_cast<float>(width) : size.height <= static_cast<float>(height);
    };
    const std::wstring wide = utf8ToWide(text);
    const std::u32string whole(wide.begin(), wide.end());
    if (fits(whole))
        return text;
    // Halving the length: a news text runs to thousands of characters.
    size_t shortest = 0;
    size_t longest = whole.size();
    while (shortest < longest) {
        // Rounded up so that the range shrinks at every step: with 3 and 4 left it tries 4, where
        // 3 would repeat forever. If nothing fits, shortest stays 0 and the ellipsis stands alone.
        const size_t middle = (shortest + longest + 1) / 2;
        if (fits(whole.substr(0, middle) + U"\u2026"))
            shortest = middle;
        else
            longest = middle - 1;
    }
    const std::u32string cut = whole.substr(0, shortest) + U"\u2026";
    return wideToUtf8(std::wstring(cut.begin(), cut.end()));
}

}  // namespace floater::kit

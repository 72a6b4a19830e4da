/*
 * Checks that fitText shortens a text to its box. measure() is passed in as the font, with sizes
 * simple enough to work out the expected texts by hand. One test runs a table of texts and styles,
 * the other counts the measures a long text costs.
 */
#include "floater/ui/KitTypes.h"
#include "floater/ui/TextFit.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace floater::kit;

namespace {

// A font of 10-pixel characters and 20-pixel lines that wraps anywhere.
engine::Size measure(const std::u32string& text, int widthLimit)
{
    const float width = 10.0f * static_cast<float>(text.size());
    if (widthLimit <= 0)
        return {width, 20};
    // 10 characters at limit 40 give 100 / 40, rounded up to 3 lines; the maximum keeps an empty
    // text one line high.
    const float lines = std::max(1.0f, std::ceil(width / static_cast<float>(widthLimit)));
    return {std::min(width, static_cast<float>(widthLimit)), 20 * lines};
}

}  // namespace

TEST(TextFitTest, ATextThatDoesNotFitEndsInAnEllipsisWithinItsBox)
{
    const unsigned line = kTextSingleLine | kTextEndEllipsis;
    const unsigned wrapped = kTextEndEllipsis;
    // A 40-pixel line holds four characters including the ellipsis; wrapped at 40 by 40 there is
    // room for eight.
    const struct {
        const char* text;
        int width;
        int height;
        unsigned style;
        const char* fitted;
    } cases[] = {
        {"GOLD", 40, 20, line, "GOLD"},
        {"GOLDEN", 40, 20, line, "GOL\u2026"},
        // Characters, not bytes: the cut never splits one.
        {"伦敦金现货黄金", 50, 20, line, "伦敦金现\u2026"},
        {"GOLDEN", 40, 20, kTextSingleLine, "GOLDEN"},
        {"", 40, 20, line, ""},
        {"X", 5, 20, line, "\u2026"},
        // Wrapped: as many lines as the height holds.
        {"abcdefghij", 40, 40, wrapped, "abcdefg\u2026"},
        {"abcdefgh", 40, 40, wrapped, "abcdefgh"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fitText(c.text, c.width, c.height, c.style, measure), c.fitted) << c.text << " " << c.width;
}

TEST(TextFitTest, ALongNewsTextIsCutInFewMeasures)
{
    int measures = 0;
    const std::string text(30000, 'a');
    const std::string fitted = fitText(text, 280, 60, kTextEndEllipsis, [&](const std::u32string& t, int limit) {
        ++measures;
        return measure(t, limit);
    });
    // 28 characters on each of 3 lines make 84 places, the last taken by the ellipsis.
    EXPECT_EQ(fitted, std::string(83, 'a') + "\u2026");
    // Dropping one character per measure would take almost 30000 calls, while halving needs about
    // 15.
    EXPECT_LT(measures, 40);
}

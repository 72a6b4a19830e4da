// The texts of the range and level tools.

#include "Classes/UIModule/ChartWindow/DrawingTools/DrawingTexts.h"

#include <gtest/gtest.h>

// Checks the strings that rangeText, changeText and levelText build from plain numbers, with no
// chart behind them. The tables hold the cases where a part is left out, rounded or replaced by a
// default.
TEST(DrawingTexts, RangeTextNamesTheBarsAndTheSpanThatIsNotZero)
{
    struct Case {
        int bars;
        uint32_t seconds;
        const char* text;
    };
    // Units that are zero are skipped and leftover seconds are dropped. 2 days and 30 minutes has
    // no hours part, and 59 seconds with no bars gives an empty text.
    const Case cases[] = {
        {97, 2 * 86400 + 30 * 60, "97 bars, 2d 30m"},
        {3, 3 * 3600, "3 bars, 3h"},
        {50, 86400 + 3600 + 60 + 59, "50 bars, 1d 1h 1m"},
        {24, 86400 + 3600, "24 bars, 1d 1h"},
        {1, 86400, "1 bars, 1d"},
        {5, 3600 + 60, "5 bars, 1h 1m"},
        {1, 60, "1 bars, 1m"},
        {0, 59, ""},
        {0, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawingTexts::rangeText(c.bars, c.seconds), c.text) << c.seconds;
}

TEST(DrawingTexts, ChangeTextIsTheDifferenceAndItsShareOfTheSecondPrice)
{
    // The share is taken of the second price: 10 / 110 is 9.09%, whereas the way back is -10 /
    // 100.
    EXPECT_EQ(DrawingTexts::changeText(100, 110), "10(9.09%)");
    EXPECT_EQ(DrawingTexts::changeText(110, 100), "-10(-10.00%)");
    EXPECT_EQ(DrawingTexts::changeText(1.5f, 1.5f), "0(0.00%)");
    EXPECT_EQ(DrawingTexts::changeText(1800.25f, 1812.5f), "12.25(0.68%)");
}

TEST(DrawingTexts, LevelTextShowsTheRatioAndThePriceInTheSymbolsFormat)
{
    struct Case {
        const char* format;
        float ratio;
        float price;
        const char* text;
    };
    // 1816.25 is exact in binary and lies halfway, so one decimal rounds to the even digit,
    // 1816.2.
    const Case cases[] = {
        {"%.2f", 0.618f, 106.18f, "0.618(106.18)"},
        {"%.2f", 0, 100, "0(100.00)"},
        {"%.3f", 3.618f, 136.18f, "3.618(136.180)"},
        {"%.1f", 1.618f, 1816.25f, "1.618(1816.2)"},
        {"%g", 0.5f, 105, "0.5(105)"},
        // Only a price format reaches printf: anything else is two decimals.
        {"%s%n", 0.5f, 105, "0.5(105.00)"},
        {"%.9f", 0.5f, 105, "0.5(105.00)"},
        {"", 1, 110, "1(110.00)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DrawingTexts::levelText(c.format, c.ratio, c.price), c.text) << c.format;
}

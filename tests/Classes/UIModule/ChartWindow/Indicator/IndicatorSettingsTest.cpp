// The type table, the palette, line settings, the default lines of every
// type and the value format, without a window.

#include "Classes/UIModule/ChartWindow/Indicator/FormatIndicatorValue.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorDefaults.h"
#include "Classes/DataBase/IndicatorPalette.h"
#include "Classes/UIModule/ChartWindow/Indicator/IndicatorTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The ids next to both ends of the range are tried by hand, so 31 has to stay just past
// INDICATOR_TYPE_COUNT: a table that grows to hold type 31 fails here until that number moves too.
TEST(IndicatorTypesTest, IdsOutsideOneToThirtyHaveNoType)
{
    EXPECT_EQ(findIndicatorType(0), nullptr);
    EXPECT_EQ(findIndicatorType(31), nullptr);
    EXPECT_EQ(findIndicatorType(-1), nullptr);
    for (int type = 1; type <= INDICATOR_TYPE_COUNT; ++type) {
        const IndicatorTypeInfo* info = findIndicatorType(type);
        // An ASSERT, because the checks below dereference info and a missing entry has to end the
        // test first.
        ASSERT_NE(info, nullptr) << type;
        EXPECT_EQ(info->type, type);
        // Overlays have no axis of their own; every sub-pane has two or three levels.
        if (info->overlay)
            EXPECT_EQ(info->levelCount, 0) << info->name;
        else
            EXPECT_TRUE(info->levelCount == 2 || info->levelCount == 3) << info->name;
    }
}

TEST(IndicatorPaletteTest, ColoursMatchTheirBytesAndIndicesAreClamped)
{
    const int bytes[kIndicatorPaletteSize][3] = {
        {217, 74, 48},   {255, 120, 0}, {255, 240, 64},  {94, 242, 71},  {23, 217, 229},  {64, 122, 255},
        {156, 69, 255},  {255, 255, 255}, {250, 0, 255}, {240, 173, 128}, {158, 158, 158}, {0, 46, 255},
    };
    for (int i = 0; i < kIndicatorPaletteSize; ++i) {
        const engine::Color4F& c = indicatorPaletteColor(i);
        // 0.9 is 229.5 on the byte scale, which the table writes as 229.
        EXPECT_NEAR(c.r * 255, bytes[i][0], 0.51) << i;
        // The slack of 0.51 admits a channel lying halfway between two byte values, plus float
        // rounding, but not one that is a whole step off.
        EXPECT_NEAR(c.g * 255, bytes[i][1], 0.51) << i;
        EXPECT_NEAR(c.b * 255, bytes[i][2], 0.51) << i;
        EXPECT_EQ(c.a, 1.0f);
    }
    // Both ends are tried on and beyond the edge: 11 is the last index and stays, 12 is the first
    // past it and becomes 11, and negative indices become 0.
    const struct {
        int given;
        int stored;
    } cases[] = {{-3, 0}, {15, 11}, {7, 7}, {0, 0}, {11, 11}, {12, 11}, {-128, 0}};
    for (const auto& c : cases) {
        IndicatorLineSetting setting;
        setting.setColorIndex(c.given);
        EXPECT_EQ(setting.colorIndex, c.stored) << c.given;
        // The colour has to follow the stored index, not the given one: 15 stores 11 and takes the
        // colour of entry 11.
        EXPECT_EQ(setting.color.r, indicatorPaletteColor(c.stored).r) << c.given;
        EXPECT_EQ(setting.color.g, indicatorPaletteColor(c.stored).g) << c.given;
        EXPECT_EQ(setting.color.b, indicatorPaletteColor(c.stored).b) << c.given;
    }
}

TEST(IndicatorLineSettingTest, WidthStaysBetweenOneAndThree)
{
    EXPECT_EQ(IndicatorLineSetting().lineWidth, 1.0f) << "a new line is drawn, not invisible";
    // Widths inside the range are kept as given; 0 and -2 rise to 1, and 7.5 drops to 3.
    const struct {
        float given;
        float stored;
    } cases[] = {{0.0f, 1.0f}, {-2.0f, 1.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}, {7.5f, 3.0f}};
    for (const auto& c : cases) {
        IndicatorLineSetting setting;
        setting.setWidth(c.given);
        EXPECT_EQ(setting.lineWidth, c.stored) << c.given;
    }
}

TEST(IndicatorDefaultsTest, EveryTypeHasOneDefaultLinePerLineOfItsTable)
{
    // The list starts with four lines so that a call for an id without a type is seen to empty it.
    // The loop below reuses the same list, so defaults that were appended instead of replaced
    // would break the count.
    std::vector<IndicatorLineSetting> lines(4);
    getIndicatorDefaultSettings(0, lines);
    EXPECT_TRUE(lines.empty());
    for (int type = 1; type <= INDICATOR_TYPE_COUNT; ++type) {
        getIndicatorDefaultSettings(type, lines);
        // findIndicatorType is dereferenced unchecked here, which relies on every id in the loop
        // having a table entry.
        ASSERT_EQ(int(lines.size()), findIndicatorType(type)->lineCount) << type;
        for (const IndicatorLineSetting& line : lines) {
            EXPECT_EQ(line.lineWidth, 1.0f) << type;
            EXPECT_GT(line.day, 0) << type;
            EXPECT_EQ(line.color.r, indicatorPaletteColor(line.colorIndex).r) << type;
        }
    }
}

TEST(IndicatorDefaultsTest, LinesKeepTheirOrderColourAndCycle)
{
    // Each pair is a palette index and a day, in line order: the second MACD line has colour 5 and
    // day 26. INDICATOR_TRADING expects an empty list.
    const struct {
        int type;
        std::vector<std::pair<int, int>> lines;
    } cases[] = {
        {INDICATOR_MACD, {{0, 12}, {5, 26}, {5, 9}}},
        {INDICATOR_KDJ, {{1, 9}, {8, 3}, {2, 3}}},
        {INDICATOR_RSI, {{4, 6}, {1, 14}, {5, 24}, {4, 70}, {4, 30}}},
        {INDICATOR_PBX, {{1, 4}, {2, 6}, {3, 9}, {4, 13}, {5, 18}, {6, 24}}},
        {INDICATOR_SMMA, {{11, 13}, {8, 8}, {3, 5}, {11, 3}}},
        {INDICATOR_TIMESHARING, {{5, 5}}},
        {INDICATOR_TRADING, {}},
    };
    for (const auto& c : cases) {
        std::vector<IndicatorLineSetting> lines;
        getIndicatorDefaultSettings(c.type, lines);
        // The sizes must agree before the loop, which indexes the expected pairs by the position
        // of the actual lines.
        ASSERT_EQ(lines.size(), c.lines.size()) << c.type;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].colorIndex, c.lines[i].first) << c.type << " line " << i;
            EXPECT_EQ(lines[i].day, c.lines[i].second) << c.type << " line " << i;
        }
    }
    std::vector<IndicatorLineSetting> tcpoint;
    // These defaults come from a function of their own that takes no type id.
    getTCPointDefaultSettings(tcpoint);
    const std::pair<int, int> expected[] = {{3, 4}, {3, 6}, {5, 9}, {5, 13}, {8, 18}, {8, 24}};
    ASSERT_EQ(tcpoint.size(), 6u);
    for (size_t i = 0; i < tcpoint.size(); ++i) {
        EXPECT_EQ(tcpoint[i].colorIndex, expected[i].first) << i;
        EXPECT_EQ(tcpoint[i].day, expected[i].second) << i;
    }
}

TEST(FormatIndicatorValueTest, DecimalsFallAsTheMagnitudeGrows)
{
    // The decimals go by the size before rounding, sign ignored: 9999.999 is below 10000, so it
    // keeps two and rounds up to 10000.00, while 10000 itself gets one. A null text marks a result
    // checked by its shape.
    const struct {
        const char* prefix;
        double value;
        const char* text;
    } cases[] = {
        {"", 12345.678, "12345.7"},
        {"", 1234.5678, "1234.57"},
        {"", 123.45678, "123.457"},
        {"", 12.345678, "12.3457"},
        {"", 1.2345678, "1.23457"},
        {"", 10000, "10000.0"},
        {"", 9999.999, "10000.00"},
        {"", -12345.678, "-12345.7"},
        {"", -1.2345678, "-1.23457"},
        {"", 0, "0.00000"},
        {"MA5:", 12.5f, "MA5:12.5000"},
        {"", 1e300, nullptr},
    };
    for (const auto& c : cases) {
        const std::string text = formatIndicatorValue(c.prefix, c.value);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text) << c.value;
        } else {
            // Not cut short, whatever the size.
            EXPECT_EQ(text.size(), 303u);
            // 1e300 has 301 digits before the point, so the point and one decimal bring the length
            // to 303.
            EXPECT_EQ(text.substr(text.size() - 2), ".0");
        }
    }
}

}  // namespace

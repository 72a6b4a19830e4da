/*
 * Pins down how numbers become text and how texts become numbers. The formatting functions differ
 * in three things: which values count as zero, what stands for zero, and whether trailing zeros
 * are trimmed. The parsing side covers fixed-point amounts and version comparison. Longer lists
 * are tables of cases whose failures print the row's input.
 */
#include "Classes/Common/NumberText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace {

TEST(NumberText, FormatDouble2TrimsAndHandlesSmallValues)
{
    // The flag chooses what a value too small for two decimals becomes: "--" when false, "0" when
    // true.
    EXPECT_EQ(FormatDouble2(0.004, false), "--");
    EXPECT_EQ(FormatDouble2(0.004, true), "0");
    EXPECT_EQ(FormatDouble2(-0.004, false), "--");
    EXPECT_EQ(FormatDouble2(-12.5, false), "-12.5");
    EXPECT_EQ(FormatDouble2(3.0, false), "3");
    EXPECT_EQ(FormatDouble2(2.50, true), "2.5");
    EXPECT_EQ(FormatDouble2(100, true), "100");
    EXPECT_EQ(FormatDouble2(1234.567, true), "1234.57");
    EXPECT_EQ(FormatDouble2(0.01, false), "0.01");
}

TEST(NumberText, CallerFormatsAndTheirBounds)
{
    // 0.009 counts as zero although four decimals could show it as 0.0090, so the bound does not
    // follow the format.
    EXPECT_EQ(FormatDoubleFmt(0.009, "%.4lf"), "0");
    EXPECT_EQ(FormatDoubleFmt(1.23400, "%.4lf"), "1.234");
    // Trimming only happens to texts holding a '.'.
    EXPECT_EQ(FormatDoubleFmt(100.0, "%.0lf"), "100");
    // Only zeros behind the point are trimmed; those of the whole part stay.
    EXPECT_EQ(FormatDoubleFmt(1e20, "%.2lf"), "100000000000000000000");

    // The last argument sets the bound for zero: 0.0004 is too small for three decimals but not
    // for four.
    EXPECT_EQ(FormatDoubleDigits(0.0004, "%.4lf", 3), "0");
    EXPECT_EQ(FormatDoubleDigits(0.0004, "%.4lf", 4), "0.0004");
    EXPECT_EQ(FormatDoubleDigits(-0.0004, "%.4lf", 4), "-0.0004");
    // A negative value below the bound loses its sign as well, so "-0" does not appear.
    EXPECT_EQ(FormatDoubleDigits(-0.00004, "%.4lf", 4), "0");

    EXPECT_EQ(FormatDouble6(0.0000005), "0");
    EXPECT_EQ(FormatDouble6(1.1234567), "1.123457");
    EXPECT_EQ(FormatDouble6(0.000001), "0.000001");
    EXPECT_EQ(FormatDouble6(-2.5), "-2.5");
}

TEST(NumberText, FormatFloatOrDashesIsNotTrimmed)
{
    // Dashes stand for exact zero of either sign; 0.001 is not zero and prints as "0.00".
    EXPECT_EQ(FormatFloatOrDashes(0.0f, "%.2f"), "---");
    EXPECT_EQ(FormatFloatOrDashes(-0.0f, "%.2f"), "---");
    EXPECT_EQ(FormatFloatOrDashes(2.5f, "%.2f"), "2.50");
    EXPECT_EQ(FormatFloatOrDashes(0.001f, "%.2f"), "0.00");
}

TEST(NumberText, PriceTextKeepsTheDecimalsOrSixSignificantDigits)
{
    struct Case {
        double price;
        int decimals;
        const char* text;
    };
    // Decimals of -1 mean six significant digits, with an exponent for very large or small prices.
    // 1812.5 with no decimals lies halfway and rounds to the even 1812, not to 1813.
    const Case cases[] = {
        {1812.5, -1, "1812.5"},
        {1812.5, 2, "1812.50"},
        {1812.5, 0, "1812"},
        {0.000012345, -1, "1.2345e-05"},
        {12345678, -1, "1.23457e+07"},
        {-3.25, 5, "-3.25000"},
        // More than eight decimals print eight.
        {1.123456789, 12, "1.12345679"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PriceText(c.price, c.decimals), c.text) << c.price << " " << c.decimals;
    // The largest float with every decimal still comes back whole.
    const std::string largest = PriceText(std::numeric_limits<float>::max(), 8);
    EXPECT_EQ(largest.substr(largest.size() - 9), ".00000000");
    // The largest float, about 3.4e38, has 39 digits before the point; the point and eight
    // decimals add nine.
    EXPECT_EQ(largest.size(), 39u + 9u);
}

TEST(NumberText, AFloatPriceWithoutDecimalsReadsAsSixSignificantDigits)
{
    // The float nearest to 1912.35 is about 1912.34998; six significant digits hide that
    // difference.
    const std::pair<float, const char*> cases[] = {
        {1912.35f, "1912.35"}, {0.000123456f, "0.000123456"}, {12345678.0f, "1.23457e+07"},
        {100.0f, "100"},       {-3.5f, "-3.5"},               {0.0f, "0"},
    };
    for (const auto& [price, text] : cases)
        EXPECT_EQ(PriceText(price), text) << price;
}

struct Fixed5Case {
    const char* text;
    int64_t value;
};

TEST(NumberText, ParseFixed5)
{
    // Values count units of 0.00001, so "1.5" is 150000 and "0.00123" is 123. Empty text and a
    // lone point are zero, a second point ends the number, and a number too large for 64 bits
    // stops at the maximum.
    const Fixed5Case cases[] = {
        {"", 0},
        {".", 0},
        {"7", 700000},
        {"0.00123", 123},
        {"3.", 300000},
        {"1.5", 150000},
        {"12.34567", 1234567},
        {"1.2345678", 123456},  // digits past the fifth are dropped
        {"1.2.3", 120000},
        {"-1.5", -150000},      // the sign covers the fraction too
        {"-0.5", -50000},
        {"99999999999999999999", std::numeric_limits<int64_t>::max()},
    };
    for (const Fixed5Case& c : cases)
        EXPECT_EQ(ParseFixed5(c.text), c.value) << c.text;
}

struct VersionCase {
    const char* a;
    const char* b;
    int digits;
    // True only when a is strictly greater than b; equal versions give false.
    bool greater;
};

TEST(NumberText, CompareVersion)
{
    // The digits say how many decimals are compared: "1.509" against "1.5" is 150 to 150 with two,
    // but 1509 to 1500 with three. The whole part compares as a number, so "10.0" is above "9.99"
    // although its text sorts lower.
    const VersionCase cases[] = {
        {"1.50", "1.5", 2, false}, {"1.51", "1.5", 2, true},  {"2", "1.99", 2, true},
        {"1", "1.5", 2, false},    {"1.5", "1", 2, true},     {"1.5", "1.51", 2, false},
        {"10.0", "9.99", 2, true}, {"1.509", "1.5", 2, false}, {"1.509", "1.5", 3, true},
        {"1.5", "1.5", 2, false},  {"1", "1", 2, false},      {"0.10", "0.09", 2, true},
    };
    for (const VersionCase& c : cases)
        EXPECT_EQ(CompareVersion(c.a, c.b, c.digits), c.greater) << c.a << " vs " << c.b << " digits " << c.digits;
}

}  // namespace

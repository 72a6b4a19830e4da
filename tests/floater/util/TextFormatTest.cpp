/*
 * Checks the number and text formatting helpers, mostly through tables of inputs and expected
 * texts. The numbers lose their trailing zeros, formatted strings are cut at a fixed buffer size,
 * and a code is split from its market suffix at the last dot. The last test checks that the log
 * call prints nothing.
 */
#include "floater/util/FloaterLog.h"
#include "floater/util/TextFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextFormat, FormatNumberGivesTheQuoteListsTexts)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // Values closer to zero than 0.01 give a plain 0: 0.009 would round to 0.01 with %.2f, yet 0
    // is expected, and -0.009 gives no minus sign. From 0.01 on the format decides, and 1.50 is
    // then trimmed to 1.5.
    const Case cases[] = {
        {0.009, "%.2f", "0"},     {-0.009, "%.2f", "0"},    {0.0, "%.2f", "0"},
        {0.01, "%.2f", "0.01"},   {-0.01, "%.2f", "-0.01"}, {1.5, "%.2f", "1.5"},
        {3.0, "%.2f", "3"},       {1200.0, "%.0f", "1200"}, {1.05, "%.2f", "1.05"},
        {12.5, "%.3f", "12.5"},   {100.0, "%.0f", "100"},   {-2.50, "%.2f", "-2.5"},
        {1812.345, "%.2f", "1812.35"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(TextFormat, TrimTrailingZerosCutsOnlyBehindADot)
{
    struct Case {
        const char* before;
        const char* after;
    };
    // The dot goes when nothing is left behind it, so 12.000 becomes 12, while 100 has no dot and
    // keeps its zeros.
    const Case cases[] = {
        {"12.500", "12.5"}, {"12.000", "12"}, {"0.50", "0.5"}, {"100", "100"}, {"1.05", "1.05"},
        {"0", "0"},         {"", ""},         {"10.", "10"},   {"0.0", "0"},    {"-0.10", "-0.1"},
    };
    for (const Case& c : cases) {
        std::string text = c.before;
        trimTrailingZeros(text);
        EXPECT_EQ(text, c.after) << c.before;
    }
}

TEST(TextFormat, FormatStringIsCutAtItsBuffer)
{
    EXPECT_EQ(formatString("%s:%d", "port", 18301), "port:18301");
    const std::string longText(200000, 'x');
    EXPECT_EQ(formatString("%s", longText.c_str()).size(), 102399u);
    // A text of exactly 102399 characters still comes through whole; with the ending zero it makes
    // 102400.
    EXPECT_EQ(formatString("%s", std::string(102399, 'y').c_str()).size(), 102399u);
}

TEST(TextFormat, FormatWStringIsCutAtItsBuffer)
{
    // In a wide format it is %ls that takes a wide string; a plain %s would expect a narrow one.
    EXPECT_EQ(formatWString(L"%ls %d", L"\u9EC4\u91D1", 7), L"\u9EC4\u91D1 7");
    const std::wstring longText(60000, L'x');
    const std::wstring cut = formatWString(L"%ls", longText.c_str());
    EXPECT_EQ(cut.size(), 51199u);
    // The content is compared too, so the cut must keep the beginning of the text and not just the
    // right length.
    EXPECT_EQ(cut, longText.substr(0, 51199));
}

TEST(TextFormat, SplitAtLastDotSplitsTheMarketSuffix)
{
    struct Case {
        const wchar_t* text;
        const wchar_t* before;
        const wchar_t* after;
    };
    const Case cases[] = {
        {L"Au(T+D).ICBCM", L"Au(T+D)", L"ICBCM"},
        {L"XAUUSD.GOODS", L"XAUUSD", L"GOODS"},
        {L"a.b.c", L"a.b", L"c"},
        {L"XAUUSD", L"", L""},
        {L".GOODS", L"", L"GOODS"},
        {L"", L"", L""},
    };
    for (const Case& c : cases) {
        // Both results start with old text, so a case that expects empty parts fails if they are
        // left untouched. Without a dot both parts are empty, and the text does not go into the
        // first.
        std::wstring before = L"old";
        std::wstring after = L"old";
        splitAtLastDot(c.text, before, after);
        EXPECT_EQ(before, c.before) << c.text;
        EXPECT_EQ(after, c.after) << c.text;
    }
}

TEST(TextFormat, SquareAndTheSilentLog)
{
    EXPECT_DOUBLE_EQ(square(-1.5), 2.25);
    // Both streams are captured before the call, so output on either one would show up.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    floaterLog("quote server %s:%d", "127.0.0.1", 18301);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace

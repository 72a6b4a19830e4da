/*
 * Checks the conversions between UTF-8, wide and ANSI text, where ANSI means UTF-8 here. The cases
 * fix three rules: a conversion ends at the first zero, broken input becomes U+FFFD instead of
 * failing, and sound text comes through unchanged. A last test covers turning backslashes into
 * slashes.
 */
#include "floater/util/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The texts are string objects rather than plain pointers, so that a case can carry a zero in its
// middle.
struct Utf8Case {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

TEST(TextConversion, Utf8ToWideDecodesAndStopsAtTheFirstZero)
{
    using namespace std::string_literals;
    // The number of U+FFFD marks matters. C0 can never start a character, so C0 AF gives two
    // marks, one for each byte. E0 80 AF has the shape of a three-byte character and gives one
    // mark for the whole sequence.
    const Utf8Case cases[] = {
        {"empty", "", L""},
        {"ascii", "XAUUSD", L"XAUUSD"},
        {"two bytes", "\xC3\xA9", L"\u00E9"},
        {"chinese", "\xE9\xBB\x84\xE9\x87\x91", L"\u9EC4\u91D1"},
        {"four bytes", "\xF0\x9F\x93\x88", std::wstring(1, wchar_t(0x1F4C8))},
        {"embedded zero", "ab\0cd"s, L"ab"},
        {"lone continuation", "a\x80z", L"a\uFFFDz"},
        {"cut short at the end", "a\xE9\xBB", L"a\uFFFD"},
        {"cut short before ascii", "\xE9\xBBz", L"\uFFFDz"},
        {"overlong slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", L"\uFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", L"\uFFFD"},
        {"invalid lead", "\xFF", L"\uFFFD"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(utf8ToWide(c.utf8), c.wide) << c.name;
        EXPECT_EQ(ansiToWide(c.utf8), c.wide) << c.name;
    }
}

TEST(TextConversion, WideToUtf8RoundTripsAndReplacesWhatIsNoCharacter)
{
    // The last character lies above U+FFFF and is held in a single wchar_t, which needs the 32-bit
    // wchar_t of Linux.
    const std::wstring text = L"Au(T+D).ICBCM \u9EC4\u91D1 " + std::wstring(1, wchar_t(0x1F4C8));
    EXPECT_EQ(utf8ToWide(wideToUtf8(text)), text);
    EXPECT_EQ(wideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    // A lone surrogate, the first value past U+10FFFF and a negative value are no characters; each
    // becomes the three bytes of U+FFFD.
    EXPECT_EQ(wideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
    EXPECT_EQ(wideToUtf8(std::wstring(1, wchar_t(0x110000))), "\xEF\xBF\xBD");
    EXPECT_EQ(wideToUtf8(std::wstring(1, wchar_t(-1))), "\xEF\xBF\xBD");
    EXPECT_EQ(wideToUtf8(L""), "");
}

TEST(TextConversion, AnsiIsUtf8SoOnlyBrokenBytesChange)
{
    EXPECT_EQ(utf8ToAnsi("/home/ann/\xE9\xBB\x84\xE9\x87\x91.json"), "/home/ann/\xE9\xBB\x84\xE9\x87\x91.json");
    // The stray byte is replaced by three, so the result can be longer than the input.
    EXPECT_EQ(ansiToUtf8("a\xFFz"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(utf8ToAnsi(std::string("ab\0cd", 5)), "ab");
}

TEST(TextConversion, ToUnixPathTurnsEveryBackslash)
{
    EXPECT_EQ(toUnixPath("C:\\Apps\\Quorvan\\"), "C:/Apps/Quorvan/");
    EXPECT_EQ(toUnixPath("/opt/q/x"), "/opt/q/x");
    EXPECT_EQ(toUnixPath(""), "");
}

}  // namespace

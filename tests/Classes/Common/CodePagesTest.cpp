#include "Classes/Common/CodePages.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 黄金 (gold) and a character outside the basic plane.
const std::string kUtf8 = "\xE9\xBB\x84\xE9\x87\x91 XAU \xF0\x9F\x93\x88";
const std::wstring kWide = L"\u9EC4\u91D1 XAU \U0001F4C8";

TEST(CodePages, SystemCodePageKeepsUtf8)
{
    // File paths and texts for the system stay UTF-8: no conversion changes them.
    const std::string path = "/home/user/.local/share/Quorvan/\xE8\xA1\x8C\xE6\x83\x85.bin";
    EXPECT_EQ(Utf8ToAnsi(path), path);
    EXPECT_EQ(AnsiToUtf8(kUtf8), kUtf8);
    EXPECT_EQ(WideToAnsi(kWide), kUtf8);
    EXPECT_EQ(AnsiToWide(kUtf8), kWide);
}

TEST(CodePages, WideRoundTrip)
{
    EXPECT_EQ(Utf8ToWide(kUtf8), kWide);
    EXPECT_EQ(WideToUtf8(kWide), kUtf8);
    EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(CodePages, MalformedBytesBecomeReplacementCharacters)
{
    EXPECT_EQ(Utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(Utf8ToAnsi("a\xE9\xBB"), "a\xEF\xBF\xBD\xEF\xBF\xBD");
    // The text ends at its first zero.
    EXPECT_EQ(Utf8ToWide(std::string("ab\0cd", 5)), L"ab");
}

}  // namespace

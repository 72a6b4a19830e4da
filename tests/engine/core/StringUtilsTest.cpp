/*
 * Checks printf-style formatting, the conversions between UTF-8, UTF-16 and UTF-32, two character
 * classes and the conversions to and from wide and system text. One table of legal and illegal
 * UTF-8 feeds the tests of the strict conversions, which report a fault and leave the destination
 * alone. The wide and system conversions instead put a replacement character where the input is
 * bad.
 */
#include "engine/core/StringUtils.h"

#include <gtest/gtest.h>

using namespace engine::StringUtils;

namespace {

TEST(StringUtilsFormat, FormatsLikePrintf)
{
    EXPECT_EQ(format("%s(%d)", "delete", 3), "delete(3)");
    // 1.005 has no exact binary form and is stored slightly below, so two decimals give 1.00 and
    // not 1.01.
    EXPECT_EQ(format("%.2f|%5s|%x", 1.005, "ab", 255), "1.00|   ab|ff");
    EXPECT_EQ(format("%s", ""), "");
}

TEST(StringUtilsFormat, KeepsTheLongestResultAndCutsBeyondIt)
{
    const std::string fits(kMaxFormatLength, 'x');
    EXPECT_EQ(format("%s", fits.c_str()), fits);
    // The y would be one character over the limit, so it is cut and the text of x remains.
    EXPECT_EQ(format("%sy", fits.c_str()), fits);
    EXPECT_EQ(format("%s%s", fits.c_str(), fits.c_str()).size(), kMaxFormatLength);
    // Lengths around the short-text buffer take both paths.
    for (size_t length : {1023u, 1024u, 1025u}) {
        const std::string text(length, 'z');
        EXPECT_EQ(format("%s", text.c_str()), text);
    }
}

// A UTF-8 text and what it holds, or its fault.
struct Utf8Case {
    const char* name;
    // A std::string and not a plain pointer, so that the case with a zero byte inside keeps its
    // full length of 3.
    std::string utf8;
    std::u32string utf32;  // empty with legal == false
    bool legal;
};

// The legal cases include the edges of the range, U+D7FF just before the surrogates and U+10FFFF
// as the last code point. The illegal ones go just past them or break the byte form itself.
const Utf8Case kUtf8Cases[] = {
    {"ascii", "abc", U"abc", true},
    {"embedded zero", std::string("a\0b", 3), std::u32string(U"a\0b", 3), true},
    {"two byte", "\xC3\xA9", U"\u00E9", true},
    {"three byte", "\xE4\xB8\xAD\xE6\x96\x87", U"\u4E2D\u6587", true},
    {"four byte", "\xF0\x9F\x98\x80", U"\U0001F600", true},
    {"largest", "\xF4\x8F\xBF\xBF", U"\U0010FFFF", true},
    {"just below surrogates", "\xED\x9F\xBF", U"\uD7FF", true},
    {"lone continuation", "a\x80", U"", false},
    {"overlong two byte", "\xC0\xAF", U"", false},
    {"overlong C1", "\xC1\xBF", U"", false},
    {"overlong three byte", "\xE0\x80\xAF", U"", false},
    {"overlong four byte", "\xF0\x80\x80\xAF", U"", false},
    {"surrogate", "\xED\xA0\x80", U"", false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", U"", false},
    {"five byte form", "\xF8\x88\x80\x80\x80", U"", false},
    {"truncated", "ab\xE4\xB8", U"", false},
    {"bad continuation", "\xE4\x41\xAD", U"", false},
    {"FF byte", "\xFF", U"", false},
};

TEST(StringUtilsUtf, Utf8ToUtf32AndCharacterCount)
{
    for (const Utf8Case& c : kUtf8Cases) {
        // A filled destination shows that a failed conversion writes nothing, not even the legal
        // characters before the fault.
        std::u32string out = U"untouched";
        EXPECT_EQ(UTF8ToUTF32(c.utf8, out), c.legal) << c.name;
        EXPECT_EQ(out, c.legal ? c.utf32 : U"untouched") << c.name;
        // Illegal text counts as 0 characters, the same answer as for an empty text, so the count
        // alone cannot tell them apart.
        EXPECT_EQ(getCharacterCountInUTF8String(c.utf8), c.legal ? c.utf32.size() : 0u) << c.name;
    }
}

TEST(StringUtilsUtf, Utf8ToUtf16UsesSurrogatePairs)
{
    for (const Utf8Case& c : kUtf8Cases) {
        std::u16string out = u"untouched";
        EXPECT_EQ(UTF8ToUTF16(c.utf8, out), c.legal) << c.name;
        if (!c.legal) {
            EXPECT_EQ(out, u"untouched") << c.name;
            continue;
        }
        // Back to UTF-8 gives the original bytes.
        std::string back;
        EXPECT_TRUE(UTF16ToUTF8(out, back)) << c.name;
        EXPECT_EQ(back, c.utf8) << c.name;
    }
    std::u16string out;
    ASSERT_TRUE(UTF8ToUTF16("\xF0\x9F\x98\x80", out));
    // U+1F600 less 0x10000 is 0xF600. Its upper ten bits, 0x3D, added to 0xD800 give 0xD83D, and
    // its lower ten, 0x200, added to 0xDC00 give 0xDE00.
    EXPECT_EQ(out, (std::u16string{0xD83D, 0xDE00}));
}

TEST(StringUtilsUtf, Utf32ToUtf8RoundTripsAndRefusesNonScalars)
{
    for (const Utf8Case& c : kUtf8Cases) {
        if (!c.legal)
            continue;
        std::string out;
        EXPECT_TRUE(UTF32ToUTF8(c.utf32, out)) << c.name;
        EXPECT_EQ(out, c.utf8) << c.name;
    }
    // The first and last surrogate, and the first value above the Unicode range.
    for (char32_t bad : {char32_t(0xD800), char32_t(0xDFFF), char32_t(0x110000)}) {
        std::string out = "untouched";
        EXPECT_FALSE(UTF32ToUTF8(std::u32string{U'a', bad}, out)) << std::hex << unsigned(bad);
        EXPECT_EQ(out, "untouched");
    }
}

TEST(StringUtilsUtf, Utf16ToUtf8RefusesUnpairedSurrogates)
{
    // In the last entry the final two units form a valid pair, but the first high surrogate has no
    // partner, so the whole text is refused.
    const std::u16string bad[] = {
        {0xD83D},               // high at the end
        {0xD83D, u'a'},         // high before a non-low unit
        {0xDE00, 0xD83D},       // low first
        {u'a', 0xDE00},         // lone low
        {0xD83D, 0xD83D, 0xDE00},
    };
    for (const std::u16string& text : bad) {
        std::string out = "untouched";
        EXPECT_FALSE(UTF16ToUTF8(text, out));
        EXPECT_EQ(out, "untouched");
    }
}

TEST(StringUtilsUtf, EmptyInputEmptiesTheDestination)
{
    // The destinations start filled, because empty input is a success that must clear them, unlike
    // a failure, which leaves them as they were.
    std::u16string u16 = u"x";
    std::u32string u32 = U"x";
    std::string u8 = "x";
    EXPECT_TRUE(UTF8ToUTF16("", u16));
    EXPECT_TRUE(UTF8ToUTF32("", u32));
    EXPECT_TRUE(UTF16ToUTF8(u"", u8));
    EXPECT_TRUE(u16.empty() && u32.empty() && u8.empty());
    // Filled again, since the UTF-16 conversion above has already emptied it.
    u8 = "x";
    EXPECT_TRUE(UTF32ToUTF8(U"", u8));
    EXPECT_TRUE(u8.empty());
    EXPECT_EQ(getCharacterCountInUTF8String(""), 0u);
}

TEST(StringUtilsCharacterClasses, UnicodeSpace)
{
    for (char16_t ch : {0x09, 0x0D, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000})
        EXPECT_TRUE(isUnicodeSpace(ch)) << std::hex << unsigned(ch);
    // Mostly neighbours of the accepted values, such as 0x08 and 0x0E around the range 0x09 to
    // 0x0D, or 0x200B just after 0x200A.
    for (char16_t ch : {0x08, 0x0E, 0x1F, 0x21, 0x84, 0x200B, 0x3001, 0x4E2D})
        EXPECT_FALSE(isUnicodeSpace(ch)) << std::hex << unsigned(ch);
}

TEST(StringUtilsCharacterClasses, CJK)
{
    // First and last values of the accepted ranges, with a few from inside; the list below holds
    // values just outside, such as 0x2FE0 and 0x2FEF in the gap between 0x2FDF and 0x2FF0.
    for (char16_t ch : {0x2E80, 0x2FDF, 0x2FF0, 0x3001, 0x30FF, 0x3100, 0x31BF, 0x31C0, 0x4DFF, 0x4E00, 0x4E2D,
                        0x9FBF, 0xAC00, 0xD7AF, 0xF900, 0xFAFF, 0xFE30, 0xFE4F})
        EXPECT_TRUE(isCJKUnicode(ch)) << std::hex << unsigned(ch);
    for (char16_t ch : {0x41, 0x2E7F, 0x2FE0, 0x2FEF, 0x9FC0, 0xABFF, 0xD7B0, 0xF8FF, 0xFB00, 0xFE2F,
                        0xFE50, 0xFF01})
        EXPECT_FALSE(isCJKUnicode(ch)) << std::hex << unsigned(ch);
}

TEST(StringUtilsSystemText, WideConversionsStopAtZeroAndReplaceBadBytes)
{
    EXPECT_EQ(utf8ToWide(""), L"");
    EXPECT_EQ(utf8ToWide("a\xE4\xB8\xAD"), L"a\u4E2D");
    // The explicit length of 5 puts a zero inside the string; the conversion ends there and drops
    // the rest.
    EXPECT_EQ(utf8ToWide(std::string("ab\0cd", 5)), L"ab");
    // The literal is split because a hex escape would otherwise take the b as another digit.
    EXPECT_EQ(utf8ToWide("a\xFF" "b"), L"a\uFFFDb");
    EXPECT_EQ(wideToUtf8(L"a\u4E2D\U0001F600"), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(wideToUtf8(std::wstring(L"ab\0cd", 5)), "ab");
    // A lone surrogate becomes U+FFFD, whose UTF-8 form is EF BF BD.
    EXPECT_EQ(wideToUtf8(std::wstring{L'a', wchar_t(0xD800)}), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf8ToAnsi("\xE4\xB8\xAD\xE6\x96\x87"), "\xE4\xB8\xAD\xE6\x96\x87");
    // Each of the two bad bytes is replaced on its own, so two replacement characters come out.
    EXPECT_EQ(utf8ToAnsi("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace

/*
 * Covers small text helpers and the checks on text typed by users or received from outside. The
 * helpers split, trim, change case and match subsequences; the checks accept or refuse mail
 * addresses, mobile numbers and web addresses, and rewrite markup as plain lines. Tables pair an
 * input with its expected answer, and separate tests use very long input, where the depth of the
 * work must not grow with the text.
 */
#include "Classes/Common/TextChecks.h"
#include "Classes/Common/TextFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(TextFunctions, SplitExtensionAtTheLastDot)
{
    EXPECT_EQ(SplitExtension("chart.day.bin"), std::make_pair(std::string("chart.day"), std::string("bin")));
    EXPECT_EQ(SplitExtension("name."), std::make_pair(std::string("name"), std::string()));
    // Without a dot both parts are empty, so the first part cannot be taken for the file name.
    EXPECT_EQ(SplitExtension("noext"), std::make_pair(std::string(), std::string()));
}

TEST(TextFunctions, TrimSpacesOnlyBlanks)
{
    EXPECT_EQ(TrimSpaces("  a b  "), "a b");
    EXPECT_EQ(TrimSpaces("    "), "");
    EXPECT_EQ(TrimSpaces(""), "");
    // Only the space character is trimmed; tabs and line ends stay.
    EXPECT_EQ(TrimSpaces("\tx\n"), "\tx\n");
}

TEST(TextFunctions, CaseMappingLeavesOtherBytes)
{
    EXPECT_EQ(ToUpperString("xauUSD.goods"), "XAUUSD.GOODS");
    EXPECT_EQ(ToLowerString("Au(T+D).ICBCM"), "au(t+d).icbcm");
    // The three UTF-8 bytes of a Chinese character lie outside ASCII and must pass unchanged, or
    // the character would break.
    EXPECT_EQ(ToUpperString("\xE9\xBB\x84"), "\xE9\xBB\x84");
}

TEST(TextFunctions, IsSubsequence)
{
    // The characters of the second text must occur in the first in the same order, with gaps
    // allowed: X, U, S, D are found by skipping A and one U.
    EXPECT_TRUE(IsSubsequence("XAUUSD.GOODS", "XUSD"));
    EXPECT_TRUE(IsSubsequence("XAUUSD", ""));
    EXPECT_TRUE(IsSubsequence("", ""));
    // Both letters occur, but D comes after X.
    EXPECT_FALSE(IsSubsequence("XAUUSD", "DX"));
    // One U in the text cannot serve for two in the pattern.
    EXPECT_FALSE(IsSubsequence("AU", "AUU"));
}

TEST(TextFunctions, ColorToHex)
{
    EXPECT_EQ(ColorToHex(engine::Color3B(255, 0, 128)), "#FF0080");
    // Each channel takes two digits, so 1 becomes 01; 171 is AB and 16 is 10.
    EXPECT_EQ(ColorToHex(engine::Color3B(1, 171, 16)), "#01AB10");
}

TEST(TextChecks, Email)
{
    // The whole text has to match, so a trailing space or point refuses it. Before the @ the
    // accepted rows use letters, digits, points, hyphens and underscores, while a plus sign fails.
    // The domain must be in lower case, and its ending is limited: .com, .cn and .com.cn pass,
    // .info does not.
    const std::pair<const char*, bool> cases[] = {
        {"first.last-1_x@example.com", true},
        {"a@mail.com.cn", true},
        {"A.B@163.cn", true},
        {"a@Example.com", false},  // upper case domain
        {"a@example.info", false},
        {"@example.com", false},
        {"a@example.com ", false},
        {"a@example.c", false},
        {"a@.com", false},
        {"a@examplecom", false},
        {"a@example.com.", false},
        {"a@example.com.c", false},
        {"a@example.com.cn.cn", false},
        {"a@b@example.com", false},
        {"a+b@example.com", false},
        {"", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsEmailValid(text), valid) << text;
}

TEST(TextChecks, Mobile)
{
    // A number has eleven digits and a known prefix: 138, 147 and 182 pass, 128 and 110 do not.
    EXPECT_TRUE(IsMobileValid("13812345678"));
    EXPECT_TRUE(IsMobileValid("14712345678"));
    EXPECT_TRUE(IsMobileValid("18212345678"));
    EXPECT_FALSE(IsMobileValid("12812345678"));
    EXPECT_FALSE(IsMobileValid("1381234567"));
    EXPECT_FALSE(IsMobileValid("138123456789"));
    EXPECT_FALSE(IsMobileValid("11012345678"));
    EXPECT_FALSE(IsMobileValid("1381234567a"));
    EXPECT_FALSE(IsMobileValid(""));
}

// Texts from other people of any length and shape are checked and rewritten
// without running out of stack (a backtracking expression recursed once per
// character here).
TEST(TextChecks, LongTextsFromOutside)
{
    const std::string blanks(30000, ' ');
    // No '>' ever closes this tag, so the text must come back whole after the long run of blanks.
    EXPECT_EQ(ReplaceBrTags("a<br" + blanks + "b"), "a<br" + blanks + "b");
    EXPECT_EQ(ReplaceBrTags("a<br" + blanks + "/" + blanks + ">b"), "a\nb");
    // Only the last '<' starts a tag, so 29999 of the 30000 remain in front of the line break.
    EXPECT_EQ(ReplaceLineBreakTags(std::string(30000, '<') + "br>"), std::string(29999, '<') + "\n");
    const std::string name(100000, 'x');
    EXPECT_TRUE(IsEmailValid(name + "@example.com"));
    // The domain is as long as the name but has no point, so it is refused only after a long scan.
    EXPECT_FALSE(IsEmailValid(name + "@" + name));
    EXPECT_FALSE(IsMobileValid(std::string(100000, '1')));
}

TEST(TextChecks, LineBreakTags)
{
    // Blanks may stand after "br" and around one slash, in either letter case. A second slash, a
    // blank inside "br" or a further letter makes it another text, which stays. In "<<br>>" only
    // the inner tag is replaced.
    const std::pair<const char*, const char*> cases[] = {
        {"<br>", "\n"},         {"<BR/>", "\n"},         {"<bR  /  >", "\n"}, {"<br//>", "<br//>"},
        {"<b r>", "<b r>"},     {"<brx>", "<brx>"},     {"<br", "<br"},     {"<<br>>", "<\n>"},
        {"<br >x<br/ >", "\nx\n"}, {"<p>", "<p>"},       {"", ""},
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(ReplaceLineBreakTags(text), lines) << text;
}

TEST(TextChecks, WebAddress)
{
    const std::pair<const char*, bool> cases[] = {
        {"http://example.com/a.png", true}, {"https://example.com", true}, {"ftp://example.com", false},
        {"HTTP://example.com", false},      {"http:/example.com", false},  {"res/bg/login_bg.png", false},
        {"", false},
    };
    for (const auto& [text, web] : cases)
        EXPECT_EQ(IsWebAddress(text), web) << text;
}

TEST(TextChecks, RegexReplace)
{
    EXPECT_EQ(RegexReplace("a1b22c", "[0-9]+", "#"), "a#b#c");
    // $1 to $3 stand for the bracketed groups, here year, month and day, which are put in reverse
    // order.
    EXPECT_EQ(RegexReplace("2026-12-14", "(\\d+)-(\\d+)-(\\d+)", "$3/$2/$1"), "14/12/2026");
    // A pattern that is not an expression leaves the text alone.
    EXPECT_EQ(RegexReplace("a(b", "(", "x"), "a(b");
}

TEST(TextChecks, ReplaceBrTags)
{
    // A br tag in any letter case becomes a line break, while other tags vanish and leave the text
    // between them.
    EXPECT_EQ(ReplaceBrTags("<p>one<BR />two</p>"), "one\ntwo");
    EXPECT_EQ(ReplaceBrTags("a<br>b<bR/>c<Br  / >d"), "a\nb\nc\nd");
    EXPECT_EQ(ReplaceBrTags("<b>gold</b> > <i>silver</i>"), "gold > silver");
    // A '>' in front of the first '<' is skipped.
    EXPECT_EQ(ReplaceBrTags("x > y <span>z</span>"), "x > y z");
    // A '<' without a '>' after it stays with everything behind it.
    EXPECT_EQ(ReplaceBrTags("<i>1</i> < 2"), "1 < 2");
    EXPECT_EQ(ReplaceBrTags("no tags"), "no tags");
}

// However many tags a news text holds, none is left.
TEST(TextChecks, ReplaceBrTagsRemovesEveryTag)
{
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "<b>x</b>";
    // The text holds 10000 tags, an opening and a closing one around each x.
    EXPECT_EQ(ReplaceBrTags(text), std::string(5000, 'x'));
    // A long run of '>' in front must neither be removed nor hide the tag behind it.
    EXPECT_EQ(ReplaceBrTags(std::string(400, '>') + "<i>y"), std::string(400, '>') + "y");
}

}  // namespace

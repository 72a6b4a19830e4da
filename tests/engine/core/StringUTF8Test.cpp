/*
 * Checks that a UTF-8 text is split into characters and edited by character index, not by byte,
 * and that illegal input or an index out of range is refused.
 */
#include "engine/core/StringUTF8.h"

#include <gtest/gtest.h>

using engine::StringUtils::StringUTF8;

namespace {

TEST(StringUTF8, SplitsIntoCharacters)
{
    // Eight bytes in three characters of 1, 3 and 4 bytes.
    StringUTF8 text("a\xE4\xB8\xAD\xF0\x9F\x98\x80");
    EXPECT_EQ(text.length(), 3u);
    EXPECT_EQ(text.charAt(0), "a");
    EXPECT_EQ(text.charAt(1), "\xE4\xB8\xAD");
    EXPECT_EQ(text.charAt(2), "\xF0\x9F\x98\x80");
    EXPECT_EQ(text.charAt(3), "");
    EXPECT_EQ(text.getAsCharSequence(), "a\xE4\xB8\xAD\xF0\x9F\x98\x80");
}

TEST(StringUTF8, IllegalTextGivesAnEmptyBuffer)
{
    for (const char* bad : {"ab\xC0\xAF", "\x80", "abc\xE4\xB8"}) {
        StringUTF8 text("keep");
        // An overlong form, a lone continuation byte and a cut-off character. The legal start is
        // not kept, nor is the old text.
        text.replace(bad);
        EXPECT_EQ(text.length(), 0u) << bad;
        EXPECT_EQ(text.getAsCharSequence(), "");
    }
}

TEST(StringUTF8, InsertAtTheEndAppendsAndPastItFails)
{
    StringUTF8 text("\xE4\xB8\xAD" "b");
    EXPECT_TRUE(text.insert(0, "a"));
    EXPECT_TRUE(text.insert(3, "\xE6\x96\x87"));
    EXPECT_EQ(text.getAsCharSequence(), "a\xE4\xB8\xAD" "b\xE6\x96\x87");
    // The text has four characters now, so 4 would still append and 5 is past the end.
    EXPECT_FALSE(text.insert(5, "x"));
    EXPECT_TRUE(text.insert(1, StringUTF8("xy")));
    EXPECT_EQ(text.getAsCharSequence(), "axy\xE4\xB8\xAD" "b\xE6\x96\x87");
    EXPECT_EQ(text.length(), 6u);
}

TEST(StringUTF8, DeleteChar)
{
    StringUTF8 text("a\xE4\xB8\xAD" "b");
    // Unlike insert, deleting needs an existing character, so an index equal to the length fails.
    EXPECT_FALSE(text.deleteChar(3));
    EXPECT_TRUE(text.deleteChar(1));
    EXPECT_EQ(text.getAsCharSequence(), "ab");
    EXPECT_TRUE(text.deleteChar(1));
    EXPECT_TRUE(text.deleteChar(0));
    EXPECT_FALSE(text.deleteChar(0));
}

}  // namespace

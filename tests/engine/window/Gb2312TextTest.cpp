#include "engine/window/Gb2312Text.h"

#include <gtest/gtest.h>

namespace {

// "中文 OK" in GB2312: two characters of two bytes each, then ASCII.
const std::string kChinese = "\xD6\xD0\xCE\xC4 OK";

TEST(Gb2312Text, ChineseAndAsciiBecomeUtf8)
{
    EXPECT_EQ(engine::gb2312StringToUtf8(kChinese), "中文 OK");
    EXPECT_EQ(engine::gb2312StringToUtf8(""), "");
    char buffer[32];
    EXPECT_EQ(engine::gb2312ToUtf8(kChinese.data(), kChinese.size(), buffer, sizeof buffer), 9);
    EXPECT_STREQ(buffer, "中文 OK");
}

TEST(Gb2312Text, TextThatIsNotGb2312OrDoesNotFitGivesNothing)
{
    char buffer[32] = "old";
    // A lead byte without its second byte, and a byte no GB2312 text holds.
    for (const std::string& damaged : {std::string("\xD6"), std::string("a\xFF" "b")}) {
        EXPECT_EQ(engine::gb2312ToUtf8(damaged.data(), damaged.size(), buffer, sizeof buffer), -1);
        EXPECT_EQ(engine::gb2312StringToUtf8(damaged), "");
    }
    // Nine bytes and the zero need ten: never cut inside a character.
    char small[9];
    EXPECT_EQ(engine::gb2312ToUtf8(kChinese.data(), kChinese.size(), small, sizeof small), -1);
    EXPECT_STREQ(small, "");
}

}  // namespace

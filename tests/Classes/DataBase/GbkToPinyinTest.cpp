#include "Classes/DataBase/GbkToPinyin.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Reading {
    const char* text;
    const char* syllables;
    const char* initials;
};

const Reading kReadings[] = {
    // The first and the last character of the GB2312 level-1 area.
    {"\xE5\x95\x8A\xE6\x98\xA8", "azuo", "az"},          // 0xB0A1, 0xD7F2
    {"\xE5\xBA\xA7", "zuo", "z"},                        // 0xD7F9, last of level 1
    {"\xE9\xBB\x84\xE9\x87\x91", "huangjin", "hj"},
    {"\xE7\x99\xBD\xE9\x93\xB6", "baiyin", "by"},
    {"\xE5\x8E\x9F\xE6\xB2\xB9", "yuanyou", "yy"},
    {"\xE4\xB8\x8A\xE8\xAF\x81\xE6\x8C\x87\xE6\x95\xB0", "shangzhengzhishu", "szzs"},
    {"\xE7\xBE\x8E\xE5\x85\x83\xE6\x8C\x87\xE6\x95\xB0", "meiyuanzhishu", "myzs"},
    {"\xE9\xA9\xB4\xE5\xA5\xB3", "lvnv", "ln"},
    // Latin letters and digits stay; a mixed name keeps its Latin part.
    {"XAU\xE9\xBB\x84\xE9\x87\x91 99", "XAUhuangjin 99", "XAUhj 99"},
    // Level 2 reads as "zuo"; full-width punctuation adds nothing.
    {"\xE4\xBA\x8D", "zuo", "z"},                        // 0xD8A1
    {"\xE9\xBB\x84\xEF\xBC\x8C\xE9\x87\x91", "huangjin", "hj"},
    // Not convertible to GB2312 at all: nothing.
    {"gold \xF0\x9F\x98\x80", "", ""},
    {"", "", ""},
};

TEST(GbkToPinyin, Readings)
{
    for (const Reading& r : kReadings) {
        SCOPED_TRACE(r.text);
        std::string syllables;
        EXPECT_TRUE(GbkToPinyin(r.text, syllables, false));
        EXPECT_EQ(syllables, r.syllables);
        std::string initials;
        EXPECT_TRUE(GbkToPinyin(r.text, initials, true));
        EXPECT_EQ(initials, r.initials);
    }
}

TEST(GbkToPinyin, AppendsToWhatIsThere)
{
    std::string out = "key:";
    GbkToPinyin("\xE9\xBB\x84\xE9\x87\x91", out, true);
    EXPECT_EQ(out, "key:hj");
}

}  // namespace

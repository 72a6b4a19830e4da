/*
 * Runs one table of conversions between UTF-8, GB2312 and UTF-32LE, comparing the result flag and
 * the output bytes, also for input that must be refused.
 */
#include "os/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConversionCase {
    const char* name;
    const char* from;
    const char* to;
    std::string input;
    bool converted;
    // Empty for a refused input, and not compared for the "growing output" row, which has its own
    // checks.
    std::string output;
};

TEST(TextEncoding, Conversions)
{
    const ConversionCase cases[] = {
        {"Chinese to GB2312", "utf-8", "gb2312", "黄金 Au", true, std::string("\xBB\xC6\xBD\xF0 Au")},
        {"GB2312 to UTF-8", "gb2312", "utf-8", std::string("\xBB\xC6\xBD\xF0"), true, "黄金"},
        {"empty", "utf-8", "gb2312", "", true, ""},
        // Four bytes for every one: the output grows past its first guess.
        {"growing output", "utf-8", "UTF-32LE", std::string(1000, 'a'), true, std::string()},
        {"not in GB2312", "utf-8", "gb2312", "😀", false, ""},
        {"invalid GB2312", "gb2312", "utf-8", std::string("\xFF\xFF"), false, ""},
        {"cut short", "utf-8", "gb2312", std::string("\xE9\xBB"), false, ""},
        {"unknown encoding", "utf-8", "no-such-encoding", "text", false, ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-empty so that a conversion that fails or yields nothing must clear the old
        // text.
        std::string output = "stale";
        EXPECT_EQ(os::convertEncoding(c.from, c.to, c.input.data(), c.input.size(), output), c.converted);
        if (std::string(c.name) == "growing output") {
            ASSERT_EQ(output.size(), 4000u);
            // The length 8 is needed: without it the string would end at the first zero byte.
            EXPECT_EQ(output.substr(0, 8), std::string("a\0\0\0a\0\0\0", 8));
        } else {
            EXPECT_EQ(output, c.output);
        }
    }
}

}  // namespace

/*
 * Checks how CaptureConfig::parse turns the key=value text of a capture task into fields, and
 * which error text it gives when it refuses one. The tests share kGood, a complete task, and
 * either append lines to it or strip one from it, so that each refusal has a single cause.
 */
#include "Classes/CaptureConfig.h"

#include <gtest/gtest.h>

namespace {

const std::string kGood = "code=XAUUSD.GOODS\ntips=a|b|c|d\npost=7|12|2026-12-01\ntitle=NFP\ncolor=2\nkline=5|15\n";

TEST(CaptureConfigTest, AGoodTaskGivesEveryValue)
{
    CaptureConfig config;
    std::string error;
    ASSERT_TRUE(config.parse("# comment line\n\r\n" + kGood + "unknown=1\n", error)) << error;
    EXPECT_EQ(config.code, "XAUUSD.GOODS");
    EXPECT_EQ(config.tips, (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(config.indicatorId(), 7);
    EXPECT_EQ(config.post[1], "12");
    EXPECT_EQ(config.post[2], "2026-12-01");
    EXPECT_EQ(config.title, "NFP");
    EXPECT_EQ(config.color, 2);
    EXPECT_EQ(config.kline, (std::vector<int>{5, 15}));
}

TEST(CaptureConfigTest, TheValueIsEverythingAfterTheFirstEqualsSignAndLineEndsAreTrimmed)
{
    CaptureConfig config;
    std::string error;
    // kGood already holds title=NFP, so this passes only if a later line replaces an earlier one.
    // The carriage return goes, but the space before it stays.
    ASSERT_TRUE(config.parse(kGood + "title=a=b \r\n", error)) << error;
    EXPECT_EQ(config.title, "a=b ");
}

TEST(CaptureConfigTest, AWrongTaskNamesWhatIsWrong)
{
    const struct {
        std::string text;
        std::string error;
    } cases[] = {
        {"tips=a|b|c\n", "tips size != 4"},
        {"tips=a|b|c|d|e\n", "tips size != 4"},
        {"post=7|12\n", "post data size != 3"},
        {"kline=x|-5\n", "kline size ==0"},
        {"kline=\n", "kline size ==0"},
    };
    for (const auto& wrong : cases) {
        CaptureConfig config;
        std::string error;
        // The wrong line follows the good one for the same key, so it has to override it. For
        // kline, x|-5 leaves no usable minute value, just like an empty list.
        EXPECT_FALSE(config.parse(kGood + wrong.text, error)) << wrong.text;
        EXPECT_EQ(error, wrong.error) << wrong.text;
    }
}

TEST(CaptureConfigTest, ATaskWithoutAKeyItNeedsIsRefused)
{
    for (const std::string key : {"tips=", "post=", "kline="}) {
        std::string text;
        std::string::size_type start = 0;
        // Each line of kGood ends in a newline, so no tail is lost here.
        for (std::string::size_type end; (end = kGood.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = kGood.substr(start, end - start);
            if (line.compare(0, key.size(), key) != 0)
                text += line + "\n";
        }
        CaptureConfig config;
        std::string error;
        EXPECT_FALSE(config.parse(text, error)) << key;
        EXPECT_FALSE(error.empty()) << key;
    }
}

}  // namespace

/*
 * Checks the rules that turn a release into a verdict: its figures give a state, the state and the
 * chart bar give a verdict value, and parse builds the CaptureRecord entries with their states
 * from the data service's reply. State 0 means no actual value yet, 1 below, 2 above and 3 equal
 * to the expected value. The tests run from fixed tables and texts and need neither the network
 * nor the engine.
 */
#include "Classes/CaptureReleases.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(CaptureReleasesTest, TheStateComparesTheActualWithTheFirstExpectedValueGiven)
{
    const struct {
        const char* code;
        const char* actual;
        const char* consensus;
        const char* previous;
        int state;
    } cases[] = {
        {"XAUUSD.GOODS", "", "180", "150", 0},
        {"XAUUSD.GOODS", "210", "180", "150", 2},
        {"XAUUSD.GOODS", "170", "180", "150", 1},
        {"XAUUSD.GOODS", "180", "180", "150", 3},
        // Without a consensus the previous value is expected, without both the
        // actual itself.
        {"XAUUSD.GOODS", "160", "", "150", 2},
        {"XAUUSD.GOODS", "160", "", "", 3},
        // Four decimals decide.
        {"XAUUSD.GOODS", "1.00004", "1.0", "", 3},
        {"XAUUSD.GOODS", "1.00005", "1.0", "", 2},
        // The dollar index, the yen and the franc move the other way.
        {"USDJPY.FXCM", "210", "180", "", 1},
        {"DXY.NYF", "170", "180", "", 2},
        {"USDCHF.FXCM", "180", "180", "", 3},
        {"USDJPY.FXCM", "", "180", "", 0},
    };
    for (const auto& item : cases) {
        // Reversal swaps only states 1 and 2: 210 against 180 gives 2 for XAUUSD but 1 for USDJPY,
        // while 0 and 3 stay as they are.
        EXPECT_EQ(CaptureReleases::releaseState(item.actual, item.consensus, item.previous,
                                                CaptureReleases::isReversed(item.code)),
                  item.state)
            << item.code << " " << item.actual << " " << item.consensus << " " << item.previous;
    }
}

TEST(CaptureReleasesTest, TheVerdictFollowsTheBarAndTheState)
{
    const struct {
        double open;
        double close;
        int state;
        int value;
    } cases[] = {
        {1, 2, 2, 2}, {1, 2, 1, 1}, {1, 2, 3, 0}, {1, 2, 0, 0},
        {2, 1, 1, 2}, {2, 1, 2, 1}, {2, 1, 3, 0}, {2, 1, 0, 0},
        {1, 1, 2, 0},
    };
    // Value 2 means the bar moved with the state (rising with 2, falling with 1), and value 1 that
    // it moved against it. States 0 and 3, or a bar that closes where it opened, give 0.
    for (const auto& item : cases)
        EXPECT_EQ(CaptureReleases::verdictValue(item.open, item.close, item.state), item.value)
            << item.open << " " << item.close << " " << item.state;
}

TEST(CaptureReleasesTest, AReplyGivesOneReleasePerItemWithItsStampAndState)
{
    // The vector starts with three records, which parse must replace rather than add to.
    std::vector<CaptureRecord> releases(3);
    std::string error;
    // Figures may come as numbers or as strings, and the bare 5 yields no record. The second item
    // has an empty consensus, so 140.5 is set against the previous 150, giving state 1. The third
    // lacks a previous value, but its empty actual already decides on 0.
    ASSERT_TRUE(CaptureReleases::parse(
        "{\"status\": 200, \"message\": \"OK\", \"data\": ["
        "{\"pub_time_unix\": 1767261600, \"actual\": \"210\", \"consensus\": \"180\", \"previous\": \"150\"},"
        "{\"pub_time_unix\": \"1769940000\", \"actual\": 140.5, \"consensus\": \"\", \"previous\": 150},"
        "{\"pub_time_unix\": 1772618400, \"actual\": \"\", \"consensus\": \"180\"}, 5]}",
        "XAUUSD.GOODS", releases, error))
        << error;
    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[0].stamp, 1767261600u);
    EXPECT_EQ(releases[0].state, 2);
    EXPECT_EQ(releases[1].stamp, 1769940000u);
    EXPECT_EQ(releases[1].state, 1);
    EXPECT_EQ(releases[2].state, 0);
}

TEST(CaptureReleasesTest, ARefusedOrBrokenReplyNamesItsFault)
{
    const struct {
        const char* body;
        const char* error;
    } cases[] = {
        {"{\"status\": 500, \"message\": \"OK\", \"data\": []}", "request non-farm data failed."},
        {"{\"status\": 200, \"message\": \"busy\", \"data\": []}", "request non-farm data failed."},
        {"{\"message\": \"OK\"}", "request non-farm data failed."},
        {"[1, 2]", "parse data failed:"},
        {"{\"status\": 200", "parse data failed:"},
    };
    for (const auto& item : cases) {
        std::vector<CaptureRecord> releases;
        std::string error;
        EXPECT_FALSE(CaptureReleases::parse(item.body, "XAUUSD.GOODS", releases, error)) << item.body;
        // Only the beginning is compared, so details may follow the colon of a parse error.
        EXPECT_EQ(error.compare(0, std::strlen(item.error), item.error), 0) << error;
    }
}

TEST(CaptureReleasesTest, AHugeReplyIsCutAtTheLimit)
{
    std::string body = "{\"status\": 200, \"message\": \"OK\", \"data\": [";
    for (size_t i = 0; i < CaptureReleases::kMaxReleases + 10; ++i)
        body += std::string(i ? "," : "") + "{\"pub_time_unix\": 1}";
    body += "]}";
    std::vector<CaptureRecord> releases;
    std::string error;
    // Going over the limit is no error: parse succeeds and keeps kMaxReleases records. An item
    // with nothing but a stamp still counts as one.
    ASSERT_TRUE(CaptureReleases::parse(body, "XAUUSD.GOODS", releases, error));
    EXPECT_EQ(releases.size(), CaptureReleases::kMaxReleases);
}

}  // namespace

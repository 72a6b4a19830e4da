/*
 * Checks how four reply readers convert a JSON member, whatever type the reply gives it. A table
 * row holds one member and the four results expected from it; the loop parses the row and asks the
 * readers in turn.
 */
#include "Classes/DataBase/SettingJson.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The member goes between braces as it stands, so an empty one makes {} and serves as the missing
// member.
struct ReaderCase {
    const char* member;
    int number;
    int64_t int64;
    double real;
    const char* text;
};

} // namespace

// The readers of reply members: numbers truncate toward zero and stay within
// their type; a missing member or null gives the default, a member of
// another type 0 or "".
TEST(SettingJson, ReadersOfReplyMembers)
{
    // 9007199254740993 is 2^53 + 1, which a double rounds to 9007199254740992; the exact int64
    // result shows that whole numbers must not pass through a double.
    const ReaderCase cases[] = {
        {"", -7, 0, -7.5, "dflt"},
        {R"("v":null)", -7, 0, -7.5, "dflt"},
        {R"("v":3.9)", 3, 3, 3.9, ""},
        {R"("v":-3.9)", -3, -3, -3.9, ""},
        {R"("v":"12")", 0, 0, 0, "12"},
        {R"("v":true)", 0, 0, 0, ""},
        {R"("v":1e20)", INT_MAX, INT64_MAX, 1e20, ""},
        {R"("v":-1e20)", INT_MIN, INT64_MIN, -1e20, ""},
        {R"("v":9007199254740993)", INT_MAX, 9007199254740993, 9007199254740992.0, ""},
        {R"("v":5000000000)", INT_MAX, 5000000000, 5e9, ""},
    };
    for (const ReaderCase& c : cases) {
        const std::string text = std::string("{") + c.member + "}";
        rapidjson::Document json;
        json.Parse(text.c_str());
        EXPECT_EQ(getJsonNumber(json, "v", -7), c.number) << text;
        EXPECT_EQ(getJsonInt64(json, "v"), c.int64) << text;
        EXPECT_EQ(getJsonDouble(json, "v", -7.5), c.real) << text;
        EXPECT_EQ(getJsonString(json, "v", "dflt"), c.text) << text;
    }
}

TEST(SettingJson, ReadersOfSomethingOtherThanAnObject)
{
    // An array has no members, so the readers fall back to the default given, or to 0 or ""
    // without one.
    rapidjson::Document json;
    json.Parse("[1]");
    EXPECT_EQ(getJsonNumber(json, "v", 4), 4);
    EXPECT_EQ(getJsonInt64(json, "v"), 0);
    EXPECT_EQ(getJsonString(json, "v"), "");
}

/*
 * Parses JSON with RapidJSON, writes it again through SortedJsonText and compares the result byte
 * for byte. Key order, spacing, number form and escapes are all part of the expected text, so a
 * change in any of them shows here.
 */
#include "Classes/Common/SortedJsonText.h"

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace {

std::string reformat(const char* json)
{
    rapidjson::Document document;
    document.Parse(json);
    EXPECT_FALSE(document.HasParseError()) << json;
    return SortedJsonText(document);
}

TEST(SortedJsonTextTest, WritesMembersInKeyOrderWithSpacedSeparators)
{
    // Keys sort by byte value, which puts "Z" before "z". Doubles carry up to 17 significant
    // digits, so -3e-7 shows its nearest binary value.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"code":"X","add":true})", R"({"add": true, "code": "X"})"},
        {R"({"b":[1,2.5,-3e-7],"a":{"z":null,"Z":false}})", R"({"a": {"Z": false, "z": null}, "b": [1, 2.5, -2.9999999999999999e-07]})"},
        {R"({})", R"({})"},
        {R"([])", R"([])"},
        {R"({"n":1117,"big":10000000000000000})", R"({"big": 10000000000000000, "n": 1117})"},
        // Control characters, quotes and the two line separators are escaped;
        // other text is kept byte for byte.
        {"{\"t\":\"a\\\"b\\\\c\\n\\u0001\\u007f\xe4\xb8\xad\xe2\x80\xa8\"}",
         "{\"t\": \"a\\\"b\\\\c\\n\\u0001\x7f\xe4\xb8\xad\\u2028\"}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reformat(c.in), c.out) << c.in;
}

// Ids past 2^53 keep every digit; a double of the same size is rounded.
TEST(SortedJsonTextTest, IntegersAreWrittenWhole)
{
    // The id is 2^53 + 1, n is one above the smallest signed 64-bit integer, and u is the largest
    // unsigned one.
    EXPECT_EQ(reformat(R"({"id":9007199254740993,"n":-9223372036854775807,"u":18446744073709551615})"),
              R"({"id": 9007199254740993, "n": -9223372036854775807, "u": 18446744073709551615})");
    // No double equals 2^53 + 1, so this literal is already 9007199254740992 before it is written.
    rapidjson::Value value(9007199254740993.0);
    EXPECT_EQ(SortedJsonText(value), "9007199254740992");
}

TEST(SortedJsonTextTest, ARepeatedKeyKeepsItsLastValue)
{
    // RapidJSON keeps both "a" members when parsing, so dropping the first is the writer's work.
    EXPECT_EQ(reformat(R"({"a":1,"b":2,"a":3})"), R"({"a": 3, "b": 2})");
}

}  // namespace

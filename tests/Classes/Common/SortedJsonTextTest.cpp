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

TEST(SortedJsonTextTest, ARepeatedKeyKeepsItsLastValue)
{
    EXPECT_EQ(reformat(R"({"a":1,"b":2,"a":3})"), R"({"a": 3, "b": 2})");
}

}  // namespace

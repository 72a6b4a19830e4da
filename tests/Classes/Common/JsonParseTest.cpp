#include "Classes/Common/JsonParse.h"

#include "AppLogCapture.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

namespace {

std::string nested(size_t depth, const std::string& inner = "1")
{
    std::string text;
    for (size_t i = 0; i < depth; ++i)
        text += i % 2 == 0 ? "[" : "{\"k\":";
    text += inner;
    for (size_t i = depth; i-- > 0;)
        text += i % 2 == 0 ? "]" : "}";
    return text;
}

bool parses(const std::string& text)
{
    rapidjson::Document document;
    return parseJson(document, text.data(), text.size());
}

TEST(JsonParse, NestingUpToTheBoundParses)
{
    EXPECT_TRUE(parses(nested(kMaxJsonDepth)));
    EXPECT_TRUE(parses("{\"a\": [1, {\"b\": null}], \"c\": \"[[[[\"}"));
    // Siblings do not add up: only what is open at once counts.
    std::string wide = "[";
    for (size_t i = 0; i < 3 * kMaxJsonDepth; ++i)
        wide += (i ? "," : "") + nested(kMaxJsonDepth - 1);
    EXPECT_TRUE(parses(wide + "]"));
}

TEST(JsonParse, DeeperNestingIsRefusedUnparsed)
{
    AppLogCapture log;
    rapidjson::Document document;
    document.SetObject();
    const std::string deep = nested(kMaxJsonDepth + 1);
    EXPECT_FALSE(parseJson(document, deep.data(), deep.size()));
    EXPECT_TRUE(document.IsNull());
    EXPECT_EQ(log.count("JSON text refused: it nests deeper than 64 levels"), 1u);
    // Far deeper than a stack allows a recursive parse: refused all the same.
    EXPECT_FALSE(parses(std::string(1000000, '[')));
    EXPECT_FALSE(parses(std::string(1000000, '{')));
}

TEST(JsonParse, BracketsInsideStringsDoNotCount)
{
    const std::string brackets(3 * kMaxJsonDepth, '[');
    EXPECT_TRUE(parses("[\"" + brackets + "\"]"));
    // An escaped quote does not end the string.
    EXPECT_TRUE(parses("[\"\\\"" + brackets + "\"]"));
    // An escaped backslash does: the brackets after it are real.
    EXPECT_FALSE(parses("[\"\\\\\"" + brackets));
}

TEST(JsonParse, TextsThatAreNoJsonFail)
{
    for (const char* text : {"", "[1,", "{\"a\"}", "1 2", "\"open"})
        EXPECT_FALSE(parses(text)) << text;
    rapidjson::Document document;
    EXPECT_FALSE(parseJson(document, nullptr, 0));
}

}  // namespace

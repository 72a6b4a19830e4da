#pragma once

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// A JSON text parsed as a reply is; the test fails on a text that is no JSON.
inline rapidjson::Document parseJson(const std::string& text)
{
    rapidjson::Document json;
    json.Parse(text.data(), text.size());
    EXPECT_FALSE(json.HasParseError()) << text;
    return json;
}

// The text of a fixture file of this folder's data/.
inline std::string fixtureText(const std::string& name)
{
    const char* folder = std::getenv("QUORVAN_TEST_DATA");
    std::ifstream file(std::string(folder != nullptr ? folder : "data") + "/" + name);
    EXPECT_TRUE(file.good()) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

inline rapidjson::Document fixture(const std::string& name)
{
    return parseJson(fixtureText(name));
}

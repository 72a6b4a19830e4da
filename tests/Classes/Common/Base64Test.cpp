/*
 * Checks Base64 in both directions: padded output, lenient decoding that keeps whatever came
 * before the first character outside the alphabet, and round trips over binary data.
 */
#include "Classes/Common/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string encode(const std::string& bytes)
{
    return Base64Encode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(Base64, EncodesWithPadding)
{
    const std::pair<const char*, const char*> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode(c.first), c.second) << c.first;
        EXPECT_EQ(Base64Decode(c.second), c.first) << c.second;
    }
    // The bits regroup as 62, 63, 62, 63, the two values with non-alphanumeric characters.
    EXPECT_EQ(encode(std::string("\xFB\xFF\xBF", 3)), "+/+/");
}

TEST(Base64, DecodingStopsAtTheFirstForeignCharacter)
{
    // An equals sign also ends the text, so anything after it is dropped. A lone final character
    // carries only 6 bits, too few for a byte.
    const std::pair<const char*, const char*> cases[] = {
        {"Zm9v\nYmFy", "foo"},   // line break
        {"Zm9v YmFy", "foo"},    // blank
        {"Zm9vYg==Zm9v", "foob"},
        {"Zm9v=YmFy", "foo"},
        {"Zg", "f"},             // no padding
        {"Zm8", "fo"},
        {"Zm9vY", "foo"},        // a lone final character gives nothing
        {"Z", ""},
        {"-_-_", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.first), c.second) << c.first;
}

TEST(Base64, EveryByteValueRoundTrips)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // These sizes leave remainders 2, 0 and 1 when divided by 3, one for each padding form. For
    // 256 bytes the length is 258 / 3 * 4 = 344.
    for (size_t size : {size_t(254), size_t(255), size_t(256)}) {
        std::string part = bytes.substr(256 - size);
        std::string text = encode(part);
        EXPECT_EQ(text.size(), (size + 2) / 3 * 4);
        EXPECT_EQ(Base64Decode(text), part);
    }
}

}  // namespace

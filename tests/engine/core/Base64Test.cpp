/*
 * Checks the engine's Base64 encoder and decoder with fixed pairs in both directions, the messages
 * of a failed decode, and a round trip over all 256 byte values. Two helpers turn the C-style
 * calls, which return a length and hand over a buffer through an out pointer, into string
 * functions that free the buffer, so the tests compare plain strings.
 */
#include "engine/core/Base64.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

std::string encode(const std::string& bytes)
{
    char* text = nullptr;
    unsigned int length =
        engine::base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), unsigned(bytes.size()), &text);
    EXPECT_NE(text, nullptr);
    // This constructor reads up to the terminator, so comparing its size with the returned length
    // shows that the text is terminated and the length leaves the terminator out: 4 for "QQ==".
    std::string result(text);
    EXPECT_EQ(result.size(), length);
    free(text);
    return result;
}

// The decoded bytes, or "<error>" when the decoder refuses the text.
std::string decode(const std::string& text)
{
    unsigned char* bytes = nullptr;
    unsigned int length =
        engine::base64Decode(reinterpret_cast<const unsigned char*>(text.data()), unsigned(text.size()), &bytes);
    // Only the null buffer marks a refusal. Empty text also has length 0, but comes back with a
    // buffer.
    if (!bytes) {
        EXPECT_EQ(length, 0u);
        return "<error>";
    }
    std::string result(reinterpret_cast<char*>(bytes), length);
    free(bytes);
    return result;
}

TEST(Base64, Encode)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"A", "QQ=="},
        {"AB", "QUI="},
        {"ABC", "QUJD"},
        {"ABCD", "QUJDRA=="},
        {std::string("\x00\xFF\xFE", 3), "AP/+"},
        {"Man is", "TWFuIGlz"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(encode(bytes), text) << text;
}

TEST(Base64, Decode)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"QQ==", "A"},
        {"QQ", ""},                     // partial group without pad: dropped
        {"QUI=", "AB"},
        {"QUJD", "ABC"},
        {"QUJDRA", "ABC"},
        {"QU\nJD\r\n", "ABC"},          // characters outside the alphabet are skipped
        {"QQ==QUJD", "A"},              // decoding stops at the first pad
        {"=QUJD", ""},
        {"AP/+", std::string("\x00\xFF\xFE", 3)},
        {"Q===", "<error>"},
        {"QUJDR=", "<error>"},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(decode(text), bytes) << text;
}

TEST(Base64, DecodeErrorIsReportedOnTheStandardStreams)
{
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(decode("Q="), "<error>");
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("base64Decode: encoding incomplete: at least 2 bits missing"), std::string::npos);
    EXPECT_NE(out.find("Base64Utils: error decoding"), std::string::npos);
}

TEST(Base64, RoundTripsEveryByteValue)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    // The cuts leave 256, 255, 254 and 253 bytes, with remainders 1, 0, 2 and 1 modulo 3, so both
    // pad lengths and the unpadded ending are covered.
    for (size_t cut = 0; cut < 4; ++cut)
        EXPECT_EQ(decode(encode(bytes.substr(cut))), bytes.substr(cut));
}

}  // namespace

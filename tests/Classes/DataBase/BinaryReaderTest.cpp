/*
 * Checks the byte scrambling and the text conversion of BinaryReader against fixed bytes. Both XOR
 * routines work in place and undo themselves when run again with the same key; an empty key
 * argument selects the key held by BuiltInKeys, which is shared state that a test must put back.
 * The conversions run both ways between GB2312 and UTF-8 and give an empty text on bad input,
 * while the lower-level CodeConvert reports failure through its return value.
 */
#include "Classes/DataBase/BinaryReader.h"

#include "Classes/Common/BuiltInKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> bytesOf(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

TEST(BinaryReader, XorWithKeyCyclesTheKey)
{
    std::vector<uint8_t> bytes = {0x00, 0x00, 0x00, 0xFF, 0x10};
    BinaryReader::XorWithKey(bytes.data(), uint32_t(bytes.size()), "AB");
    // The two-byte key repeats as A, B, A, B, A. The fourth byte meets 'B': 0xFF ^ 0x42 = 0xBD;
    // the fifth meets 'A': 0x10 ^ 0x41 = 0x51.
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x41, 0x42, 0x41, 0xBD, 0x51}));
    BinaryReader::XorWithKey(bytes.data(), uint32_t(bytes.size()), "AB");
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x00, 0x00, 0x00, 0xFF, 0x10}));
    // A null buffer must be left alone even when the length given is not zero.
    BinaryReader::XorWithKey(nullptr, 5, "AB");
}

TEST(BinaryReader, XorDataWithKeyShiftsKeyBytesAsSigned)
{
    // 'A' (0x41) >> 2 = 0x10; 0x80 >> 2 as a signed byte = 0xE0; 0xFF stays 0xFF.
    std::vector<uint8_t> bytes(6, 0);
    BinaryReader::XorDataWithKey(bytes.data(), uint32_t(bytes.size()), "A\x80\xFF");
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x10, 0xE0, 0xFF, 0x10, 0xE0, 0xFF}));
    BinaryReader::XorDataWithKey(bytes.data(), uint32_t(bytes.size()), "A\x80\xFF");
    EXPECT_EQ(bytes, std::vector<uint8_t>(6, 0));
}

TEST(BinaryReader, EmptyKeyUsesTheBuiltInKey)
{
    const std::string key = BuiltInKeys::scramblerKey();
    const std::vector<uint8_t> plain = bytesOf("{\"language\":1,\"skin\":0,\"zone\":0}");

    std::vector<uint8_t> withDefault = plain;
    std::vector<uint8_t> withKey = plain;
    BinaryReader::XorWithKey(withDefault.data(), uint32_t(plain.size()), "");
    BinaryReader::XorWithKey(withKey.data(), uint32_t(plain.size()), key);
    EXPECT_EQ(withDefault, withKey);
    // Without this check the comparison above would also pass if neither call changed a byte.
    EXPECT_NE(withDefault, plain);

    withDefault = plain;
    withKey = plain;
    BinaryReader::XorDataWithKey(withDefault.data(), uint32_t(plain.size()), "");
    BinaryReader::XorDataWithKey(withKey.data(), uint32_t(plain.size()), key);
    EXPECT_EQ(withDefault, withKey);

    // A configured key takes the built-in one's place.
    BuiltInKeys::setScramblerKey("other key");
    std::vector<uint8_t> configured = plain;
    BinaryReader::XorWithKey(configured.data(), uint32_t(plain.size()), "");
    withKey = plain;
    BinaryReader::XorWithKey(withKey.data(), uint32_t(plain.size()), "other key");
    EXPECT_EQ(configured, withKey);
    // The key is shared by the whole process, so the one read at the start goes back for later
    // tests.
    BuiltInKeys::setScramblerKey(key);
}

struct Conversion {
    const char* name;
    std::string gb2312;
    std::string utf8;
};

const Conversion kConversions[] = {
    {"ascii", "Au(T+D).ICBCM", "Au(T+D).ICBCM"},
    {"chinese", "\xD6\xD0\xCE\xC4", "\xE4\xB8\xAD\xE6\x96\x87"},
    {"mixed", "\xBB\xC6\xBD\xF0 XAU", "\xE9\xBB\x84\xE9\x87\x91 XAU"},
    {"full-width comma", "\xA3\xAC", "\xEF\xBC\x8C"},
    {"empty", "", ""},
};

TEST(BinaryReader, ConvertsBetweenGb2312AndUtf8)
{
    for (const Conversion& c : kConversions) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BinaryReader::Gb2312ToUtf8(c.gb2312), c.utf8);
        EXPECT_EQ(BinaryReader::Utf8ToGb2312(c.utf8), c.gb2312);
    }
}

TEST(BinaryReader, InvalidTextConvertsToNothing)
{
    // In order: a lead byte alone, good text followed by a lone lead byte, bytes outside the
    // character set, and a lead byte with a bad second byte. "ab\xD6" shows that the good part
    // before the error is dropped too.
    const char* invalidGb[] = {"\xB0", "ab\xD6", "\xFF\xFF", "\xD6\x20"};
    for (const char* text : invalidGb)
        EXPECT_EQ(BinaryReader::Gb2312ToUtf8(text), "") << text;
    // Not valid UTF-8, and a character GB2312 does not have.
    EXPECT_EQ(BinaryReader::Utf8ToGb2312("\xE4\xB8"), "");
    EXPECT_EQ(BinaryReader::Utf8ToGb2312("\xF0\x9F\x98\x80"), "");
}

TEST(BinaryReader, CodeConvertReportsFailures)
{
    char output[8];
    // The filler makes it visible that a failed call clears the whole buffer, not just its first
    // byte.
    memset(output, 'x', sizeof output);
    EXPECT_EQ(BinaryReader::CodeConvert("no-such-code-page", "utf-8", "a", 1, output, sizeof output), -1);
    EXPECT_EQ(std::string(output, sizeof output), std::string(sizeof output, '\0'));

    // Three characters of three bytes each do not fit eight bytes and a terminator.
    const char* chinese = "\xD6\xD0\xCE\xC4\xD6\xD0";
    EXPECT_EQ(BinaryReader::CodeConvert("gb2312", "utf-8", chinese, 6, output, sizeof output), -1);
    // Four input bytes are two characters, six bytes of UTF-8, which leaves room for the
    // terminator that the string comparison below relies on.
    EXPECT_EQ(BinaryReader::CodeConvert("gb2312", "utf-8", chinese, 4, output, sizeof output), 0);
    EXPECT_STREQ(output, "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(BinaryReader::CodeConvert("gb2312", "utf-8", "a", 1, nullptr, 0), -1);
}

}  // namespace

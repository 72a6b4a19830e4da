/*
 * Pins the byte layout of the sign-in request bodies and the scrambling put over them. The writers
 * fill a MsgPacket that is compared with text built independently by text16(). scramble() XORs
 * those bytes with the seed's decimal text and appends the seed, which unscramble() takes from the
 * tail to restore the body.
 */
#include "PacketText.h"

#include "Classes/NetModule/SignInBody.h"
#include "netcore/MD5.h"
#include "netcore/MsgPacket.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SignInBody, LoginBodyLaysOutItsFields)
{
    MsgPacket body;
    SignInBody::writeLogin(body, "abc", "p", "win", "desk", " V3.0", true);
    // Lengths are given explicitly because a plain C string would end at its first zero byte.
    const std::string expected = std::string("\x00", 1) + text16("abc") + text16(MD5::BuildMd5("p")) + text16("win") +
                                 text16("desk") + text16(" V3.0") + std::string("\x01\x01", 2);
    EXPECT_EQ(bytesOf(body), expected);
    // Spelled out by hand: a zero byte, length 3 with the low byte first, the text, then 0x20 =
    // 32, the length of the MD5 text. "abc" is a separate literal because its letters are hex
    // digits and would join the escape before it.
    EXPECT_EQ(bytesOf(body).substr(0, 8), std::string("\x00\x03\x00" "abc" "\x20\x00", 8));
    EXPECT_EQ(MD5::BuildMd5("p"), "83878c91171338902e0fe0fb97a8c47a");
}

TEST(SignInBody, OtherBodiesLayOutTheirFields)
{
    MsgPacket fast;
    SignInBody::writeFastRegister(fast, "win", "desk");
    EXPECT_EQ(bytesOf(fast), "\x01" + text16("win") + text16("desk"));

    MsgPacket scan;
    SignInBody::writeScanCodeLogin(scan, "sid-9", "win", " V3.0", "desk");
    EXPECT_EQ(bytesOf(scan), text16("sid-9") + text16("win") + text16(" V3.0") + text16("desk") + std::string(1, '\0'));

    MsgPacket registration;
    SignInBody::writeRegister(registration, "13800001234", "pw", "Nick", "2468", "win", "desk");
    EXPECT_EQ(bytesOf(registration), std::string(1, '\0') + text16("13800001234") + text16(MD5::BuildMd5("pw")) +
                                         text16("Nick") + text16("2468") + text16("win") + text16("desk"));
}

TEST(SignInBody, ScramblesWithTheSeedsDecimalTextAndAppendsTheSeed)
{
    struct Case {
        int32_t seed;
        std::string key;
        std::string tail;
    };
    // The minus sign belongs to the key, so -5 gives a two-character key. Tails are the 32-bit
    // seed, low byte first: 1700000000 is 0x6553F100.
    const Case cases[] = {
        {123, "123", std::string("\x7B\x00\x00\x00", 4)},
        {-5, "-5", std::string("\xFB\xFF\xFF\xFF", 4)},
        {1700000000, "1700000000", std::string("\x00\xF1\x53\x65", 4)},
    };
    MsgPacket body;
    body.writeString("account");
    body.writeUInt32(0xA5A5A5A5);
    const std::string plain = bytesOf(body);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::string scrambled = SignInBody::scramble(body, c.seed);
        ASSERT_EQ(scrambled.size(), plain.size() + 4);
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(uint8_t(scrambled[i]), uint8_t(plain[i] ^ c.key[i % c.key.size()])) << i;
        EXPECT_EQ(scrambled.substr(plain.size()), c.tail);
        SignInBody::unscramble(scrambled);
        EXPECT_EQ(scrambled, plain);
    }
}

TEST(SignInBody, RepliesOfThreeBytesOrLessAreNotUnscrambled)
{
    for (const std::string& reply : {std::string(), std::string("\x01", 1), std::string("\x01\x00\x07", 3)}) {
        std::string copy = reply;
        SignInBody::unscramble(copy);
        EXPECT_EQ(copy, reply);
    }
    // Four bytes are a seed and nothing else.
    std::string seedOnly("\x7B\x00\x00\x00", 4);
    SignInBody::unscramble(seedOnly);
    EXPECT_EQ(seedOnly, "");
}

}  // namespace

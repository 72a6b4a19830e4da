/*
 * Covers the text layer over AES: EncryptionAES() pads a string, encrypts it and returns Base64,
 * and DecryptionAES() goes the other way. Two local helpers use AES and Base64 directly, so that
 * padding can be inspected and plain text with unusual endings can be fed in. A failure gives an
 * empty string, and a failed decryption also writes an error line, which the tests read through
 * AppLogCapture. An empty result can therefore mean an empty text or an error, and only the log
 * tells them apart.
 */
#include "Classes/Common/AES.h"
#include "Classes/Common/AesText.h"
#include "Classes/Common/Base64.h"

#include "CipherTestSupport.h"
#include "AppLogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Exactly 16 bytes each, as the helpers pass a key length of 16 and the chained modes need a whole
// block as initialisation vector.
const std::string kKey = "0123456789abcdef";
const std::string kIv = "fedcba9876543210";

// The raw cipher bytes behind a Base64 text, decrypted without removing padding.
std::vector<uint8_t> decryptRaw(const std::string& base64)
{
    std::string bytes = Base64Decode(base64);
    std::vector<uint8_t> data(bytes.begin(), bytes.end());
    // ECB needs no initialisation vector, so null is enough. The bytes are decrypted in place.
    AES aes;
    aes.makeKey(reinterpret_cast<const uint8_t*>(kKey.data()), nullptr, 16, 16);
    aes.decrypt(data.data(), data.data(), data.size(), AES::ECB);
    return data;
}

// Adds no padding, so the caller must pass a multiple of 16 bytes. The parameter is a copy, which
// is why it can be encrypted in place.
std::string encryptRawBase64(std::vector<uint8_t> plain)
{
    AES aes;
    aes.makeKey(reinterpret_cast<const uint8_t*>(kKey.data()), nullptr, 16, 16);
    aes.encrypt(plain.data(), plain.data(), plain.size(), AES::ECB);
    return Base64Encode(plain.data(), plain.size());
}

TEST(AesText, PaddingFillsToWholeBlocks)
{
    // An empty text still becomes one block of sixteen bytes of value 16. Its Base64 length is (16
    // + 2) / 3 * 4 = 24, ending in two equals signs.
    const std::string empty = EncryptionAES("", kKey, "", AES::ECB);
    EXPECT_EQ(empty.size(), 24u);
    EXPECT_EQ(empty.substr(22), "==");
    EXPECT_EQ(decryptRaw(empty), std::vector<uint8_t>(16, 16));

    // A text that fills its block gets a whole further block of padding; otherwise its own last
    // byte could be taken for a padding count.
    const std::string sixteen = EncryptionAES("abcdefghijklmnop", kKey, "", AES::ECB);
    std::vector<uint8_t> raw = decryptRaw(sixteen);
    ASSERT_EQ(raw.size(), 32u);
    EXPECT_EQ(std::vector<uint8_t>(raw.begin() + 16, raw.end()), std::vector<uint8_t>(16, 16));

    // Eleven characters leave 16 - 11 = 5 bytes, each holding the value 5.
    std::vector<uint8_t> five = decryptRaw(EncryptionAES("12345678901", kKey, "", AES::ECB));
    ASSERT_EQ(five.size(), 16u);
    EXPECT_EQ(std::vector<uint8_t>(five.begin() + 11, five.end()), std::vector<uint8_t>(5, 5));
}

TEST(AesText, ChainedModeMatchesThePublishedExample)
{
    // One whole block of the published CBC example, then a block of padding.
    const std::vector<uint8_t> key = fromHex("2b7e151628aed2a6abf7158809cf4f3c");
    const std::vector<uint8_t> iv = fromHex("000102030405060708090a0b0c0d0e0f");
    const std::vector<uint8_t> plain = fromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string cipher = EncryptionAES(std::string(plain.begin(), plain.end()), std::string(key.begin(), key.end()),
                                             std::string(iv.begin(), iv.end()), AES::CBC);
    const std::string bytes = Base64Decode(cipher);
    // Sixteen bytes of text plus sixteen of padding. Only the first block is compared, since the
    // published second block encrypts other plain text.
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(toHex(reinterpret_cast<const uint8_t*>(bytes.data()), 16), "7649abac8119b246cee98e9b12e9197d");
}

TEST(AesText, RoundTrips)
{
    // The lengths 0, 1, 15, 16 and 17 lie around the block boundary. The text with a zero byte is
    // built with an explicit length, because the constructor from a plain literal would stop at
    // the zero; it survives because valid padding is removed by count.
    const std::string texts[] = {
        "", "a", "fifteen chars..", "sixteen chars...", "seventeen chars..",
        "{\"account\":\"\xE5\xB7\xA5\xE8\xA1\x8C\",\"amount\":100.5}", std::string("with\0zero", 9),
        std::string(1000, 'x'),
    };
    for (int mode : {int(AES::ECB), int(AES::CBC), int(AES::CFB)}) {
        for (const std::string& text : texts) {
            SCOPED_TRACE(testing::Message() << mode << " " << text.size());
            std::string cipher = EncryptionAES(text, kKey, kIv, mode);
            EXPECT_EQ(cipher.size() % 4, 0u);
            EXPECT_EQ(DecryptionAES(cipher, kKey, kIv, mode), text);
        }
    }
    // A longer key text uses its first 16 bytes.
    EXPECT_EQ(DecryptionAES(EncryptionAES("t", kKey + "tail", "", 0), kKey, "", 0), "t");
}

struct FailureCase {
    const char* name;
    std::string cipher;
    std::string key;
    std::string iv;
    int mode;
};

TEST(AesText, DamagedInputFailsAndLogsWithoutTheKey)
{
    std::vector<uint8_t> badPadding(16, 'a');
    // The last byte claims five bytes of padding, but only two of them hold 5; the other three are
    // still 'a'.
    badPadding[15] = 5;
    badPadding[14] = 5;
    const std::string good = EncryptionAES("secret text", kKey, "", AES::ECB);
    const std::string goodBytes = Base64Decode(good);
    const FailureCase cases[] = {
        {"not whole blocks", Base64Encode(reinterpret_cast<const uint8_t*>(goodBytes.data()), 20), kKey, "", 0},
        {"plain text given as cipher", "aGVsbG8gd29ybGQ=", kKey, "", 0},
        {"padding bytes differ", encryptRawBase64(badPadding), kKey, "", 0},
        {"short key", good, "short", "", 0},
        {"chained mode without iv", good, kKey, "", AES::CBC},
    };
    // The application's logger has the line, at level error, with the
    // cipher's source and function named.
    AppLogCapture log;
    const std::string line = "[E] AES ERROR ->GlobalMacro<DecryptionAES>:";
    // The log is read from its start each time, so the count is cumulative: it must rise by
    // exactly one per case, from 1 to 5.
    size_t expected = 0;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecryptionAES(c.cipher, c.key, c.iv, c.mode), "");
        EXPECT_EQ(log.count(line), ++expected);
    }
    EXPECT_EQ(EncryptionAES("text", "short key", "", AES::ECB), "");
    EXPECT_EQ(EncryptionAES("text", kKey, "short iv", AES::CFB), "");
    // The wrong keys and the wrong initialisation vector all contain "short", so one search covers
    // them.
    EXPECT_EQ(log.text().find("short"), std::string::npos);
    EXPECT_EQ(log.text().find(kKey), std::string::npos);
    // Empty input is an empty text here, not a failure case.
    EXPECT_EQ(DecryptionAES("", kKey, "", 0), "");
}

// Peers that fill the last block with zeros, or send whole blocks without
// padding, are read up to the first zero byte, without an error.
TEST(AesText, ALastByteThatIsNoPaddingEndsTheTextAtItsFirstZero)
{
    // Fills the text with zero bytes up to the given size, which must be a multiple of 16 for the
    // unpadded helper.
    auto block = [](const std::string& text, size_t size) {
        std::vector<uint8_t> bytes(text.begin(), text.end());
        bytes.resize(size, 0);
        return bytes;
    };
    // Fifteen characters and a last byte of 17, one above the largest padding count. With no zero
    // byte in the block, all sixteen bytes are text.
    std::vector<uint8_t> aboveSixteen = block("sixteen chars..", 16);
    aboveSixteen[15] = 17;
    std::vector<uint8_t> negative = block("fifteen chars..", 16);
    // 0xC3 is -61 as a signed char, so the range check has to turn away values below 1 as well as
    // above 16.
    negative[15] = 0xC3;
    // Every last byte here is outside 1 to 16. One inside that range with unequal padding bytes is
    // an error instead, as the damaged-input test shows.
    const struct {
        const char* name;
        std::vector<uint8_t> plain;
        std::string text;
    } cases[] = {
        {"zeros fill the block", block("{\"a\":1}", 16), "{\"a\":1}"},
        {"zeros fill the second block", block("seventeen chars..", 32), "seventeen chars.."},
        {"zeros in the middle", block(std::string("ab\0cd", 5), 16), "ab"},
        {"last byte above 16", aboveSixteen, "sixteen chars..\x11"},
        {"last byte negative", negative, "fifteen chars..\xC3"},
        {"all zeros", block("", 16), ""},
    };
    AppLogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecryptionAES(encryptRawBase64(c.plain), kKey, "", AES::ECB), c.text);
    }
    EXPECT_EQ(log.count("AES ERROR"), 0u);
}

}  // namespace

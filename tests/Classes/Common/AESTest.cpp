/*
 * Runs the AES class against published vectors and against its own inverse. A key is set with
 * makeKey(), which also loads the initialisation vector, and then single blocks or whole buffers
 * go through encryption and decryption in the ECB, CBC and CFB modes. The object carries the chain
 * from one call to the next, so a test that wants to decrypt or repeat with the same object must
 * call makeKey() again first. Hex vectors cover 16-byte blocks, while round trips cover the wider
 * block sizes. The last test covers arguments that are refused and must leave the output
 * untouched.
 */
#include "Classes/Common/AES.h"

#include "CipherTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// All three fields are hex text. The key length in bytes is half the length of its text, so 32, 48
// and 64 digits select 128-, 192- and 256-bit keys.
struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The example vectors of the AES standard (128-, 192- and 256-bit keys).
const KnownAnswer kStandardExamples[] = {
    {"000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff",
     "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
     "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734",
     "3925841d02dc09fbdc118597196a0b32"},
};

TEST(AES, StandardExampleBlocks)
{
    for (const KnownAnswer& example : kStandardExamples) {
        SCOPED_TRACE(example.key);
        std::vector<uint8_t> key = fromHex(example.key);
        std::vector<uint8_t> plain = fromHex(example.plain);
        AES aes;
        // A null initialisation vector is accepted, because single blocks are not chained.
        ASSERT_TRUE(aes.makeKey(key.data(), nullptr, int(key.size()), 16));
        uint8_t out[16];
        aes.encryptBlock(plain.data(), out);
        EXPECT_EQ(toHex(out, 16), example.cipher);
        // Input and output are the same buffer here, so decryptBlock() must not depend on input
        // bytes it has already overwritten.
        aes.decryptBlock(out, out);
        EXPECT_EQ(toHex(out, 16), example.plain);
    }
}

// The published example of the block-cipher modes (AES-128, four blocks).
const char kModeKey[] = "2b7e151628aed2a6abf7158809cf4f3c";
// Passed for ECB too, whose expected bytes do not depend on it; CBC and CFB mix it into the first
// block.
const char kModeIv[] = "000102030405060708090a0b0c0d0e0f";
const char kModePlain[] =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";

// One expected result per mode, all for the same key and the same 64 bytes of plain text.
struct ModeExample {
    int mode;
    const char* cipher;
};

const ModeExample kModeExamples[] = {
    {AES::ECB, "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
               "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {AES::CBC, "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
               "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {AES::CFB, "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
               "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
};

TEST(AES, ModesMatchThePublishedExamplesAndChainAcrossCalls)
{
    const std::vector<uint8_t> key = fromHex(kModeKey);
    const std::vector<uint8_t> iv = fromHex(kModeIv);
    const std::vector<uint8_t> plain = fromHex(kModePlain);
    for (const ModeExample& example : kModeExamples) {
        SCOPED_TRACE(example.mode);
        const std::vector<uint8_t> expected = fromHex(example.cipher);
        const int mode = example.mode;

        AES encryptor;
        ASSERT_TRUE(encryptor.makeKey(key.data(), iv.data(), 16, 16));
        std::vector<uint8_t> cipher(plain.size());
        // Two calls continue one chain.
        ASSERT_TRUE(encryptor.encrypt(plain.data(), cipher.data(), 32, mode));
        // The third block needs the last cipher block of the first call. If the object went back
        // to the initialisation vector between calls, CBC and CFB would differ from byte 32 on,
        // while ECB would not notice.
        ASSERT_TRUE(encryptor.encrypt(plain.data() + 32, cipher.data() + 32, 32, mode));
        EXPECT_EQ(cipher, expected);

        AES decryptor;
        ASSERT_TRUE(decryptor.makeKey(key.data(), iv.data(), 16, 16));
        std::vector<uint8_t> back = cipher;
        // One call decrypts what two calls encrypted, and does so in place. In CBC and CFB each
        // cipher block is needed again for the block after it, so it has to be kept before plain
        // text overwrites it.
        ASSERT_TRUE(decryptor.decrypt(back.data(), back.data(), back.size(), mode));
        EXPECT_EQ(back, plain);

        // makeKey starts the chain again from the initialisation vector.
        ASSERT_TRUE(encryptor.makeKey(key.data(), iv.data(), 16, 16));
        std::vector<uint8_t> again(plain.size());
        encryptor.encrypt(plain.data(), again.data(), again.size(), mode);
        EXPECT_EQ(again, expected);
    }
}

// Goes through all 27 combinations of key length, block size and mode. No published vectors are
// used here, so the test shows that decryption undoes encryption, not that the cipher bytes match
// a standard.
TEST(AES, LargerKeysAndBlocksRoundTrip)
{
    for (int keyLength : {16, 24, 32}) {
        for (int blockSize : {16, 24, 32}) {
            for (int mode : {int(AES::ECB), int(AES::CBC), int(AES::CFB)}) {
                SCOPED_TRACE(testing::Message() << keyLength << " " << blockSize << " " << mode);
                const std::vector<uint8_t> key = patternBytes(size_t(keyLength), 4);
                // The initialisation vector is as long as the block, not as long as the key.
                const std::vector<uint8_t> iv = patternBytes(size_t(blockSize), 5);
                // Three blocks, so the chained modes pass through a middle block that both takes
                // from and feeds a neighbour.
                const std::vector<uint8_t> plain = patternBytes(size_t(blockSize) * 3, 6);
                AES aes;
                ASSERT_TRUE(aes.makeKey(key.data(), iv.data(), keyLength, blockSize));
                EXPECT_EQ(aes.getBlockSize(), blockSize);
                std::vector<uint8_t> cipher(plain.size());
                ASSERT_TRUE(aes.encrypt(plain.data(), cipher.data(), cipher.size(), mode));
                EXPECT_NE(cipher, plain);
                // Encrypting moved the chain on. Without setting the key again, decryption in CBC
                // and CFB would start from the wrong block.
                ASSERT_TRUE(aes.makeKey(key.data(), iv.data(), keyLength, blockSize));
                std::vector<uint8_t> back(plain.size());
                ASSERT_TRUE(aes.decrypt(cipher.data(), back.data(), back.size(), mode));
                EXPECT_EQ(back, plain);
            }
        }
    }
}

TEST(AES, WideBlocksDifferFromTheNarrowCipher)
{
    // A 32-byte block is one Rijndael block, not two AES blocks.
    const std::vector<uint8_t> key = patternBytes(16, 7);
    const std::vector<uint8_t> plain = patternBytes(32, 8);
    AES narrow;
    AES wide;
    ASSERT_TRUE(narrow.makeKey(key.data(), nullptr, 16, 16));
    ASSERT_TRUE(wide.makeKey(key.data(), nullptr, 16, 32));
    std::vector<uint8_t> a(32), b(32);
    narrow.encrypt(plain.data(), a.data(), 32, AES::ECB);
    wide.encrypt(plain.data(), b.data(), 32, AES::ECB);
    EXPECT_NE(a, b);
    // A change in the first half reaches the second half only within one block.
    std::vector<uint8_t> changed = plain;
    // Flips one bit in byte 0 and compares bytes 16 to 31. Two separate 16-byte ECB blocks would
    // leave that half unchanged.
    changed[0] ^= 1;
    std::vector<uint8_t> c(32);
    wide.encrypt(changed.data(), c.data(), 32, AES::ECB);
    EXPECT_NE(std::vector<uint8_t>(b.begin() + 16, b.end()), std::vector<uint8_t>(c.begin() + 16, c.end()));
}

TEST(AES, RefusesUnmadeKeysAndPartialBlocks)
{
    const std::vector<uint8_t> key = patternBytes(32, 9);
    // Each length is tried once as key length and once as block size, with the other argument
    // valid, so either one alone must cause the refusal.
    for (int length : {0, 8, 15, 17, 20, 33}) {
        AES aes;
        EXPECT_FALSE(aes.makeKey(key.data(), nullptr, length, 16)) << length;
        EXPECT_FALSE(aes.makeKey(key.data(), nullptr, 16, length)) << length;
    }
    AES unmade;
    EXPECT_FALSE(unmade.makeKey(nullptr, nullptr, 16, 16));
    // The 0xCC fill is a marker. Any write to the output by a refused call would show in the
    // comparison.
    std::vector<uint8_t> in(32, 1), out(32, 0xCC);
    EXPECT_FALSE(unmade.encrypt(in.data(), out.data(), 32, AES::ECB));
    // encryptBlock() has its result checked only through the buffer: without a key it must write
    // nothing.
    unmade.encryptBlock(in.data(), out.data());
    EXPECT_EQ(out, std::vector<uint8_t>(32, 0xCC));

    AES made;
    ASSERT_TRUE(made.makeKey(key.data(), nullptr, 16, 16));
    // An empty buffer is refused like a partial block; 20 and 31 are not multiples of 16. Each
    // mode is tried once, and the marker bytes must survive all three calls.
    EXPECT_FALSE(made.encrypt(in.data(), out.data(), 0, AES::ECB));
    EXPECT_FALSE(made.encrypt(in.data(), out.data(), 20, AES::CBC));
    EXPECT_FALSE(made.decrypt(in.data(), out.data(), 31, AES::CFB));
    EXPECT_EQ(out, std::vector<uint8_t>(32, 0xCC));
}

}  // namespace

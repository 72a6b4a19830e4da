/*
 * Checks that secrets can be sealed and opened again, that damage to the sealed bytes or to the
 * key file makes opening fail with an empty result, and that sealing makes a key when none is
 * usable. The key lives in a file that seal creates on first use and that later calls share, so
 * the fixture deletes it before and after each test. The damage tests start from a good seal,
 * change one thing and fill the output with "stale" beforehand, to show that failure clears it.
 */
#include "Classes/DataBase/UserSecrets.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class UserSecretsTest : public ::testing::Test {
protected:
    void SetUp() override { fs::remove(UserSecrets::keyFilePath()); }
    void TearDown() override { fs::remove(UserSecrets::keyFilePath()); }

    static std::string sealed(const std::string& text)
    {
        std::string bytes;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(UserSecrets::seal(text, bytes));
        return bytes;
    }
};

TEST_F(UserSecretsTest, TextsComeBackWholeAndSealedDifferentlyEachTime)
{
    // Lengths of 15, 16 and 17 lie around the 16-byte block, where padding mistakes show. The text
    // with a zero byte needs its length of 10 spelled out, or it would end after "nul".
    const std::string texts[] = {"a",
                                 "fifteen chars..",
                                 "sixteen chars..!",
                                 "seventeen chars..",
                                 "密码 pass\n\t",
                                 std::string("nul\0inside", 10),
                                 std::string(1000, 'x')};
    for (const std::string& text : texts) {
        std::string first = sealed(text);
        std::string second = sealed(text);
        EXPECT_NE(first, second) << "a fresh chaining block each time";
        // Random bytes may hold a short text by chance; a longer one never.
        if (text.size() >= 8) {
            EXPECT_EQ(first.find(text), std::string::npos);
        }
        std::string opened;
        // Both seals must open although they differ, so what varies between them has to travel
        // with the sealed bytes.
        EXPECT_TRUE(UserSecrets::open(first, opened));
        EXPECT_EQ(opened, text);
        EXPECT_TRUE(UserSecrets::open(second, opened));
        EXPECT_EQ(opened, text);
    }
    // An empty text seals to nothing and opens from nothing; the old content shows that the output
    // is cleared.
    std::string empty = "left over";
    EXPECT_TRUE(UserSecrets::seal("", empty));
    EXPECT_EQ(empty, "");
    EXPECT_TRUE(UserSecrets::open("", empty));
    EXPECT_EQ(empty, "");
}

TEST_F(UserSecretsTest, KeyFileIsMadeOnFirstUseForTheUserAlone)
{
    EXPECT_FALSE(fs::exists(UserSecrets::keyFilePath()));
    sealed("secret");
    struct stat info;
    ASSERT_EQ(stat(UserSecrets::keyFilePath().c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions: read and write for the
    // owner, nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    // The same key serves every later secret.
    std::string key = readWholeFile(UserSecrets::keyFilePath());
    sealed("another");
    // A key made anew on each call would leave the earlier secret impossible to open.
    EXPECT_EQ(readWholeFile(UserSecrets::keyFilePath()), key);
}

TEST_F(UserSecretsTest, AnyDamageOpensAsNothing)
{
    const std::string good = sealed("the password");
    struct Damage {
        const char* what;
        std::function<std::string(std::string)> apply;
    } damages[] = {
        {"format byte",
         [](std::string s) {
             // The changes take a copy, so each one starts from the same good seal.
             s[0] ^= 1;
             return s;
         }},
        {"chaining block",
         [](std::string s) {
             s[5] ^= 0x40;
             return s;
         }},
        {"cipher text",
         [](std::string s) {
             // Byte 0 is the format, byte 5 lies in the chaining block and byte 20 in the cipher
             // text, so each part is hit once.
             s[20] ^= 1;
             return s;
         }},
        {"check",
         [](std::string s) {
             s.back() ^= 0x80;
             return s;
         }},
        {"cut short", [](std::string s) { return s.substr(0, s.size() - 1); }},
        {"cut by a block", [](std::string s) { return s.substr(0, s.size() - 16); }},
        {"grown", [](std::string s) { return s + "0123456789abcdef"; }},
        {"plain text", [](std::string) { return std::string("the password"); }},
    };
    // Removing or adding 16 bytes leaves the cipher length in whole blocks, so a test of the
    // length alone would not catch those two cases.
    for (const Damage& damage : damages) {
        std::string text = "stale";
        EXPECT_FALSE(UserSecrets::open(damage.apply(good), text)) << damage.what;
        EXPECT_EQ(text, "") << damage.what;
    }
}

TEST_F(UserSecretsTest, MissingOrDamagedKeyFileOpensAsNothingAndANewKeyIsMade)
{
    const std::string path = UserSecrets::keyFilePath();
    struct KeyDamage {
        const char* what;
        std::function<void()> apply;
    } damages[] = {
        {"missing", [&] { fs::remove(path); }},
        {"too short", [&] { fs::resize_file(path, 31); }},
        {"too long", [&] { writeWholeFile(path, readWholeFile(path) + "x"); }},
        {"another cipher key",
         [&] {
             std::string key = readWholeFile(path);
             // The file keeps its 32 bytes, so the key still looks usable and the failure must
             // come from opening the text.
             key[3] ^= 1;
             writeWholeFile(path, key);
         }},
        {"another check key",
         [&] {
             std::string key = readWholeFile(path);
             // Byte 3 belongs to the cipher key and byte 20 to the check key, both held in the one
             // file.
             key[20] ^= 1;
             writeWholeFile(path, key);
         }},
    };
    for (const KeyDamage& damage : damages) {
        // Sealing first makes sure that a key file exists for the damage to work on, also in the
        // round after it was deleted.
        std::string sealedBefore = sealed("remember me");
        damage.apply();
        std::string text = "stale";
        EXPECT_FALSE(UserSecrets::open(sealedBefore, text)) << damage.what;
        EXPECT_EQ(text, "") << damage.what;
        // Sealing again makes the key whole again.
        std::string sealedAfter = sealed("remember me");
        // What was sealed before the damage stays lost; a text sealed afterwards opens with the
        // key now in the file.
        EXPECT_TRUE(UserSecrets::open(sealedAfter, text)) << damage.what;
        EXPECT_EQ(text, "remember me");
    }
}

} // namespace

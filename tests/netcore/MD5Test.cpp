#include "netcore/MD5.h"

#include <gtest/gtest.h>

namespace {

struct DigestCase {
    std::string input;
    const char* digest;
};

TEST(MD5, KnownDigests)
{
    // MD5 works on 64-byte blocks, and the last one also holds at least nine bytes of padding and
    // length, so the 62-byte and 80-byte inputs each need a second block.
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5::BuildMd5(c.input), c.digest) << c.input.size();
}

TEST(MD5, ZeroBytesAreDigested)
{
    std::string withZero("a\0b", 3);
    EXPECT_NE(MD5::BuildMd5(withZero), MD5::BuildMd5("a"));
    EXPECT_NE(MD5::BuildMd5(withZero), MD5::BuildMd5("ab"));
    EXPECT_EQ(MD5::BuildMd5(withZero).size(), 32u);
}

}  // namespace

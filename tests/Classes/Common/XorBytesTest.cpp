/*
 * Checks that XOR with one key byte changes a buffer in place and that a second pass restores it.
 */
#include "Classes/Common/XorBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(XorBytes, EveryByteAndBackAgain)
{
    std::vector<uint8_t> bytes = {0x00, 0x0F, 0xF0, 0xFF};
    EXPECT_TRUE(XorBytes(bytes.data(), bytes.size(), 0x5A));
    // For example 0x0F ^ 0x5A = 0x55.
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x5A, 0x55, 0xAA, 0xA5}));
    XorBytes(bytes.data(), bytes.size(), 0x5A);
    EXPECT_EQ(bytes, std::vector<uint8_t>({0x00, 0x0F, 0xF0, 0xFF}));
    EXPECT_TRUE(XorBytes(nullptr, 4, 1));
}

}  // namespace

#include "engine/core/Quaternion.h"
#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utils, NextPowerOfTwo)
{
    const struct {
        int x;
        int expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {1023, 1024}, {1024, 1024}, {1025, 2048}, {1 << 30, 1 << 30}};
    for (const auto& c : cases)
        EXPECT_EQ(engine::ccNextPOT(c.x), c.expected) << c.x;
}

TEST(Utils, ParseFloatLimitedKeepsSevenDecimals)
{
    EXPECT_EQ(engine::utils::parseFloatLimited(nullptr), 0);
    EXPECT_DOUBLE_EQ(engine::utils::parseFloatLimited("1.123456789"), 1.1234567);
    EXPECT_DOUBLE_EQ(engine::utils::parseFloatLimited("-12.5e3"), -12.5e3);
    EXPECT_DOUBLE_EQ(engine::utils::parseFloatLimited("42"), 42);
    // Only the first 255 characters are read; a point beyond the 248th
    // cuts nothing.
    const std::string longNumber = std::string(250, '1') + ".5";
    EXPECT_DOUBLE_EQ(engine::utils::parseFloatLimited(longNumber.c_str()), std::stod(std::string(250, '1') + ".5"));
}

TEST(Utils, MonotonicTimesAgree)
{
    const int64_t before = engine::utils::getTimeInMilliseconds();
    const double seconds = engine::utils::gettime();
    const int64_t after = engine::utils::getTimeInMilliseconds();
    EXPECT_LE(before, after);
    EXPECT_LE(double(before), seconds * 1000 + 1);
    EXPECT_GE(double(after) + 1, seconds * 1000);
}

TEST(Quaternion, ZeroStaysZeroWhenNormalized)
{
    engine::Quaternion zero(0, 0, 0, 0);
    zero.normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.w, 0);
    engine::Quaternion q(0, 0, 3, 4);
    q.normalize();
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}

}  // namespace

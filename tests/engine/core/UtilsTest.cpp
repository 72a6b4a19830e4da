/*
 * Checks small numeric helpers against tables of expected values: rounding up to a power of two,
 * limited float parsing, time readings and quaternion normalizing. The time test installs its own
 * clock in the engine and has to put the system's clock back before it ends.
 */
#include "engine/core/Clock.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utils, NextPowerOfTwo)
{
    // Zero stays zero and exact powers map to themselves. 1 << 30 is the largest power of two an
    // int can hold.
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
    // The point is at index 250 and the whole text has 252 characters, so neither limit takes
    // effect.
    EXPECT_DOUBLE_EQ(engine::utils::parseFloatLimited(longNumber.c_str()), std::stod(std::string(250, '1') + ".5"));
}

// A clock of 1,000 ticks a second that stands where the test puts it.
class MillisecondClock : public engine::Clock {
public:
    int64_t frequency() const override { return 1000; }
    int64_t counter() override { return now; }
    int64_t now = 0;
};

TEST(Utils, TimesComeFromTheEnginesClock)
{
    MillisecondClock clock;
    // The engine now refers to a local object, so the reset below must run before clock goes out
    // of scope.
    engine::Clock::set(&clock);
    const struct {
        int64_t ticks;
        double seconds;
        int64_t milliseconds;
    } cases[] = {{0, 0, 0}, {1, 0.001, 1}, {1500, 1.5, 1500}, {86400123, 86400.123, 86400123}};
    for (const auto& c : cases) {
        clock.now = c.ticks;
        EXPECT_DOUBLE_EQ(engine::utils::gettime(), c.seconds) << c.ticks;
        EXPECT_EQ(engine::utils::getTimeInMilliseconds(), c.milliseconds) << c.ticks;
        // One tick is a millisecond, or 1,000,000 ns. The last case needs 64-bit arithmetic.
        EXPECT_EQ(clock.nanoseconds(), c.ticks * 1000000) << c.ticks;
    }
    engine::Clock::set(nullptr);
    // The system's clock again: a performance counter of its own.
    EXPECT_NE(engine::Clock::get(), &clock);
    EXPECT_GT(engine::Clock::get()->frequency(), 0);
}

TEST(Quaternion, ZeroStaysZeroWhenNormalized)
{
    engine::Quaternion zero(0, 0, 0, 0);
    zero.normalize();
    EXPECT_EQ(zero.x, 0);
    EXPECT_EQ(zero.w, 0);
    // The length is 5, from 9 + 16 = 25, which gives 3/5 and 4/5.
    engine::Quaternion q(0, 0, 3, 4);
    q.normalize();
    EXPECT_FLOAT_EQ(q.z, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
}

}  // namespace

/*
 * Checks that the counter reports 1e9 counts a second and gains at least 1000000 over a 1 ms
 * sleep.
 */
#include "os/PerformanceCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(PerformanceCounter, CountsNanosecondsForward)
{
    EXPECT_EQ(os::performanceFrequency(), 1000000000);
    const int64_t before = os::performanceCounter();
    os::sleepMilliseconds(1);
    EXPECT_GE(os::performanceCounter() - before, 1000000);
}

}  // namespace

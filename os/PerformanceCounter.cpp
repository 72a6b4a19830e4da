/*
 * Supplies monotonic time in nanosecond ticks and a sleep that signals cannot shorten.
 */
#include "os/PerformanceCounter.h"

#include <cerrno>
#include <ctime>

namespace os {

namespace {
constexpr int64_t kNanosecondsPerSecond = 1000000000;
}  // namespace

int64_t performanceCounter()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * kNanosecondsPerSecond + now.tv_nsec;
}

int64_t performanceFrequency()
{
    return kNanosecondsPerSecond;
}

void sleepMilliseconds(int milliseconds)
{
    // 1500 becomes 1 s and 500000000 ns; after a signal, rest holds the time still to sleep.
    timespec rest{milliseconds / 1000, long(milliseconds % 1000) * 1000000};
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

}  // namespace os

/*
 * Answers time and sleep calls from the system's counter and waits, through one replaceable
 * current clock. The conversions call the virtual counter and frequency, so they follow a
 * replacement clock too.
 */
#include "engine/core/Clock.h"

#include "os/DescriptorWait.h"
#include "os/PerformanceCounter.h"

#include <atomic>

namespace engine {

namespace {

Clock s_systemClock;
// Atomic, so threads may call get while another calls set.
std::atomic<Clock*> s_clock{&s_systemClock};

}  // namespace

int64_t Clock::frequency() const
{
    return os::performanceFrequency();
}

int64_t Clock::counter()
{
    return os::performanceCounter();
}

void Clock::sleepMilliseconds(int milliseconds)
{
    os::sleepMilliseconds(milliseconds);
}

bool Clock::waitForInput(const std::vector<int>& descriptors, int milliseconds)
{
    return os::waitForDescriptors(descriptors, milliseconds);
}

int64_t Clock::nanoseconds()
{
    // With 10 ticks per second, 25 ticks give 2000000000 + 5 x 1000000000 / 10 = 2500000000.
    const int64_t ticks = counter();
    const int64_t perSecond = frequency();
    // Whole seconds and the rest apart, so that no product overflows.
    return ticks / perSecond * 1000000000 + ticks % perSecond * 1000000000 / perSecond;
}

double Clock::seconds()
{
    return double(counter()) / double(frequency());
}

Clock* Clock::get()
{
    return s_clock;
}

void Clock::set(Clock* clock)
{
    s_clock = clock ? clock : &s_systemClock;
}

}  // namespace engine

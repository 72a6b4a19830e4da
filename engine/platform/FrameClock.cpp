/*
 * Passes each clock call straight to the os layer; the class keeps no state between calls.
 */
#include "engine/platform/FrameClock.h"

#include "os/PerformanceCounter.h"

namespace engine {

int64_t FrameClock::frequency() const
{
    return os::performanceFrequency();
}

int64_t FrameClock::counter()
{
    return os::performanceCounter();
}

void FrameClock::sleepOneMillisecond()
{
    os::sleepMilliseconds(1);
}

}  // namespace engine

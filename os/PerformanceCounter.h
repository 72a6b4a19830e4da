#pragma once

#include <cstdint>

namespace os {

// A counter that only moves forward, also while the system clock is set;
// performanceFrequency() ticks make one second.
int64_t performanceCounter();
int64_t performanceFrequency();

// Suspends the calling thread for at least the given milliseconds.
void sleepMilliseconds(int milliseconds);

}  // namespace os

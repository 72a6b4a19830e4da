/*
 * Waits with poll for readable descriptors and resumes after signals against a fixed end time, so
 * that interruptions do not lengthen the wait.
 */
#include "os/DescriptorWait.h"

#include "os/PerformanceCounter.h"

#include <poll.h>

#include <cerrno>

namespace os {

bool waitForDescriptors(const std::vector<int>& descriptors, int milliseconds)
{
    std::vector<pollfd> entries;
    entries.reserve(descriptors.size());
    for (int fd : descriptors) {
        if (fd >= 0)
            entries.push_back(pollfd{fd, POLLIN, 0});
    }
    // A signal that breaks the wait leaves only the time that is left.
    const int64_t frequency = performanceFrequency();
    const int64_t end = performanceCounter() + int64_t(milliseconds) * frequency / 1000;
    for (;;) {
        int left = milliseconds;
        if (milliseconds >= 0) {
            const int64_t ticks = end - performanceCounter();
            // Rounds up: at 1000000 ticks a second, 300 remaining ticks become 1 ms. Rounding down
            // would give 0 and end the wait early.
            left = ticks > 0 ? int((ticks * 1000 + frequency - 1) / frequency) : 0;
        }
        const int ready = ::poll(entries.data(), entries.size(), left);
        if (ready >= 0)
            return ready > 0;
        if (errno != EINTR)
            return false;
    }
}

}  // namespace os

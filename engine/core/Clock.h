#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The engine's one clock: the frame loop paces and sleeps with it, the
// Director measures frame times, the sound profiles their delays and the
// engine's utilities their intervals. It is the system's performance
// counter (monotonic, also while the system clock is set) unless a test
// puts a clock of its own in its place.
class Clock {
public:
    virtual ~Clock() = default;

    // Ticks per second.
    virtual int64_t frequency() const;
    virtual int64_t counter();
    virtual void sleepMilliseconds(int milliseconds);
    // Sleeps until one of the descriptors can be read or the milliseconds
    // have passed (a negative time: no limit); true when one is ready. The
    // frame loop waits here while nothing is due.
    virtual bool waitForInput(const std::vector<int>& descriptors, int milliseconds);

    // The counter in nanoseconds and in seconds from its origin.
    int64_t nanoseconds();
    double seconds();

    // The clock in use.
    static Clock* get();
    // A test's own clock, kept by the caller; null brings the system's back.
    static void set(Clock* clock);
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// What the frame loop measures time with and waits on: the system's
// performance counter and a 1 ms sleep. Tests give a clock of their own.
class FrameClock {
public:
    virtual ~FrameClock() = default;

    // Ticks per second.
    virtual int64_t frequency() const;
    virtual int64_t counter();
    virtual void sleepOneMillisecond();
};

}  // namespace engine

#pragma once

#include <cstdint>

namespace engine {

// Decides on which passes of the run loop a frame is drawn. Frames fall on a
// fixed grid of interval-long steps of the counter, counted from 0: a frame
// is due once more than one interval has passed since the last one, and then
// counts as begun at the last grid point. A late pass draws one frame, never
// a burst to catch up, and the grid does not drift.
class FramePacer {
public:
    // Seconds to counter ticks, in single precision.
    static int64_t intervalInTicks(int64_t frequency, float seconds);

    void setInterval(int64_t ticks) { m_interval = ticks; }
    int64_t getInterval() const { return m_interval; }

    void start(int64_t now) { m_last = now; }
    bool frameDue(int64_t now);
    // Ticks from now until frameDue would say yes; 0 when it would now.
    int64_t ticksUntilDue(int64_t now) const;
    int64_t getLastFrame() const { return m_last; }

private:
    int64_t m_interval = 0;
    int64_t m_last = 0;
};

}  // namespace engine

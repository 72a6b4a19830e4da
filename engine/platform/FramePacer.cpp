#include "engine/platform/FramePacer.h"

namespace engine {

int64_t FramePacer::intervalInTicks(int64_t frequency, float seconds)
{
    return int64_t(float(frequency) * seconds);
}

bool FramePacer::frameDue(int64_t now)
{
    if (now - m_last <= m_interval)
        return false;
    // Without an interval there is no grid: every pass draws.
    m_last = m_interval > 0 ? now - now % m_interval : now;
    return true;
}

int64_t FramePacer::ticksUntilDue(int64_t now) const
{
    const int64_t due = m_last + m_interval + 1;
    return due > now ? due - now : 0;
}

}  // namespace engine

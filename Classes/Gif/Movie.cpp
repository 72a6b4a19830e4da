/*
 * Keeps an animation's time, facts and canvas, and asks the subclass for them only when needed:
 * setTime marks the canvas stale, bitmap composes it.
 */
#include "Classes/Gif/Movie.h"

const Movie::Info& Movie::info()
{
    // A failed read stores duration 0, so it is not tried again and setTime refuses every time.
    if (m_info.duration == UNKNOWN && !onGetInfo(&m_info))
        m_info = Info{0, 0, 0, false};
    return m_info;
}

uint32_t Movie::duration() { return info().duration; }

int Movie::width() { return info().width; }

int Movie::height() { return info().height; }

bool Movie::isOpaque() { return info().isOpaque; }

bool Movie::setTime(uint32_t time)
{
    const uint32_t length = duration();
    if (length == 0)
        return false;
    // With a length of 300, 300 stays and 350 becomes 50.
    if (time > length)
        time %= length;
    if (time == m_currentTime)
        return false;
    m_currentTime = time;
    const bool changed = onSetTime(time);
    if (changed)
        m_needBitmap = true;
    return changed;
}

const Bitmap* Movie::bitmap()
{
    if (m_currentTime == UNKNOWN)
        setTime(0);
    if (m_needBitmap) {
        // The flag stays set on failure, so the next call tries again.
        if (!onGetBitmap(&m_bitmap))
            return nullptr;
        m_needBitmap = false;
    }
    return &m_bitmap;
}

#pragma once

#include "Classes/Gif/Bitmap.h"

#include <cstdint>

// An animation that composes its frames into one canvas: the time (in
// milliseconds, wrapping at the duration) picks the frame, and the canvas
// is composed again only when the frame changed.
class Movie {
public:
    // The value of a time or duration not yet known.
    static constexpr uint32_t UNKNOWN = 0xFFFFFFFFu;

    virtual ~Movie() = default;

    // Milliseconds of one pass, read on first use (0 when it cannot be).
    uint32_t duration();
    int width();
    int height();
    bool isOpaque();

    // A time past the duration wraps (the duration itself shows the last
    // frame). True when the frame to show changed. Nothing for a movie of
    // no duration.
    bool setTime(uint32_t time);
    bool appendTime(uint32_t time) { return setTime(m_currentTime + time); }
    uint32_t currentTime() const { return m_currentTime; }

    // The canvas with the current frame (time 0 when none was set); null
    // when it cannot be composed.
    const Bitmap* bitmap();

protected:
    struct Info {
        uint32_t duration = UNKNOWN;
        int width = 0;
        int height = 0;
        bool isOpaque = false;
    };

    virtual bool onGetInfo(Info* info) = 0;
    // True when the frame to show changed.
    virtual bool onSetTime(uint32_t time) = 0;
    virtual bool onGetBitmap(Bitmap* bitmap) = 0;

private:
    const Info& info();

    Bitmap m_bitmap;
    Info m_info;
    uint32_t m_currentTime = UNKNOWN;
    bool m_needBitmap = true;
};

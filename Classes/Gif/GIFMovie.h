#pragma once

#include "Classes/Gif/Movie.h"

#include <cstdio>
#include <string>

struct GifFileType;

// A GIF decoded whole at load (every frame's pixels and extension blocks)
// and composed frame by frame into the canvas, with transparency and the
// GIF89a disposal methods. Composing is incremental: only the frames from
// the last one drawn to the one asked for are processed, and a frame that
// the next one clears anyway is skipped.
//
// Damaged and hostile files are drawn safely: colour indices past the
// colour map are skipped; the canvas is the screen cut to the area the
// frames reach (a screen declared far larger than its frames costs nothing),
// and frames are clipped to it; a canvas that would still be larger than
// MAX_CANVAS_SIDE on a side, and frames larger than MAX_FRAME_PIXELS (or
// all frames together larger than MAX_TOTAL_PIXELS), fail the load before
// their pixels are decoded.
class GIFMovie : public Movie {
public:
    static constexpr int MAX_CANVAS_SIDE = 4096;
    static constexpr long long MAX_FRAME_PIXELS = 4096LL * 4096LL;
    static constexpr long long MAX_TOTAL_PIXELS = 1LL << 27;
    // No frame changes faster than this (milliseconds).
    static constexpr uint32_t MIN_FRAME_DURATION = 50;

    // The movie of the open file, which is closed either way; null when the
    // file is no GIF that can be decoded.
    static GIFMovie* create(std::FILE* file);

    GIFMovie() = default;
    ~GIFMovie() override;
    GIFMovie(const GIFMovie&) = delete;
    GIFMovie& operator=(const GIFMovie&) = delete;

    // Decodes the whole file and closes it; false (nothing kept) when the
    // file is null or cannot be decoded.
    virtual bool initWithFile(std::FILE* file);
    virtual bool initWithFile(const std::string& path);

    int getImageCount() const;
    // Milliseconds frame i shows.
    uint32_t frameDuration(int index) const;
    // The frame the time shows, and the frame the canvas holds (-1: none).
    int getCurrentIndex() const { return m_currentIndex; }
    int getLastDrawnIndex() const { return m_lastDrawnIndex; }

protected:
    bool onGetInfo(Info* info) override;
    bool onSetTime(uint32_t time) override;
    bool onGetBitmap(Bitmap* bitmap) override;

private:
    // Reads every record after the screen descriptor.
    bool decodeAll();
    void closeGif();
    void disposeFrame(Bitmap* canvas, int previous, int current);
    void drawFrame(Bitmap* canvas, int index);

    GifFileType* m_gif = nullptr;
    int m_currentIndex = -1;
    int m_lastDrawnIndex = -1;
    Bitmap m_backup;
    // What disposal to the background fills with; the background colour of
    // a GIF whose first frame is opaque.
    uint32_t m_fillColor = 0;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
};

#pragma once

#include "installer/skin/SkinValues.h"

#include <cairo.h>

#include <cstdint>
#include <string>

class GIFMovie;

// A picture of the skin: a still picture (BMP, PNG and what else the
// engine's decoder reads) or an animated GIF, shared through the resource
// cache. Still pixels are kept premultiplied in a Cairo image surface. A
// layout image may also hold a processed copy (rotated, grey), which is the
// one drawn when it exists and the only one its alpha applies to.
class CImageEx {
public:
    CImageEx() = default;
    virtual ~CImageEx();
    CImageEx(const CImageEx&) = delete;
    CImageEx& operator=(const CImageEx&) = delete;

    // A path containing ".gif" (exact case) is opened as an animation;
    // anything else as a still picture. False when nothing could be read.
    bool load(const std::string& path);
    // Frees the picture and the animation; insets, alpha and the processed
    // copy stay (a reload fills the same object again).
    void destroy();
    // Multiplies the colours of a 32-bit picture by their alpha, once.
    bool premultiplyAlpha();

    void drawStretched(cairo_t* target, const SkinRect& rect);
    void drawAt(cairo_t* target, int x, int y);
    // The source rectangle stretched into the destination.
    void drawFromRect(cairo_t* target, const SkinRect& dest, const SkinRect& source);
    // A source area of the destination's size, from the offset given.
    void drawFromPoint(cairo_t* target, const SkinRect& dest, int sourceX, int sourceY);
    void drawNinePart(cairo_t* target, int x, int y, int width, int height, int left, int top, int right,
                      int bottom);
    void drawNinePart(cairo_t* target, int x, int y, int width, int height);
    // Only the four edge strips: the centre stays as it was.
    void drawNinePartRing(cairo_t* target, int x, int y, int width, int height, int left, int top, int right,
                          int bottom);
    void drawNinePartRing(cairo_t* target, int x, int y, int width, int height);
    // The current frame at its natural size at (x, y), then the next frame
    // is made current: one frame per paint.
    void drawGifFrame(cairo_t* target, int x, int y);

    // Builds the processed copy turned by the angle (degrees); the corners
    // it uncovers are transparent.
    void rotate(int degrees);
    // Turns the processed copy grey; nothing without one.
    void makeGrey();

    void setNinePart(int left, int top, int right, int bottom);
    void setAlpha(int alpha) { m_alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha; }
    int getAlpha() const { return m_alpha; }
    // The layout placement that shows this picture, whose size the
    // animations change; null for control pictures.
    void setDisplay(SkinPos* display) { m_display = display; }

    virtual void setSize(float width, float height);
    virtual float getWidth() const;
    virtual float getHeight() const;

    bool isNull() const { return m_picture == nullptr && m_movie == nullptr; }
    bool isStill() const { return m_still; }
    bool hasProcessed() const { return m_processed != nullptr; }
    // The natural size of what is drawn (the processed copy when there is one).
    int width() const;
    int height() const;
    int bitsPerPixel() const { return m_bitsPerPixel; }
    int frameCount() const { return m_frameCount; }
    int currentFrame() const { return m_frame; }

private:
    bool loadStill(const std::string& path);
    bool loadAnimation(const std::string& path);
    cairo_surface_t* drawn() const { return m_processed != nullptr ? m_processed : m_picture; }
    double drawAlpha() const;

    cairo_surface_t* m_picture = nullptr;
    cairo_surface_t* m_processed = nullptr;
    int m_nineLeft = 0;
    int m_nineTop = 0;
    int m_nineRight = 0;
    int m_nineBottom = 0;
    int m_alpha = 255;
    SkinPos* m_display = nullptr;
    bool m_still = true;
    int m_bitsPerPixel = 0;
    bool m_premultiplied = false;
    GIFMovie* m_movie = nullptr;
    int m_frame = 0;
    int m_frameCount = 0;
};

/*
 * Loads a picture or GIF animation and paints it on a Cairo target. load() keeps a GIFMovie for a
 * ".gif" path, whose frame is rendered anew at each drawGifFrame, and turns anything else into one
 * ARGB32 surface, m_picture, with its colours premultiplied. rotate() builds a second surface,
 * m_processed, from m_picture; makeGrey() and the alpha setting act only when that one exists. The
 * drawing calls all end in paintArea, which cuts the source to the picture and scales it.
 * setSize() touches no pixels but the placement m_display points at.
 */
#include "installer/skin/CImageEx.h"

#include "Classes/Gif/GIFMovie.h"
#include "engine/core/Image.h"
#include "installer/skin/BmpReader.h"
#include "os/MessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

// The largest picture file read: the largest pixels a picture may take plus
// room for headers and the rows' padding.
constexpr std::streamoff MAX_FILE_BYTES = std::streamoff(BMP_MAX_BYTES) + (std::streamoff(1) << 20);

bool readFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    // Opened at the end, so the position is the size; it is checked before the buffer takes any
    // memory.
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > MAX_FILE_BYTES)
        return false;
    bytes.resize(size_t(size));
    in.seekg(0);
    return bool(in.read(reinterpret_cast<char*>(bytes.data()), size));
}

// Packs one pixel the way Cairo's ARGB32 stores it in a 32-bit word. Each part must be at most
// 255, or it spills into its neighbour.
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

// A surface of the size, or null when Cairo cannot make one.
cairo_surface_t* newSurface(int width, int height)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo returns an error surface rather than null, so the status is what tells, and even a
    // failed surface is given back.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

uint32_t* row(cairo_surface_t* surface, int y)
{
    // The stride counts bytes, so it is added before the cast to 32-bit pixels.
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                       size_t(y) * size_t(cairo_image_surface_get_stride(surface)));
}

// Clears the caller's pointer as well, which makes a second call harmless.
void freeSurface(cairo_surface_t*& surface)
{
    if (surface != nullptr)
        cairo_surface_destroy(surface);
    surface = nullptr;
}

int surfaceWidth(cairo_surface_t* surface) { return surface ? cairo_image_surface_get_width(surface) : 0; }
int surfaceHeight(cairo_surface_t* surface) { return surface ? cairo_image_surface_get_height(surface) : 0; }

// The source area stretched over the destination area, blended over what is
// there; empty areas draw nothing.
void paintArea(cairo_t* target, cairo_surface_t* surface, const SkinRect& dest, const SkinRect& wanted,
               double alpha)
{
    // The destination is not cut along with the source: if only 60 of 100 wanted columns exist,
    // those 60 are stretched over the whole destination width.
    if (target == nullptr || surface == nullptr)
        return;
    // Only what the picture has: insets or offsets past its edges read
    // nothing beyond them.
    const SkinRect source{std::max(wanted.left, 0), std::max(wanted.top, 0),
                          std::min(wanted.right, cairo_image_surface_get_width(surface)),
                          std::min(wanted.bottom, cairo_image_surface_get_height(surface))};
    if (dest.width() <= 0 || dest.height() <= 0 || source.width() <= 0 || source.height() <= 0)
        return;
    // Sampling stays inside the source area: a nine-part centre takes no
    // colour from the frame around it.
    cairo_surface_t* area = cairo_surface_create_for_rectangle(surface, source.left, source.top, source.width(),
                                                               source.height());
    cairo_save(target);
    cairo_rectangle(target, dest.left, dest.top, dest.width(), dest.height());
    cairo_clip(target);
    // The destination corner becomes the origin before scaling, so the offset itself is not
    // scaled. A source 20 wide on a destination 80 wide gives a factor of 4.
    cairo_translate(target, dest.left, dest.top);
    cairo_scale(target, double(dest.width()) / source.width(), double(dest.height()) / source.height());
    cairo_set_source_surface(target, area, 0, 0);
    // Filter and extend belong to the pattern that cairo_set_source_surface has just made, so they
    // must be set after it. Padding repeats the edge pixels, which keeps the smoothing from fading
    // the borders into transparency.
    cairo_pattern_set_filter(cairo_get_source(target), CAIRO_FILTER_GOOD);
    cairo_pattern_set_extend(cairo_get_source(target), CAIRO_EXTEND_PAD);
    if (alpha < 1.0)
        cairo_paint_with_alpha(target, alpha);
    else
        cairo_paint(target);
    cairo_restore(target);
    cairo_surface_destroy(area);
}

// The movie's current frame as a surface of its own, or null.
cairo_surface_t* frameSurface(GIFMovie& movie)
{
    const Bitmap* canvas = movie.bitmap();
    if (canvas == nullptr || !canvas->isValid())
        return nullptr;
    cairo_surface_t* frame = newSurface(canvas->width(), canvas->height());
    if (frame == nullptr)
        return nullptr;
    cairo_surface_flush(frame);
    for (int y = 0; y < canvas->height(); ++y) {
        uint32_t* to = row(frame, y);
        for (int x = 0; x < canvas->width(); ++x) {
            const uint32_t p = *canvas->getAddr(x, y);
            // The movie keeps red in the lowest byte and Cairo wants blue there, so the two change
            // places: 0xFF0000FF becomes 0xFFFF0000.
            to[x] = argb(p >> 24, p & 0xFF, p >> 8 & 0xFF, p >> 16 & 0xFF);
        }
    }
    cairo_surface_mark_dirty(frame);
    return frame;
}

void messageBox(const std::string& text) { os::showMessageBox(text, "提示"); }

} // namespace

CImageEx::~CImageEx()
{
    destroy();
    // destroy() leaves the processed copy alone, so it is freed here.
    freeSurface(m_processed);
}

// Also resets the depth and the premultiplied flag, so the loaders call it before they store their
// new values. They call it only once the new picture is ready, and a failed load thus keeps the
// old pixels.
void CImageEx::destroy()
{
    freeSurface(m_picture);
    delete m_movie;
    m_movie = nullptr;
    m_frame = 0;
    m_frameCount = 0;
    m_bitsPerPixel = 0;
    m_premultiplied = false;
}

bool CImageEx::load(const std::string& path)
{
    // Matches ".gif" anywhere in the path and only in lower case. A "x.GIF" takes the still route
    // and shows its first frame.
    if (path.find(".gif") != std::string::npos) {
        m_still = false;
        return loadAnimation(path);
    }
    m_still = true;
    // Cairo expects premultiplied colours, so a still picture counts as loaded only after that
    // step.
    return loadStill(path) && premultiplyAlpha();
}

bool CImageEx::loadAnimation(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        messageBox("Load (file): Error opening file " + path + "\n");
        return false;
    }
    GIFMovie* movie = GIFMovie::create(file);
    if (movie == nullptr || movie->getImageCount() < 1) {
        delete movie;
        // What the picture decoder reports for bytes it cannot read.
        messageBox("picture invaild! error code 2");
        return false;
    }
    destroy();
    m_movie = movie;
    m_frameCount = movie->getImageCount();
    m_frame = 0;
    return true;
}

// Tries the readers in turn: BMP, then GIF by its first four bytes, then the engine's decoder for
// the rest. Each one fills a new surface completely before it replaces m_picture.
bool CImageEx::loadStill(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes))
        return false;

    BmpPixels bmp;
    if (readBmp(bytes.data(), bytes.size(), bmp)) {
        cairo_surface_t* surface = newSurface(bmp.width, bmp.height);
        if (surface == nullptr)
            return false;
        // A 32-bit picture whose fourth bytes are all 0 carries no alpha.
        bool anyAlpha = false;
        // Looks at every fourth byte and stops at the first that is not 0. For 24-bit files
        // readBmp has put 255 there, so those stay opaque.
        for (size_t i = 3; i < bmp.bgra.size() && !anyAlpha; i += 4)
            anyAlpha = bmp.bgra[i] != 0;
        cairo_surface_flush(surface);
        const uint8_t* from = bmp.bgra.data();
        for (int y = 0; y < bmp.height; ++y) {
            uint32_t* to = row(surface, y);
            for (int x = 0; x < bmp.width; ++x, from += 4)
                to[x] = argb(anyAlpha ? from[3] : 255, from[2], from[1], from[0]);
        }
        cairo_surface_mark_dirty(surface);
        destroy();
        m_picture = surface;
        m_bitsPerPixel = bmp.bitsPerPixel;
        return true;
    }

    // A GIF read as a still picture shows its first frame.
    if (bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "GIF8")) {
        // The movie lives only in this block; frameSurface copies the pixels, so the surface
        // outlasts it.
        GIFMovie movie;
        if (!movie.initWithFile(path))
            return false;
        cairo_surface_t* surface = frameSurface(movie);
        if (surface == nullptr)
            return false;
        destroy();
        m_picture = surface;
        m_bitsPerPixel = 32;
        // Keeps premultiplyAlpha from multiplying the frame's colours.
        m_premultiplied = true;
        return true;
    }

    // Reference counted, so it is given up with release() below, whether or not a surface was
    // made.
    engine::Image* image = new engine::Image();
    bool made = false;
    if (image->initWithImageData(bytes.data(), ptrdiff_t(bytes.size())) && !image->isCompressed()) {
        const engine::PixelFormat format = image->getRenderFormat();
        const int width = image->getWidth();
        const int height = image->getHeight();
        // Bytes per pixel of the formats converted here; 0 marks any other format, which then gets
        // no surface.
        const int step = format == engine::PixelFormat::RGBA8888 ? 4
                         : format == engine::PixelFormat::RGB888 ? 3
                         : format == engine::PixelFormat::AI88   ? 2
                         : format == engine::PixelFormat::I8     ? 1
                                                                 : 0;
        // The loop reads rows without gaps, so the data must hold width x height x step bytes: 10
        // x 10 in RGB888 needs 300.
        cairo_surface_t* surface = step != 0 && image->getDataLen() >= ptrdiff_t(width) * height * step
                                       ? newSurface(width, height)
                                       : nullptr;
        if (surface != nullptr) {
            cairo_surface_flush(surface);
            const unsigned char* from = image->getData();
            for (int y = 0; y < height; ++y) {
                uint32_t* to = row(surface, y);
                for (int x = 0; x < width; ++x, from += step) {
                    switch (step) {
                    case 4: to[x] = argb(from[3], from[0], from[1], from[2]); break;
                    case 3: to[x] = argb(255, from[0], from[1], from[2]); break;
                    // Grey comes first and alpha second in this format; the grey fills all three
                    // colours.
                    case 2: to[x] = argb(from[1], from[0], from[0], from[0]); break;
                    default: to[x] = argb(255, from[0], from[0], from[0]); break;
                    }
                }
            }
            cairo_surface_mark_dirty(surface);
            destroy();
            m_picture = surface;
            // Formats with alpha count as 32 bits, which is what makes premultiplyAlpha work on
            // them; the opaque ones count as 24.
            m_bitsPerPixel = step == 4 || step == 2 ? 32 : 24;
            m_premultiplied = image->hasPremultipliedAlpha();
            made = true;
        }
    }
    image->release();
    return made;
}

bool CImageEx::premultiplyAlpha()
{
    if (m_picture == nullptr)
        return false;
    // Opaque pictures need no change, and the flag stops a second pass from darkening the colours
    // again.
    if (m_bitsPerPixel != 32 || m_premultiplied)
        return true;
    cairo_surface_flush(m_picture);
    const int width = surfaceWidth(m_picture);
    for (int y = 0; y < surfaceHeight(m_picture); ++y) {
        uint32_t* pixels = row(m_picture, y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[x];
            const uint32_t a = p >> 24;
            // Division rounds down: red 200 at alpha 128 becomes 25600 / 255 = 100.
            pixels[x] = argb(a, (p >> 16 & 0xFF) * a / 255, (p >> 8 & 0xFF) * a / 255, (p & 0xFF) * a / 255);
        }
    }
    cairo_surface_mark_dirty(m_picture);
    m_premultiplied = true;
    return true;
}

// m_alpha counts only when a processed copy exists; 51 then gives 0.2. Otherwise the picture is
// painted at full strength.
double CImageEx::drawAlpha() const { return m_processed != nullptr && m_alpha < 255 ? m_alpha / 255.0 : 1.0; }

// The size in pixels of the surface that gets drawn, or 0 without one, in which case paintArea
// draws nothing. getWidth() differs: it gives the placement's size.
int CImageEx::width() const { return surfaceWidth(drawn()); }

int CImageEx::height() const { return surfaceHeight(drawn()); }

void CImageEx::drawStretched(cairo_t* target, const SkinRect& rect)
{
    paintArea(target, drawn(), rect, SkinRect{0, 0, width(), height()}, drawAlpha());
}

void CImageEx::drawAt(cairo_t* target, int x, int y)
{
    paintArea(target, drawn(), SkinRect{x, y, x + width(), y + height()}, SkinRect{0, 0, width(), height()},
              drawAlpha());
}

void CImageEx::drawFromRect(cairo_t* target, const SkinRect& dest, const SkinRect& source)
{
    paintArea(target, drawn(), dest, source, drawAlpha());
}

void CImageEx::drawFromPoint(cairo_t* target, const SkinRect& dest, int sourceX, int sourceY)
{
    // The source area has the destination's size, so pixels are copied unscaled as long as that
    // area lies within the picture.
    paintArea(target, drawn(), dest, SkinRect{sourceX, sourceY, sourceX + dest.width(), sourceY + dest.height()},
              drawAlpha());
}

void CImageEx::drawNinePart(cairo_t* target, int x, int y, int w, int h, int l, int t, int r, int b)
{
    const int W = width();
    const int H = height();
    // Corners keep their size, edges stretch along one direction and the centre along both. With a
    // 30 x 30 picture, insets of 10 and a 100 x 50 target at 0,0, the centre takes source 10..20
    // both ways and covers 10..90 by 10..40.
    const SkinRect parts[9][2] = {
        {{x, y, x + l, y + t}, {0, 0, l, t}},
        {{x, y + t, x + l, y + h - b}, {0, t, l, H - b}},
        {{x + l, y, x + w - r, y + t}, {l, 0, W - r, t}},
        {{x + w - r, y, x + w, y + t}, {W - r, 0, W, t}},
        {{x + w - r, y + t, x + w, y + h - b}, {W - r, t, W, H - b}},
        {{x + w - r, y + h - b, x + w, y + h}, {W - r, H - b, W, H}},
        {{x + l, y + h - b, x + w - r, y + h}, {l, H - b, W - r, H}},
        {{x, y + h - b, x + l, y + h}, {0, H - b, l, H}},
        {{x + l, y + t, x + w - r, y + h - b}, {l, t, W - r, H - b}},
    };
    for (const auto& part : parts)
        drawFromRect(target, part[0], part[1]);
}

void CImageEx::drawNinePart(cairo_t* target, int x, int y, int width, int height)
{
    drawNinePart(target, x, y, width, height, m_nineLeft, m_nineTop, m_nineRight, m_nineBottom);
}

void CImageEx::drawNinePartRing(cairo_t* target, int x, int y, int width, int height)
{
    drawNinePartRing(target, x, y, width, height, m_nineLeft, m_nineTop, m_nineRight, m_nineBottom);
}

void CImageEx::drawNinePartRing(cairo_t* target, int x, int y, int w, int h, int l, int t, int r, int b)
{
    const int W = width();
    const int H = height();
    // Four strips and no centre, so what lies inside the ring stays visible. The left strip runs
    // the full height, and the top and bottom strips, drawn after it across the full width, blend
    // over its ends.
    const SkinRect parts[4][2] = {
        {{x, y, x + l, y + h}, {0, t, l, H - b}},
        {{x, y, x + w, y + t}, {l, 0, W - r, t}},
        {{x + w - r, y + t, x + w, y + h - b}, {W - r, t, W, H - b}},
        {{x, y + h - b, x + w, y + h}, {l, H - b, W - r, H}},
    };
    for (const auto& part : parts)
        drawFromRect(target, part[0], part[1]);
}

// Each call paints one frame and moves on to the next, so the caller's paint rate sets the speed,
// not the durations in the file.
void CImageEx::drawGifFrame(cairo_t* target, int x, int y)
{
    if (m_movie == nullptr || m_frameCount < 1 || target == nullptr)
        return;
    // The movie picks frames by time: frame i starts just after the frames
    // before it have run.
    unsigned long long time = 0;
    // With frames of 100 each, frame 2 is asked for at 200 + 1 = 201, and frame 0 at 0.
    for (int i = 0; i < m_frame; ++i)
        time += m_movie->frameDuration(i);
    if (m_frame > 0)
        ++time;
    // Held to the movie's whole length, so the extra 1 cannot run past its end.
    m_movie->setTime(uint32_t(std::min<unsigned long long>(time, m_movie->duration())));
    cairo_surface_t* frame = frameSurface(*m_movie);
    if (frame != nullptr) {
        const SkinRect whole{0, 0, surfaceWidth(frame), surfaceHeight(frame)};
        paintArea(target, frame, SkinRect{x, y, x + whole.right, y + whole.bottom}, whole, 1.0);
        cairo_surface_destroy(frame);
    }
    m_frame = (m_frame + 1) % m_frameCount;
}

void CImageEx::rotate(int degrees)
{
    if (m_picture == nullptr)
        return;
    const int width = surfaceWidth(m_picture);
    const int height = surfaceHeight(m_picture);
    const double theta = degrees * M_PI / 180.0;
    const int hw = width / 2;
    const int hh = height / 2;
    // r and phi are the length and angle of the half diagonal. Turning the corners at plus and
    // minus phi by theta gives the bounding box, with half a pixel added on each side: 40 x 20
    // turned by 45 degrees needs 43 x 43.
    const double r = std::sqrt(double(hw) * hw + double(hh) * hh);
    const double phi = std::atan2(double(hh), double(hw));
    const double halfWidth =
        std::max(std::fabs(r * std::cos(theta - phi)) + 0.5, std::fabs(r * std::cos(theta + phi)) + 0.5);
    const double halfHeight =
        std::max(std::fabs(r * std::sin(theta - phi)) + 0.5, std::fabs(r * std::sin(theta + phi)) + 0.5);
    const int newWidth = int(2 * halfWidth);
    const int newHeight = int(2 * halfHeight);
    cairo_surface_t* rotated = newWidth > 0 && newHeight > 0 ? newSurface(newWidth, newHeight) : nullptr;
    if (rotated == nullptr)
        return;
    cairo_surface_flush(m_picture);
    cairo_surface_flush(rotated);
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const auto nearest = [](double v) {
        // An exact half goes down: 2.5 gives 2 and 2.6 gives 3.
        const double whole = std::floor(v);
        // Rounding noise of the sines and cosines does not count.
        return int(whole) + (v - whole > 0.5 + 1e-9 ? 1 : 0);
    };
    // Goes over the new pixels and turns each back by the angle to find its source, which leaves
    // no holes. Pixels that fall outside the picture keep the 0 of a fresh surface and stay
    // transparent.
    for (int y = 0; y < newHeight; ++y) {
        uint32_t* to = row(rotated, y);
        const double oy = y - newHeight / 2.0;
        for (int x = 0; x < newWidth; ++x) {
            const double ox = x - newWidth / 2.0;
            const int sx = nearest(ox * c + oy * s + hw);
            const int sy = nearest(-ox * s + oy * c + hh);
            if (sx >= 0 && sx < width && sy >= 0 && sy < height)
                to[x] = row(m_picture, sy)[sx];
        }
    }
    cairo_surface_mark_dirty(rotated);
    // Always made from m_picture, so angles do not add up over several calls, and an earlier grey
    // copy is dropped.
    freeSurface(m_processed);
    m_processed = rotated;
}

void CImageEx::makeGrey()
{
    // Only the processed copy is changed; the loaded picture keeps its colours.
    if (m_processed == nullptr)
        return;
    cairo_surface_flush(m_processed);
    const int width = surfaceWidth(m_processed);
    for (int y = 0; y < surfaceHeight(m_processed); ++y) {
        uint32_t* pixels = row(m_processed, y);
        for (int x = 0; x < width; ++x) {
            const uint32_t p = pixels[x];
            // The weights add up to 1024 and 512 rounds to nearest, so 255 in all three stays 255.
            // The result never exceeds the largest colour part, which keeps the pixel validly
            // premultiplied.
            const uint32_t grey = (306 * (p & 0xFF) + 601 * (p >> 8 & 0xFF) + 117 * (p >> 16 & 0xFF) + 512) / 1024;
            pixels[x] = argb(p >> 24, grey, grey, grey);
        }
    }
    cairo_surface_mark_dirty(m_processed);
}

// Stores the insets that the drawing calls without explicit insets use.
void CImageEx::setNinePart(int left, int top, int right, int bottom)
{
    m_nineLeft = left;
    m_nineTop = top;
    m_nineRight = right;
    m_nineBottom = bottom;
}

// Writes into the placement handed to setDisplay, so the layout's next paint uses the new size.
// Fractions are cut off: 99.9 becomes 99, and getWidth() then reads 99 back. Without a placement
// nothing happens.
void CImageEx::setSize(float width, float height)
{
    if (m_display == nullptr)
        return;
    m_display->width = int(width);
    m_display->height = int(height);
}

float CImageEx::getWidth() const { return m_display != nullptr ? float(m_display->width) : 0.f; }

float CImageEx::getHeight() const { return m_display != nullptr ? float(m_display->height) : 0.f; }

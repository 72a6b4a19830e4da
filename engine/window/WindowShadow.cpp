/*
 * Draws a window's soft shadow and shows it in a layered window of its own. create() computes two
 * small pictures, which differ in strength alone; painting then cuts one of them into corners and
 * edges, stretches the edges to the wanted size and hands the finished canvas to the window.
 * Moving, resizing and stacking go straight to the layer and do not repaint, so a new size needs a
 * paint call after it, as GLViewImpl::onWindowSize does.
 */
#include "engine/window/WindowShadow.h"

#include "engine/window/layer/WindowLayer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The pictures are drawn here rather than read from files: a 68 x 68
// picture whose middle 48 x 48 is the owner window, with a shadow fading
// over the 10 pixels around it. Insets 20, stretchable centre 24 x 24.
constexpr int INSET = 20;
constexpr int CENTRE = 24;
// Two insets of 20 and the centre of 24 make 64 pixels; with the margin of 10, the owner's area
// covers pixels 10 to 53.
constexpr int IMAGE_SIZE = 2 * INSET + CENTRE;
// The greatest alpha out of 255: 88 with the focus, and half of that, 44, without it.
constexpr std::uint32_t FOCUSED_ALPHA = 0x58;
constexpr std::uint32_t UNFOCUSED_ALPHA = 0x2C;

// Distance of a coordinate outside [first, last], 0 inside.
int outside(int value, int first, int last)
{
    return value < first ? first - value : value > last ? value - last : 0;
}

WindowShadow::Image makeShadowImage(std::uint32_t strongestAlpha)
{
    WindowShadow::Image image;
    image.width = image.height = IMAGE_SIZE;
    image.pixels.assign(IMAGE_SIZE * IMAGE_SIZE, 0);
    const int first = WindowShadow::MARGIN;
    const int last = IMAGE_SIZE - WindowShadow::MARGIN - 1;
    for (int y = 0; y < IMAGE_SIZE; ++y) {
        for (int x = 0; x < IMAGE_SIZE; ++x) {
            const int dx = outside(x, first, last);
            const int dy = outside(y, first, last);
            if (dx == 0 && dy == 0)
                continue; // under the window
            // The half pixel measures to the pixel's middle: the first pixel outside the owner is
            // 0.5 away and the tenth 9.5. Diagonal distances round the corners off.
            const double distance = std::sqrt(double(dx * dx + dy * dy)) - 0.5;
            const double strength = std::clamp(1.0 - distance / WindowShadow::MARGIN, 0.0, 1.0);
            // Squaring makes the fade steep near the window and gentle at its end. For a strongest
            // alpha of 88, the first pixel has strength 0.95 and alpha 79, the ninth 0.15 and 2,
            // the tenth 0.05 and 0.
            const auto alpha = static_cast<std::uint32_t>(std::lround(strongestAlpha * strength * strength));
            // Premultiplied black has zero in its colour channels, so alpha in the top byte is the
            // whole pixel.
            image.pixels[y * IMAGE_SIZE + x] = alpha << 24; // black, premultiplied
        }
    }
    return image;
}

struct Piece {
    int sx, sy, sw, sh; // in the picture
    int dx, dy, dw, dh; // on the canvas
};

// Copies the piece, stretched to its destination, onto the canvas.
void blit(const WindowShadow::Image& image, const Piece& piece, std::vector<std::uint32_t>& canvas, int cx, int cy)
{
    // An edge has no length left when the canvas is no larger than its two insets. Returning here
    // also keeps the divisions below from dividing by zero.
    if (piece.sw <= 0 || piece.sh <= 0 || piece.dw <= 0 || piece.dh <= 0)
        return;
    for (int row = 0; row < piece.dh; ++row) {
        const int y = piece.dy + row;
        if (y < 0 || y >= cy)
            continue;
        // Whole-number scaling repeats or skips source rows: with 24 rows stretched to 180, row 90
        // reads source row 12 of the piece.
        const int sourceY = piece.sy + row * piece.sh / piece.dh;
        for (int column = 0; column < piece.dw; ++column) {
            const int x = piece.dx + column;
            if (x < 0 || x >= cx)
                continue;
            const int sourceX = piece.sx + column * piece.sw / piece.dw;
            // Replaces the pixel instead of blending, so where pieces overlap on a small canvas
            // the later one wins.
            canvas[y * cx + x] = image.pixels[sourceY * image.width + sourceX];
        }
    }
}

} // namespace

WindowShadow::~WindowShadow()
{
    wndDestroyLayeredWindow(m_window);
}

bool WindowShadow::create(int x, int y, int width, int height)
{
    // Without a window the pictures stay empty, and paint() returns at once for either reason.
    m_window = wndCreateLayeredWindow(x, y, width, height, "123");
    if (!m_window)
        return false;
    m_focused = makeShadowImage(FOCUSED_ALPHA);
    m_unfocused = makeShadowImage(UNFOCUSED_ALPHA);
    return true;
}

void WindowShadow::paint(const Image& image, int cx, int cy, int left, int top, int centreWidth, int centreHeight)
{
    if (!m_window || image.pixels.empty() || cx < 1 || cy < 1)
        return;
    // What the left inset and the centre leave over: 64 - 20 - 24 = 20.
    const int right = image.width - left - centreWidth;
    const int bottom = image.height - top - centreHeight;
    const int middleWidth = cx - left - right;
    const int middleHeight = cy - top - bottom;
    // Four corners at their own size, then the left, right, top and bottom edges stretched along
    // one axis. The middle has no piece and keeps the canvas's zeros, which are fully transparent.
    const Piece pieces[] = {
        {0, 0, left, top, 0, 0, left, top},
        {left + centreWidth, 0, right, top, cx - right, 0, right, top},
        {0, top + centreHeight, left, bottom, 0, cy - bottom, left, bottom},
        {left + centreWidth, top + centreHeight, right, bottom, cx - right, cy - bottom, right, bottom},
        {0, top, left, centreHeight, 0, top, left, middleHeight},
        {left + centreWidth, top, right, centreHeight, cx - right, top, right, middleHeight},
        {left, 0, centreWidth, top, left, 0, middleWidth, top},
        {left, top + centreHeight, centreWidth, bottom, left, cy - bottom, middleWidth, bottom},
    };
    std::vector<std::uint32_t> canvas(static_cast<std::size_t>(cx) * cy, 0);
    for (const Piece& piece : pieces)
        blit(image, piece, canvas, cx, cy);
    wndUpdateLayeredWindow(m_window, cx, cy, canvas.data());
}

void WindowShadow::paintFocused(int clientWidth, int clientHeight)
{
    // The canvas takes in the margin on both sides: a client width of 200 gives 220, of which 180
    // is left for the stretched edge.
    paint(m_focused, clientWidth + 2 * MARGIN, clientHeight + 2 * MARGIN, INSET, INSET, CENTRE, CENTRE);
}

void WindowShadow::paintUnfocused(int clientWidth, int clientHeight)
{
    paint(m_unfocused, clientWidth + 2 * MARGIN, clientHeight + 2 * MARGIN, INSET, INSET, CENTRE, CENTRE);
}

void WindowShadow::resize(int width, int height)
{
    wndSetLayeredWindowSize(m_window, width, height);
}

void WindowShadow::move(int x, int y)
{
    wndSetLayeredWindowPos(m_window, x, y);
}

void WindowShadow::placeBelow(WndWindow* owner)
{
    wndShowLayeredWindowBelow(m_window, owner);
}

void WindowShadow::show()
{
    wndShowLayeredWindow(m_window);
}

void WindowShadow::hide()
{
    wndHideLayeredWindow(m_window);
}

} // namespace engine

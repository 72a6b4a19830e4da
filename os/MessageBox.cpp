/*
 * Shows a modal message with a row of buttons, drawn directly with Xlib and Xft, and returns the
 * index of the chosen button. A call first checks for headless mode, then fetches the shared
 * connection and font, and builds a box on them. The box measures its text, sizes and creates its
 * window, and runs its own event loop until an answer comes. Its window goes before the call
 * returns, while the connection and font remain for the next box. The result is -1 when no box
 * could be shown.
 */
#include "os/MessageBox.h"

#include <X11/Xatom.h>
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace os {

namespace {

// A font that carries Chinese as well as Latin letters.
constexpr const char* FONT = "sans-serif:lang=zh-cn:pixelsize=14";
constexpr int PADDING = 20;
constexpr int BUTTON_WIDTH = 80;
constexpr int BUTTON_HEIGHT = 26;
constexpr int BUTTON_GAP = 10;
constexpr int MIN_WIDTH = 260;

// Empty lines are kept, so "a\n\nb" gives three lines and an empty text gives one; the box
// therefore has at least one line to lay out.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

int textWidth(Display* display, XftFont* font, const std::string& text)
{
    XGlyphInfo extents{};
    XftTextExtentsUtf8(display, font, reinterpret_cast<const FcChar8*>(text.data()), static_cast<int>(text.size()),
                       &extents);
    // The advance to the next letter's origin, not the width of the ink, so spaces at the end
    // count too.
    return extents.xOff;
}

// One window and its drawing tools, from creation to answer. The display and font are borrowed and
// must outlive the box; the rest is made in the constructor and freed in the destructor. There
// must be at least one button, since the answer is an index into them.
class Box {
public:
    Box(Display* display, XftFont* font, const std::string& text, const std::string& caption,
        const std::vector<std::string>& buttons)
        : display_(display), font_(font), lines_(splitLines(text)), buttons_(buttons)
    {
        const int screen = DefaultScreen(display_);
        int widest = textWidth(display_, font_, caption);
        for (const std::string& line : lines_)
            widest = std::max(widest, textWidth(display_, font_, line));
        lineHeight_ = font_->ascent + font_->descent;
        // The widest need wins. Two buttons take 2 * 80 + 10 = 170, or 210 with padding, so a
        // short text gets the minimum of 260; four buttons take 350 and make the box at least 390
        // wide.
        width_ = std::max({MIN_WIDTH, widest + 2 * PADDING, buttonsWidth() + 2 * PADDING});
        // From the top: padding, text, padding, buttons, padding. Two lines of 17 pixels give 20 +
        // 34 + 20 + 26 + 20 = 120.
        height_ = PADDING + static_cast<int>(lines_.size()) * lineHeight_ + PADDING + BUTTON_HEIGHT + PADDING;
        // A box larger than the screen starts at 0, so that its top left corner stays visible.
        const int x = std::max(0, (DisplayWidth(display_, screen) - width_) / 2);
        const int y = std::max(0, (DisplayHeight(display_, screen) - height_) / 2);
        window_ = XCreateSimpleWindow(display_, RootWindow(display_, screen), x, y, width_, height_, 0,
                                      BlackPixel(display_, screen), WhitePixel(display_, screen));
        // Needs the window and the final width and height, which become its fixed size.
        describe(caption);
        // Chosen before the window is mapped, or the first Expose could be missed and the box stay
        // blank.
        XSelectInput(display_, window_, ExposureMask | KeyPressMask | ButtonReleaseMask);
        draw_ = XftDrawCreate(display_, window_, DefaultVisual(display_, screen), DefaultColormap(display_, screen));
        XftColorAllocName(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen), "black",
                          &ink_);
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        XSetForeground(display_, gc_, BlackPixel(display_, screen));
    }

    ~Box()
    {
        const int screen = DefaultScreen(display_);
        XFreeGC(display_, gc_);
        XftColorFree(display_, DefaultVisual(display_, screen), DefaultColormap(display_, screen), &ink_);
        // The drawing object refers to the window, so it goes first.
        XftDrawDestroy(draw_);
        XDestroyWindow(display_, window_);
        // The connection stays open: the box leaves the screen now.
        XSync(display_, False);
    }

    // Shows the box until it is answered: the button pressed, the first for
    // Enter or space, the last for Escape or the window's close.
    int run()
    {
        const int last = static_cast<int>(buttons_.size()) - 1;
        XMapRaised(display_, window_);
        XEvent event;
        for (;;) {
            XNextEvent(display_, &event);
            // The connection outlives the box: what is left for an earlier
            // box's window is dropped.
            if (event.xany.window != window_)
                continue;
            // Exposures come in series; count is the number still to follow, so one repaint at the
            // last serves them all.
            if (event.type == Expose && event.xexpose.count == 0)
                paint();
            else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == deleteWindow_)
                return last;
            else if (event.type == KeyPress) {
                // Index 0 is the key without modifiers, so Shift or Caps Lock makes no difference.
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Return || key == XK_KP_Enter || key == XK_space)
                    return 0;
                if (key == XK_Escape)
                    return last;
            } else if (event.type == ButtonRelease && event.xbutton.button == Button1) {
                // The place of the release decides; one outside the buttons leaves the box open.
                const int pressed = buttonAt(event.xbutton.x, event.xbutton.y);
                if (pressed >= 0)
                    return pressed;
            }
        }
    }

private:
    void describe(const std::string& caption)
    {
        Xutf8SetWMProperties(display_, window_, caption.c_str(), caption.c_str(), nullptr, 0, nullptr, nullptr,
                             nullptr);
        // The title is set again as UTF-8 under the name that current window managers read, beside
        // the older properties.
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False), utf8, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(caption.data()), static_cast<int>(caption.size()));
        const Atom dialog = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        // Format 32 data is passed to Xlib as an array of longs, which is what an Atom is, even
        // where a long has 64 bits.
        XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(&dialog), 1);
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        // With this protocol the window manager sends a ClientMessage on close, which run()
        // answers, instead of cutting the connection.
        XSetWMProtocols(display_, window_, &deleteWindow_, 1);
        XSizeHints* size = XAllocSizeHints();
        // Equal smallest and largest sizes ask the window manager not to let the user resize the
        // box; the layout is computed only once.
        size->flags = PMinSize | PMaxSize;
        size->min_width = size->max_width = width_;
        size->min_height = size->max_height = height_;
        XSetWMNormalHints(display_, window_, size);
        XFree(size);
    }

    int buttonsWidth() const
    {
        const int count = static_cast<int>(buttons_.size());
        return count * BUTTON_WIDTH + (count - 1) * BUTTON_GAP;
    }
    // Centres the row as a whole: in a box 260 wide, two buttons start at (260 - 170) / 2 = 45 and
    // at 135. Painting and hit testing both use this, so they agree.
    int buttonX(int index) const { return (width_ - buttonsWidth()) / 2 + index * (BUTTON_WIDTH + BUTTON_GAP); }
    int buttonY() const { return height_ - PADDING - BUTTON_HEIGHT; }

    // The button under the point, -1 for none.
    int buttonAt(int x, int y) const
    {
        // The far edges are excluded: a button at 45 covers x from 45 to 124, and the gap up to
        // 135 belongs to none.
        if (y < buttonY() || y >= buttonY() + BUTTON_HEIGHT)
            return -1;
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
            if (x >= buttonX(i) && x < buttonX(i) + BUTTON_WIDTH)
                return i;
        return -1;
    }

    void drawText(const std::string& text, int x, int baseline)
    {
        XftDrawStringUtf8(draw_, &ink_, font_, x, baseline, reinterpret_cast<const FcChar8*>(text.data()),
                          static_cast<int>(text.size()));
    }

    // The whole box at once: an exposure may uncover only part of it, and
    // smoothed letters drawn over themselves would darken.
    void paint()
    {
        XClearWindow(display_, window_);
        // Xft places text by its baseline, so the first line lies one ascent below the padding.
        int baseline = PADDING + font_->ascent;
        for (const std::string& line : lines_) {
            drawText(line, PADDING, baseline);
            baseline += lineHeight_;
        }
        for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
            // X draws an outline one pixel wider and higher than the given size; the - 1 keeps it
            // within the area that takes clicks.
            XDrawRectangle(display_, window_, gc_, buttonX(i), buttonY(), BUTTON_WIDTH - 1, BUTTON_HEIGHT - 1);
            drawText(buttons_[i], buttonX(i) + (BUTTON_WIDTH - textWidth(display_, font_, buttons_[i])) / 2,
                     buttonY() + (BUTTON_HEIGHT - lineHeight_) / 2 + font_->ascent);
        }
        XFlush(display_);
    }

    Display* display_;
    XftFont* font_;
    std::vector<std::string> lines_;
    std::vector<std::string> buttons_;
    int lineHeight_ = 0;
    int width_ = 0;
    int height_ = 0;
    Window window_ = 0;
    // Filled in by describe() and compared with the close message in run().
    Atom deleteWindow_ = 0;
    XftDraw* draw_ = nullptr;
    XftColor ink_{};
    GC gc_ = nullptr;
};

// The connection and font of every box: made by the first box and kept for
// the life of the process. The font library keeps state per connection that
// a closed connection leaves behind; a later connection could meet it again
// and send requests the server refuses, which ends the process.
struct BoxDisplay {
    Display* display = nullptr;
    XftFont* font = nullptr;
};

BoxDisplay& boxDisplay()
{
    static BoxDisplay shared;
    // Display and font are tried separately, so whichever failed is tried again at the next box,
    // and one that was opened is reused.
    if (!shared.display)
        shared.display = XOpenDisplay(nullptr);
    if (shared.display && !shared.font)
        shared.font = XftFontOpenName(shared.display, DefaultScreen(shared.display), FONT);
    return shared;
}

} // namespace

bool headless()
{
    const char* value = std::getenv("QUORVAN_HEADLESS");
    return value && std::strcmp(value, "1") == 0;
}

bool showMessageBox(const std::string& text, const std::string& caption)
{
    // With a single button the first and last index are both 0, so Escape or closing the window
    // also gives true; false means that no box was shown.
    return showChoiceBox(text, caption, {"OK"}) >= 0;
}

int showChoiceBox(const std::string& text, const std::string& caption, const std::vector<std::string>& buttons)
{
    // Checked before the display is touched, so headless runs open no connection and never wait
    // for an answer.
    if (headless() || buttons.empty())
        return -1;
    BoxDisplay& shared = boxDisplay();
    if (!shared.display || !shared.font)
        return -1;
    // The box is a temporary: its destructor removes the window once run() has given the index.
    return Box(shared.display, shared.font, text, caption, buttons).run();
}

} // namespace os

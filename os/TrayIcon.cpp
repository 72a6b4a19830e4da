/*
 * Shows an icon in the system tray and turns its mouse presses into handler calls. Adding it opens
 * a private X connection, creates and paints a small window and asks the current tray to dock it.
 * From then on polling drives everything: it docks again when a tray announces itself, repaints
 * when the tray resizes the window and detects double clicks. The descriptor lets the owner wait
 * for events between polls. Removal closes the connection and resets the state tied to it.
 */
#include "os/TrayIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace os {

namespace {

constexpr long kRequestDock = 0;
// Two presses within this many milliseconds are a double click.
constexpr unsigned long kDoubleClickMs = 500;
// The size until the tray gives the window another.
constexpr int kIconSize = 22;
// What shows through the picture's transparent parts: a tray's usual grey.
constexpr uint32_t kBackdrop = 0x3C3C3C;

// Blends each colour channel by the pixel's alpha; adding 127 before dividing by 255 rounds to
// nearest. White at alpha 128 gives (255 * 128 + 60 * 127 + 127) / 255 = 158 in each channel. The
// colours must not be premultiplied, and the result's top byte is 0.
uint32_t overBackdrop(uint32_t argb)
{
    const uint32_t alpha = argb >> 24;
    uint32_t result = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t front = (argb >> shift) & 0xFF;
        const uint32_t back = (kBackdrop >> shift) & 0xFF;
        result |= ((front * alpha + back * (255 - alpha) + 127) / 255) << shift;
    }
    return result;
}

} // namespace

TrayIcon::~TrayIcon()
{
    remove();
}

bool TrayIcon::add(const std::string& tip, const TrayPicture& picture, Handler handler)
{
    // A second add replaces the icon instead of leaking the first connection.
    remove();
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    handler_ = std::move(handler);
    picture_ = picture;
    // A picture whose pixel count does not match its size is dropped, which keeps the scaling loop
    // within the array; the icon is then a plain backdrop square.
    if (picture_.width <= 0 || picture_.height <= 0 ||
        picture_.pixels.size() != static_cast<size_t>(picture_.width) * static_cast<size_t>(picture_.height))
        picture_ = {};
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    // Never mapped here: the flag in _XEMBED_INFO asks the tray to map the window once it is
    // embedded.
    window_ = XCreateSimpleWindow(display_, root, 0, 0, kIconSize, kIconSize, 0, 0, kBackdrop);
    // The tray sizes the icon: its picture follows.
    XSelectInput(display_, window_, ButtonPressMask | StructureNotifyMask);
    paintPicture(kIconSize, kIconSize);
    // The tray's announcements go to the root window.
    XSelectInput(display_, root, StructureNotifyMask);
    XStoreName(display_, window_, tip.c_str());
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_NAME", False),
                    XInternAtom(display_, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(tip.data()), static_cast<int>(tip.size()));
    // Embedding version 0, mapped once embedded.
    const unsigned long info[2] = {0, 1};
    const Atom xembedInfo = XInternAtom(display_, "_XEMBED_INFO", False);
    XChangeProperty(display_, window_, xembedInfo, xembedInfo, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(info), 2);
    // Each screen has its own tray selection, such as _NET_SYSTEM_TRAY_S0 for screen 0. It must be
    // set before docking, which looks up its owner.
    selection_ = XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    // The result is ignored on purpose: without a tray the add still succeeds, and poll docks the
    // icon later.
    dock();
    XFlush(display_);
    return true;
}

// Sends the dock request to whichever window owns the tray selection. `docked_` records that a
// request went out; the tray's acceptance is not awaited.
bool TrayIcon::dock()
{
    const Window manager = XGetSelectionOwner(display_, selection_);
    docked_ = manager != None;
    if (!docked_)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = manager;
    event.xclient.message_type = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = kRequestDock;
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, manager, False, NoEventMask, &event);
    XFlush(display_);
    return true;
}

void TrayIcon::paintPicture(int width, int height)
{
    if (picture_.pixels.empty() || width <= 0 || height <= 0)
        return;
    const int screen = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screen);
    const int depth = DefaultDepth(display_, screen);
    XImage* image = XCreateImage(display_, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
    if (!image)
        return;
    // Allocated with malloc because XDestroyImage frees the pixel data together with the image.
    image->data = static_cast<char*>(malloc(static_cast<size_t>(image->bytes_per_line) * static_cast<size_t>(height)));
    if (!image->data) {
        XDestroyImage(image);
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Nearest-pixel scaling: with a source 32 pixels high and a height of 22, row 21 reads
        // source row 21 * 32 / 22 = 30. The division rounds down, so the index stays below the
        // source size.
        const int sourceY = y * picture_.height / height;
        for (int x = 0; x < width; ++x) {
            const int sourceX = x * picture_.width / width;
            const uint32_t rgb = overBackdrop(picture_.pixels[static_cast<size_t>(sourceY) * picture_.width + sourceX]);
            XPutPixel(image, x, y, rgb);
        }
    }
    const Pixmap pixmap = XCreatePixmap(display_, window_, static_cast<unsigned>(width),
                                        static_cast<unsigned>(height), static_cast<unsigned>(depth));
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFreeGC(display_, gc);
    XDestroyImage(image);
    // As the window's background, the picture is redrawn by the server after an exposure, so poll
    // needs no Expose handling.
    XSetWindowBackgroundPixmap(display_, window_, pixmap);
    if (pixmap_)
        XFreePixmap(display_, pixmap_);
    pixmap_ = pixmap;
    // A new background is not drawn by itself; clearing the window makes it visible now.
    XClearWindow(display_, window_);
}

int TrayIcon::fd() const
{
    return display_ ? ConnectionNumber(display_) : -1;
}

void TrayIcon::poll()
{
    if (!display_)
        return;
    const Atom managerAtom = XInternAtom(display_, "MANAGER", False);
    // Empties the whole queue, since Xlib may already have read events that the descriptor no
    // longer reports as ready.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        // A MANAGER message carries the claimed selection in its second item; announcements for
        // other selections are passed over.
        if (event.type == ClientMessage && event.xclient.message_type == managerAtom &&
            static_cast<unsigned long>(event.xclient.data.l[1]) == selection_) {
            dock();
        } else if (event.type == ConfigureNotify && event.xconfigure.window == window_) {
            paintPicture(event.xconfigure.width, event.xconfigure.height);
        } else if (event.type == ButtonPress && event.xbutton.window == window_) {
            const int x = event.xbutton.x_root;
            const int y = event.xbutton.y_root;
            if (event.xbutton.button == Button3) {
                // A right press between two left presses keeps them from forming a double click.
                pressed_ = false;
                if (handler_)
                    handler_(RIGHT_PRESS, x, y);
            } else if (event.xbutton.button == Button1) {
                // Left presses at 1000 and 1400 ms make a double click. A third at 1600 starts a
                // new pair, because the second cleared `pressed_`.
                const bool second = pressed_ && event.xbutton.time - lastPress_ <= kDoubleClickMs;
                pressed_ = !second;
                lastPress_ = event.xbutton.time;
                if (second && handler_)
                    handler_(DOUBLE_CLICK, x, y);
            }
        }
    }
}

// Does nothing when no connection is open, so it can be repeated. The window and pixmap go before
// the connection they belong to.
void TrayIcon::remove()
{
    if (!display_)
        return;
    XDestroyWindow(display_, window_);
    if (pixmap_)
        XFreePixmap(display_, pixmap_);
    pixmap_ = 0;
    XCloseDisplay(display_);
    display_ = nullptr;
    window_ = 0;
    docked_ = false;
    pressed_ = false;
}

} // namespace os

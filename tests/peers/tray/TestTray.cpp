#include "peers/tray/TestTray.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace peers {

namespace {

constexpr long kRequestDock = 0;

int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// An icon may go at any time (its program ends): requests about it then fail,
// which must not end the tray. Errors are ignored until the requests made
// while this lives have been answered.
class IgnoreErrors {
public:
    explicit IgnoreErrors(Display* display) : display_(display)
    {
        XSync(display_, False);
        previous_ = XSetErrorHandler(ignoreError);
    }
    ~IgnoreErrors()
    {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }

private:
    Display* display_;
    XErrorHandler previous_;
};

} // namespace

TestTray::TestTray()
{
    start();
}

TestTray::~TestTray()
{
    stop();
    if (display_)
        XCloseDisplay(display_);
}

bool TestTray::start()
{
    if (window_)
        return true;
    if (!display_)
        display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    const Window root = DefaultRootWindow(display_);
    const int screen = DefaultScreen(display_);
    selection_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
    const int width = kIconSize * 4;
    window_ = XCreateSimpleWindow(display_, root, DisplayWidth(display_, screen) - width,
                                  DisplayHeight(display_, screen) - kIconSize, width, kIconSize, 0, 0, 0x202020);
    reserveStrip(width);
    XMapRaised(display_, window_);
    XSetSelectionOwner(display_, selection_, window_, CurrentTime);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = root;
    event.xclient.message_type = XInternAtom(display_, "MANAGER", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = CurrentTime;
    event.xclient.data.l[1] = static_cast<long>(selection_);
    event.xclient.data.l[2] = static_cast<long>(window_);
    XSendEvent(display_, root, False, StructureNotifyMask, &event);
    XFlush(display_);
    return true;
}

void TestTray::reserveStrip(int width)
{
    // A dock that reserves its strip at the bottom edge, as a desktop's panel
    // does: a window manager keeps maximised windows off it, so the strip
    // never covers a window's own buttons in its bottom right corner.
    const int screen = DefaultScreen(display_);
    const long screenWidth = DisplayWidth(display_, screen);
    const Atom dock = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's part.
    const long strut[12] = {0, 0, 0, kIconSize, 0, 0, 0, 0, 0, 0, screenWidth - width, screenWidth - 1};
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display_, window_, XInternAtom(display_, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XSizeHints hints{};
    hints.flags = USPosition | PPosition;
    XSetWMNormalHints(display_, window_, &hints);
}

void TestTray::stop()
{
    if (!window_)
        return;
    docks();
    IgnoreErrors ignore(display_);
    const Window root = DefaultRootWindow(display_);
    for (unsigned long icon : embedded_) {
        XUnmapWindow(display_, icon);
        XReparentWindow(display_, icon, root, 0, 0);
    }
    embedded_.clear();
    XSetSelectionOwner(display_, selection_, None, CurrentTime);
    XDestroyWindow(display_, window_);
    XSync(display_, False);
    window_ = 0;
}

unsigned long TestTray::parentOf(unsigned long window) const
{
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display_, window, &root, &parent, &children, &count))
        return 0;
    if (children)
        XFree(children);
    return parent;
}

const std::vector<unsigned long>& TestTray::docks()
{
    if (!display_)
        return docks_;
    const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
    IgnoreErrors ignore(display_);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (!window_ || event.type != ClientMessage || event.xclient.message_type != opcode ||
            event.xclient.data.l[1] != kRequestDock)
            continue;
        const auto icon = static_cast<unsigned long>(event.xclient.data.l[2]);
        docks_.push_back(icon);
        // The server hands the number of an icon that went (its program
        // ended) to the next icon: one that is not in the tray any more is
        // embedded again in its place.
        auto held = std::find(embedded_.begin(), embedded_.end(), icon);
        if (held != embedded_.end() && parentOf(icon) == window_)
            continue;
        if (held == embedded_.end())
            held = embedded_.insert(embedded_.end(), icon);
        const int x = static_cast<int>(held - embedded_.begin()) * kIconSize;
        XReparentWindow(display_, icon, window_, x, 0);
        XResizeWindow(display_, icon, kIconSize, kIconSize);
        XMapRaised(display_, icon);
    }
    XFlush(display_);
    return docks_;
}

bool TestTray::iconPosition(unsigned long icon, int* rootX, int* rootY)
{
    if (!window_ || std::find(embedded_.begin(), embedded_.end(), icon) == embedded_.end() ||
        parentOf(icon) != window_)
        return false;
    Window child = 0;
    return XTranslateCoordinates(display_, icon, DefaultRootWindow(display_), kIconSize / 2, kIconSize / 2, rootX,
                                 rootY, &child) != 0;
}

void TestTray::press(unsigned long icon, unsigned button, unsigned long time)
{
    if (!display_)
        return;
    IgnoreErrors ignore(display_);
    int x = 0;
    int y = 0;
    iconPosition(icon, &x, &y);
    XEvent event{};
    event.xbutton.type = ButtonPress;
    event.xbutton.window = icon;
    event.xbutton.root = DefaultRootWindow(display_);
    event.xbutton.button = button;
    event.xbutton.time = time;
    event.xbutton.x = kIconSize / 2;
    event.xbutton.y = kIconSize / 2;
    event.xbutton.x_root = x;
    event.xbutton.y_root = y;
    event.xbutton.same_screen = True;
    XSendEvent(display_, icon, False, ButtonPressMask, &event);
}

} // namespace peers

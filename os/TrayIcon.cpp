#include "os/TrayIcon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>

namespace os {

namespace {

constexpr long kRequestDock = 0;
// Two presses within this many milliseconds are a double click.
constexpr unsigned long kDoubleClickMs = 500;
constexpr int kIconSize = 22;

} // namespace

TrayIcon::~TrayIcon()
{
    remove();
}

bool TrayIcon::add(const std::string& tip, unsigned colour, Handler handler)
{
    remove();
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return false;
    handler_ = std::move(handler);
    const int screen = DefaultScreen(display_);
    const Window root = RootWindow(display_, screen);
    window_ = XCreateSimpleWindow(display_, root, 0, 0, kIconSize, kIconSize, 0, 0, colour);
    XSelectInput(display_, window_, ButtonPressMask);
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
    selection_ = XInternAtom(display_, ("_NET_SYSTEM_TRAY_S" + std::to_string(screen)).c_str(), False);
    dock();
    XFlush(display_);
    return true;
}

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

int TrayIcon::fd() const
{
    return display_ ? ConnectionNumber(display_) : -1;
}

void TrayIcon::poll()
{
    if (!display_)
        return;
    const Atom managerAtom = XInternAtom(display_, "MANAGER", False);
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == ClientMessage && event.xclient.message_type == managerAtom &&
            static_cast<unsigned long>(event.xclient.data.l[1]) == selection_) {
            dock();
        } else if (event.type == ButtonPress && event.xbutton.window == window_) {
            if (event.xbutton.button == Button3) {
                pressed_ = false;
                if (handler_)
                    handler_(RIGHT_PRESS);
            } else if (event.xbutton.button == Button1) {
                const bool second = pressed_ && event.xbutton.time - lastPress_ <= kDoubleClickMs;
                pressed_ = !second;
                lastPress_ = event.xbutton.time;
                if (second && handler_)
                    handler_(DOUBLE_CLICK);
            }
        }
    }
}

void TrayIcon::remove()
{
    if (!display_)
        return;
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
    display_ = nullptr;
    window_ = 0;
    docked_ = false;
    pressed_ = false;
}

} // namespace os

/*
 * Finds another program's window by its class and either raises it or stacks a given window just
 * below it. Both entry points list the top-level windows, take the first viewable one of the class
 * and send their stacking requests over the shared desktop display. Their result tells whether
 * such a window was found, not whether the window manager obeyed.
 */
#include "os/TopmostWindow.h"

#include "os/DesktopDisplay.h"
#include "os/NetWm.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <vector>

namespace os {

namespace {

bool hasClass(Display* display, Window window, const std::string& windowClass)
{
    XClassHint hint{};
    if (!XGetClassHint(display, window, &hint))
        return false;
    const bool found = hint.res_class != nullptr && windowClass == hint.res_class;
    XFree(hint.res_name);
    XFree(hint.res_class);
    return found;
}

// The programs' top-level windows: the window manager's list where one runs
// (it puts frames around them), else the root's children.
std::vector<Window> topLevelWindows(Display* display)
{
    const Window root = DefaultRootWindow(display);
    std::vector<Window> windows;
    unsigned char* data = nullptr;
    const unsigned long count =
        netwm::getProperty(display, root, XInternAtom(display, "_NET_CLIENT_LIST", False), XA_WINDOW, &data);
    if (data != nullptr) {
        // Xlib hands over 32-bit format items as an array of longs, which is the size of Window,
        // so the cast also holds where long has 64 bits.
        const Window* list = reinterpret_cast<const Window*>(data);
        windows.assign(list, list + count);
        XFree(data);
    }
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &childCount)) {
        // The root's children are added after the managed windows, so a window can be listed
        // twice; the search stops at the first match, so this does no harm.
        windows.insert(windows.end(), children, children + childCount);
        XFree(children);
    }
    return windows;
}

// IsViewable requires the window and all its ancestors to be mapped, so a mapped window inside an
// unmapped frame does not count.
bool viewable(Display* display, Window window)
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

// The first shown top-level window of the class, or 0.
Window shownWindowOfClass(Display* display, const std::string& windowClass)
{
    for (Window window : topLevelWindows(display))
        if (hasClass(display, window, windowClass) && viewable(display, window))
            return window;
    return 0;
}

}  // namespace

bool raiseWindowOfClass(const std::string& windowClass)
{
    Display* display = desktopDisplay();
    if (display == nullptr)
        return false;
    // Set before the search, since a listed window may be gone by the time it is queried, and
    // Xlib's default error handler ends the program.
    XErrorTrap trap(display);
    if (const Window window = shownWindowOfClass(display, windowClass)) {
        netwm::setState(display, window, XInternAtom(display, "_NET_WM_STATE_ABOVE", False), None, true);
        XRaiseWindow(display, window);
        XFlush(display);
        return true;
    }
    return false;
}

bool stackBelowWindowOfClass(NativeWindow window, const std::string& windowClass)
{
    Display* display = desktopDisplay();
    if (display == nullptr)
        return false;
    XErrorTrap trap(display);
    const Window above = shownWindowOfClass(display, windowClass);
    if (above == 0)
        return false;
    // Reached only once the other window is found, so on failure the window's visibility is left
    // as it was.
    XMapWindow(display, window);
    XWindowChanges changes{};
    changes.sibling = above;
    changes.stack_mode = Below;
    // Through the window manager where one runs (it stacks frames).
    XReconfigureWMWindow(display, window, DefaultScreen(display), CWSibling | CWStackMode, &changes);
    XFlush(display);
    return true;
}

}  // namespace os

#pragma once

#include <X11/Xlib.h>

namespace os {

// The desktop helpers' own connection to the X server, opened on first use
// and kept while the server keeps it and DISPLAY still names it: when the
// server has gone or DISPLAY names another, the next call connects anew (to
// the display named then). Null when no display can be
// opened. A caller that keeps resources of a connection (windows, atoms)
// makes them again when the connection changes.
Display* desktopDisplay();
// The connection when it is open and its server is still there, without
// opening one.
Display* openedDesktopDisplay();

// While one of these lives, X errors of the helpers' requests (a window that
// has gone, say) are counted instead of ending the process.
class XErrorTrap {
public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;
    // Whether a request since the trap was set failed (waits for the server).
    bool failed();

private:
    Display* display_;
    int (*previous_)(Display*, XErrorEvent*);
};

} // namespace os

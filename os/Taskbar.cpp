/*
 * Hides a window from the taskbar or restores it by switching a window state, so `shown` is passed
 * negated.
 */
#include "os/Taskbar.h"

#include "os/DesktopDisplay.h"
#include "os/NetWm.h"

namespace os {

bool showInTaskbar(NativeWindow window, bool shown)
{
    Display* display = desktopDisplay();
    if (!display || !window)
        return false;
    XErrorTrap trap(display);
    netwm::setState(display, window, XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False), None, !shown);
    return !trap.failed();
}

} // namespace os

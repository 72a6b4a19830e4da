/*
 * Publishes a window's opacity as a property for the compositor.
 */
#include "os/WindowOpacity.h"

#include "os/DesktopDisplay.h"

#include <X11/Xatom.h>

namespace os {

bool setWindowOpacity(NativeWindow window, uint32_t value)
{
    Display* display = desktopDisplay();
    if (!display || !window)
        return false;
    XErrorTrap trap(display);
    // Xlib takes format 32 data as longs, so passing the uint32_t's address would read past it.
    const unsigned long item = value;
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_WINDOW_OPACITY", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&item), 1);
    return !trap.failed();
}

} // namespace os

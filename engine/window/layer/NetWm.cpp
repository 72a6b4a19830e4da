/*
 * Passes the layer's window manager traffic on to os::netwm, filling in wnd.display and the
 * window's handle. WM_STATE is the exception: it is read and written here.
 */
#include "engine/window/layer/LayerState.h"

#include "os/NetWm.h"

// The layer's side of the conversation with the window manager.

bool wndWindowManagerRunning()
{
    return os::netwm::windowManagerRunning(wnd.display);
}

bool wndNetSupported(Atom atom)
{
    return os::netwm::supported(wnd.display, atom);
}

void wndSendNetMessage(WndWindow* window, Atom type, long a, long b, long c, long d, long e)
{
    os::netwm::sendMessage(wnd.display, window->handle, type, a, b, c, d, e);
}

// Two states can change in one request, as for maximising both ways; callers with a single state
// pass 0 as second.
void wndSetNetWmState(WndWindow* window, Atom first, Atom second, bool on)
{
    os::netwm::setState(wnd.display, window->handle, first, second, on);
}

bool wndHasNetWmState(WndWindow* window, Atom atom)
{
    return os::netwm::hasState(wnd.display, window->handle, atom);
}

// Returns the number of items. The callers free a non-null value with XFree.
unsigned long wndGetWindowProperty(Window window, Atom property, Atom type, unsigned char** value)
{
    return os::netwm::getProperty(wnd.display, window, property, type, value);
}

long wndGetWmState(WndWindow* window)
{
    unsigned char* data = nullptr;
    // A window without the property counts as withdrawn.
    long state = WithdrawnState;
    if (wndGetWindowProperty(window->handle, wnd.atoms.WM_STATE, wnd.atoms.WM_STATE, &data) >= 1)
        state = *reinterpret_cast<const long*>(data);
    if (data)
        XFree(data);
    return state;
}

// Only where no window manager keeps WM_STATE.
void wndSetOwnWmState(WndWindow* window, long state)
{
    // WM_STATE is the state followed by the icon window, here none.
    const long value[2] = {state, None};
    XChangeProperty(wnd.display, window->handle, wnd.atoms.WM_STATE, wnd.atoms.WM_STATE, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(value), 2);
}

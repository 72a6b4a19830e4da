/*
 * Reads and changes window manager state through X properties and client messages. getProperty is
 * the base of the reading side: getAtoms copies its result into a vector, which supported,
 * hasState and setState search. setState picks between asking the manager through sendMessage and
 * editing the _NET_WM_STATE property itself, depending on supported and mapped. The functions keep
 * no state; the caller's connection is passed to each.
 */
#include "os/NetWm.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <climits>
#include <cstdio>

namespace os {
namespace netwm {

namespace {

constexpr long NET_WM_STATE_REMOVE = 0;
constexpr long NET_WM_STATE_ADD = 1;

// A mapped window with an unmapped ancestor counts as mapped too. A failed query counts as not
// mapped, which sends setState down the property path.
bool mapped(Display* display, Window window)
{
    XWindowAttributes attribs;
    return XGetWindowAttributes(display, window, &attribs) && attribs.map_state != IsUnmapped;
}

} // namespace

unsigned long getProperty(Display* display, Window window, Atom property, Atom type, unsigned char** value)
{
    Atom actualType;
    int actualFormat;
    unsigned long count = 0, bytesAfter = 0;
    *value = nullptr;
    // The length limit of LONG_MAX fetches the whole property in one request, so bytesAfter needs
    // no second read.
    if (XGetWindowProperty(display, window, property, 0, LONG_MAX, False, type, &actualType, &actualFormat,
                           &count, &bytesAfter, value) != Success) {
        *value = nullptr;
        return 0;
    }
    // On a type mismatch the server reports the real type and no items; a missing property reports
    // None. Both end as a null value and 0, so callers need not tell them apart.
    if (type != AnyPropertyType && actualType != type) {
        if (*value)
            XFree(*value);
        *value = nullptr;
        return 0;
    }
    return count;
}

std::vector<Atom> getAtoms(Display* display, Window window, Atom property)
{
    unsigned char* data = nullptr;
    const unsigned long count = getProperty(display, window, property, XA_ATOM, &data);
    std::vector<Atom> atoms;
    // Tests the pointer rather than the count, because Xlib allocates a buffer even for a property
    // with no items, and that must be freed too. Format 32 items arrive as longs, which is why the
    // cast to Atom fits.
    if (data) {
        const Atom* list = reinterpret_cast<const Atom*>(data);
        atoms.assign(list, list + count);
        XFree(data);
    }
    return atoms;
}

bool windowManagerRunning(Display* display)
{
    char name[32];
    // By convention a window manager owns the selection named after its screen, such as WM_S0 for
    // screen 0.
    std::snprintf(name, sizeof name, "WM_S%d", DefaultScreen(display));
    return XGetSelectionOwner(display, XInternAtom(display, name, False)) != None;
}

bool supported(Display* display, Atom atom)
{
    // _NET_SUPPORTED can outlive the manager that wrote it, so the list counts only while a
    // manager runs.
    if (!windowManagerRunning(display))
        return false;
    const std::vector<Atom> list =
        getAtoms(display, DefaultRootWindow(display), XInternAtom(display, "_NET_SUPPORTED", False));
    return std::find(list.begin(), list.end(), atom) != list.end();
}

void sendMessage(Display* display, Window window, Atom type, long a, long b, long c, long d, long e)
{
    XEvent event{};
    event.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 32;
    event.xclient.message_type = type;
    event.xclient.data.l[0] = a;
    event.xclient.data.l[1] = b;
    event.xclient.data.l[2] = c;
    event.xclient.data.l[3] = d;
    event.xclient.data.l[4] = e;
    // Window managers listen on the root with these masks. The event is merely queued here; the
    // caller has to flush, as setState does.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureNotifyMask | SubstructureRedirectMask,
               &event);
}

void setState(Display* display, Window window, Atom first, Atom second, bool on)
{
    const Atom netWmState = XInternAtom(display, "_NET_WM_STATE", False);
    const bool managed = supported(display, netWmState);
    const long action = on ? NET_WM_STATE_ADD : NET_WM_STATE_REMOVE;
    if (managed && mapped(display, window)) {
        // Data layout of a _NET_WM_STATE request: action, two atoms, then 1 for a request from an
        // ordinary application.
        sendMessage(display, window, netWmState, action, static_cast<long>(first), static_cast<long>(second), 1, 0);
        XFlush(display);
        return;
    }
    std::vector<Atom> state = getAtoms(display, window, netWmState);
    // Looking each atom up first avoids duplicates and keeps unrelated states. With A present,
    // adding A and B gives A, B; removing both gives an empty list.
    for (Atom atom : {first, second}) {
        if (atom == None)
            continue;
        auto found = std::find(state.begin(), state.end(), atom);
        if (on && found == state.end())
            state.push_back(atom);
        else if (!on && found != state.end())
            state.erase(found);
    }
    XChangeProperty(display, window, netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(state.data()), static_cast<int>(state.size()));
    // A window whose mapping the manager has not finished may have had its
    // property read already, and the manager writes its own state when it
    // maps it: the request reaches it after the mapping and settles it.
    if (managed)
        sendMessage(display, window, netWmState, action, static_cast<long>(first), static_cast<long>(second), 1, 0);
    XFlush(display);
}

bool hasState(Display* display, Window window, Atom atom)
{
    const std::vector<Atom> state = getAtoms(display, window, XInternAtom(display, "_NET_WM_STATE", False));
    return std::find(state.begin(), state.end(), atom) != state.end();
}

} // namespace netwm
} // namespace os

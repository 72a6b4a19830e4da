#pragma once

// The conversation with the window manager (EWMH), for the window layer and
// the desktop helpers, each on its own connection. Where no window manager
// runs, or it does not offer a state, the window states itself through its
// own properties.

#include <X11/Xlib.h>

#include <vector>

namespace os {
namespace netwm {

bool windowManagerRunning(Display* display);
// Whether the running window manager announces the atom in _NET_SUPPORTED.
bool supported(Display* display, Atom atom);
// A client message about the window, to the window manager on the root.
void sendMessage(Display* display, Window window, Atom type, long a, long b, long c, long d, long e);
// Adds or removes one or two (second may be None) _NET_WM_STATE atoms: asks
// the window manager for a mapped window, else writes the property itself
// and, with a manager running, asks it as well (it may be mapping the window).
void setState(Display* display, Window window, Atom first, Atom second, bool on);
bool hasState(Display* display, Window window, Atom atom);
// The property's items when it has the type (AnyPropertyType for any);
// value is null (and the answer 0) otherwise. The caller XFrees value.
unsigned long getProperty(Display* display, Window window, Atom property, Atom type, unsigned char** value);
std::vector<Atom> getAtoms(Display* display, Window window, Atom property);

} // namespace netwm
} // namespace os

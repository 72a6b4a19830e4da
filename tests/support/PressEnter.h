#pragma once

#include <X11/Xlib.h>
#include <X11/keysym.h>

// Presses Enter in the window (a message box answers to it) and waits
// until the server has it.
inline void pressEnter(Display* display, Window window)
{
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, XK_Return);
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

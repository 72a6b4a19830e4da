/*
 * Manages windows of 32-bit depth whose pixels carry alpha, for a compositing manager to blend
 * with what lies behind. wndCreateLayeredWindow makes one unmapped and prepares the visual,
 * colormap and drawing context that all of them share in wnd; wndUpdateLayeredWindow needs these
 * to put the caller's pixels in. The other functions move, size, stack, show or hide a window.
 * Each flushes its requests, so changes go out without waiting for the event loop.
 */
#include "engine/window/layer/LayerState.h"

#include "os/WindowClasses.h"

#include <cstdio>

namespace {

// The visual, colormap and drawing context of 32-bit windows, made once.
bool prepareLayeredVisual()
{
    // The visual doubles as the mark that all three are made. It stays null when no match is
    // found, so the next call tries again.
    if (wnd.layeredVisual)
        return true;
    XVisualInfo info;
    if (!XMatchVisualInfo(wnd.display, wnd.screen, 32, TrueColor, &info))
        return false;
    wnd.layeredVisual = info.visual;
    wnd.layeredColormap = XCreateColormap(wnd.display, wnd.root, info.visual, AllocNone);
    // A drawing context is made for a depth: a 1 x 1 pixmap of 32 bits gives it.
    const Pixmap pixmap = XCreatePixmap(wnd.display, wnd.root, 1, 1, 32);
    wnd.layeredGC = XCreateGC(wnd.display, pixmap, 0, nullptr);
    XFreePixmap(wnd.display, pixmap);
    return true;
}

// The window's ancestor that is a child of the root: the window manager's
// frame around it, or the window itself.
Window topLevel(Window window)
{
    // For a client C inside a frame F, the first query gives F as the parent and the second gives
    // the root, so F is returned. A failed query ends the climb at the window reached so far.
    for (;;) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(wnd.display, window, &root, &parent, &children, &count))
            return window;
        // Xlib allocates the list even though only the parent is wanted.
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

bool hostIsLittleEndian()
{
    // The value 1 is stored as bytes 1 0 0 0 on a little-endian machine and 0 0 0 1 on a
    // big-endian one.
    const unsigned int probe = 1;
    return *reinterpret_cast<const unsigned char*>(&probe) == 1;
}

} // namespace

bool wndCompositingManagerRunning()
{
    if (!wndStarted())
        return false;
    // By convention a compositing manager owns a selection named after its screen, "_NET_WM_CM_S0"
    // for screen 0.
    char name[32];
    std::snprintf(name, sizeof name, "_NET_WM_CM_S%d", wnd.screen);
    return XGetSelectionOwner(wnd.display, XInternAtom(wnd.display, name, False)) != None;
}

os::NativeWindow wndCreateLayeredWindow(int x, int y, int width, int height, const char* title)
{
    // Without a compositing manager, a 32-bit visual or a size of at least 1 x 1, the result is 0
    // with no error reported.
    if (!wndStarted() || width < 1 || height < 1 || !wndCompositingManagerRunning() || !prepareLayeredVisual())
        return 0;
    XSetWindowAttributes wa{};
    // A window of another depth than its parent's needs its own colormap and border pixel;
    // inheriting them would fail with BadMatch.
    wa.colormap = wnd.layeredColormap;
    wa.border_pixel = 0;
    wa.background_pixel = 0;
    // Keeps the window manager from framing, placing or stacking the window, so the calls below
    // act on it directly.
    wa.override_redirect = True;
    wa.event_mask = ExposureMask;
    wndGrabXErrors();
    Window window = XCreateWindow(wnd.display, wnd.root, x, y, width, height, 0, 32, InputOutput, wnd.layeredVisual,
                                  CWColormap | CWBorderPixel | CWBackPixel | CWOverrideRedirect | CWEventMask, &wa);
    wndReleaseXErrors();
    // XCreateWindow returns an id before the server has answered, so a refusal shows only in
    // wnd.xerror.
    if (!window || wnd.xerror) {
        wndReportError(WND_PLATFORM_ERROR, "X11: Failed to create layered window");
        return 0;
    }
    XClassHint classHint;
    classHint.res_name = const_cast<char*>(os::SUB_WINDOW_CLASS);
    classHint.res_class = const_cast<char*>(os::SUB_WINDOW_CLASS);
    XSetClassHint(wnd.display, window, &classHint);
    XStoreName(wnd.display, window, title ? title : "");
    XFlush(wnd.display);
    return window;
}

void wndDestroyLayeredWindow(os::NativeWindow window)
{
    if (!window || !wndStarted())
        return;
    XDestroyWindow(wnd.display, window);
    XFlush(wnd.display);
}

// Expects width * height pixels with no gap between rows: a row of 100 pixels takes 400 bytes.
void wndUpdateLayeredWindow(os::NativeWindow window, int width, int height, const unsigned int* pixels)
{
    if (!window || !wndStarted() || width < 1 || height < 1 || !pixels)
        return;
    // Comes before the drawing, which would be clipped to the old size.
    XResizeWindow(wnd.display, window, width, height);
    XImage* image = XCreateImage(wnd.display, wnd.layeredVisual, 32, ZPixmap, 0,
                                 reinterpret_cast<char*>(const_cast<unsigned int*>(pixels)), width, height, 32,
                                 width * 4);
    if (!image)
        return;
    // The pixels are words of this machine.
    image->byte_order = hostIsLittleEndian() ? LSBFirst : MSBFirst;
    XPutImage(wnd.display, window, wnd.layeredGC, image, 0, 0, 0, 0, width, height);
    // XDestroyImage would otherwise free the pixels along with the image.
    image->data = nullptr; // the caller's
    XDestroyImage(image);
    XFlush(wnd.display);
}

void wndSetLayeredWindowPos(os::NativeWindow window, int x, int y)
{
    if (!window || !wndStarted())
        return;
    XMoveWindow(wnd.display, window, x, y);
    XFlush(wnd.display);
}

void wndSetLayeredWindowSize(os::NativeWindow window, int width, int height)
{
    if (!window || !wndStarted() || width < 1 || height < 1)
        return;
    // A size change discards the picture and leaves background pixel 0, so the window needs
    // wndUpdateLayeredWindow again.
    XResizeWindow(wnd.display, window, width, height);
    XFlush(wnd.display);
}

void wndShowLayeredWindowBelow(os::NativeWindow window, WndWindow* owner)
{
    if (!window || !wndStarted() || !owner)
        return;
    XWindowChanges changes{};
    // X stacks only against a sibling. The owner may sit inside a window manager's frame, so the
    // frame is what counts.
    changes.sibling = topLevel(owner->handle);
    changes.stack_mode = Below;
    // The frame may vanish or change between the query and this request. Such an error is
    // swallowed, and the window is shown at its present place in the stack.
    wndGrabXErrors();
    XConfigureWindow(wnd.display, window, CWSibling | CWStackMode, &changes);
    wndReleaseXErrors();
    // Mapped after the stacking, so that it does not flash up in front of the owner.
    XMapWindow(wnd.display, window);
    XFlush(wnd.display);
}

void wndShowLayeredWindow(os::NativeWindow window)
{
    if (!window || !wndStarted())
        return;
    // Leaves the stacking order as it is.
    XMapWindow(wnd.display, window);
    XFlush(wnd.display);
}

void wndHideLayeredWindow(os::NativeWindow window)
{
    if (!window || !wndStarted())
        return;
    // The window still exists and can be shown again.
    XUnmapWindow(wnd.display, window);
    XFlush(wnd.display);
}

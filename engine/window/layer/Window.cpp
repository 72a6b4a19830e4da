/*
 * Creates, changes and destroys the layer's windows, and tracks which of them covers which
 * monitor. wndCreateWindow links a record into wnd.windowList, makes the X window and its context,
 * then maps it; wndDestroyWindow undoes this and also cleans up after a creation that failed
 * halfway. Full-screen use is a two-way link, window->monitor and monitor->window, that
 * acquireMonitor and releaseMonitor keep in step. Where no window manager does the job, the layer
 * itself keeps WM_STATE, maximises and sets the focus. Some queries ask the server and wait for
 * it, while others return fields the layer already holds.
 */
#include "engine/window/layer/LayerState.h"

#include "os/WindowClasses.h"

#include <X11/Xatom.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long MWM_HINTS_DECORATIONS = 2;

// The first window created gets the main class and later ones the sub class, unless the hints name
// a class.
const char* className(int attempt)
{
    return attempt == 0 ? os::MAIN_WINDOW_CLASS : os::SUB_WINDOW_CLASS;
}

void setWindowProperties(WndWindow* window, const char* title, const char* name)
{
    Display* d = wnd.display;
    // With WM_DELETE_WINDOW a close request arrives as a message; without it the window manager
    // would cut the program's connection. The ping lets it check that the program still answers.
    Atom protocols[] = {wnd.atoms.WM_DELETE_WINDOW, wnd.atoms.NET_WM_PING};
    XSetWMProtocols(d, window->handle, protocols, 2);

    // Xlib takes format 32 data as an array of long, even where long has 64 bits, so the pid is
    // widened before its address is passed.
    const long pid = getpid();
    XChangeProperty(d, window->handle, wnd.atoms.NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XChangeProperty(d, window->handle, wnd.atoms.NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&wnd.atoms.NET_WM_WINDOW_TYPE_NORMAL), 1);

    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    // Tells the window manager that the window wants the keyboard focus given to it.
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(d, window->handle, &hints);

    // Other programs find the main window by this class.
    XClassHint classHint;
    classHint.res_name = const_cast<char*>(name);
    classHint.res_class = const_cast<char*>(name);
    XSetClassHint(d, window->handle, &classHint);

    if (!window->decorated) {
        // The flag says that just the decorations field counts, and its 0 asks for no frame at
        // all.
        const long motif[5] = {MWM_HINTS_DECORATIONS, 0, 0, 0, 0};
        XChangeProperty(d, window->handle, wnd.atoms.MOTIF_WM_HINTS, wnd.atoms.MOTIF_WM_HINTS, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    }
    wndSetWindowTitle(window, title);
}

// The input context is optional: without an input method, or when creation fails, window->ic stays
// null.
void createInputContext(WndWindow* window)
{
    if (!wnd.im)
        return;
    window->ic = XCreateIC(wnd.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                           window->handle, XNFocusWindow, window->handle, nullptr);
    if (!window->ic)
        return;
    unsigned long filterEvents = 0;
    // XGetICValues returns null on success. The input method needs some event types of its own;
    // they are added to the present mask because XSelectInput replaces the whole mask.
    if (XGetICValues(window->ic, XNFilterEvents, &filterEvents, nullptr) == nullptr) {
        XWindowAttributes attribs;
        XGetWindowAttributes(wnd.display, window->handle, &attribs);
        XSelectInput(wnd.display, window->handle, attribs.your_event_mask | filterEvents);
    }
}

// On failure whatever exists stays in the window record, and wndCreateWindow clears it up through
// wndDestroyWindow.
bool createNativeWindow(WndWindow* window, const WndHints& hints, const char* title, WndWindow* share)
{
    // The count rises before anything can fail, so a failed attempt uses up its number too.
    const int attempt = wnd.createdWindows++;
    Visual* visual = DefaultVisual(wnd.display, wnd.screen);
    int depth = DefaultDepth(wnd.display, wnd.screen);
    GLXFBConfig config = nullptr;
    // A window with a context must have the visual of its framebuffer configuration. One without a
    // context takes the screen's default.
    if (hints.context.client != WND_NO_API) {
        XVisualInfo info;
        if (!wndChooseVisual(hints.framebuffer, &config, &info))
            return false;
        visual = info.visual;
        depth = info.depth;
    }
    int x = 0, y = 0, width = window->videoMode.width, height = window->videoMode.height;
    // A full-screen window starts with its monitor's area, not with the size asked for.
    if (window->monitor)
        wndGetMonitorArea(window->monitor, &x, &y, &width, &height);

    // The chosen visual may differ from the root's. The window then needs a colormap of that
    // visual and an explicit border pixel, since inheriting either from the root would make the
    // server refuse it.
    window->colormap = XCreateColormap(wnd.display, wnd.root, visual, AllocNone);
    XSetWindowAttributes wa{};
    wa.colormap = window->colormap;
    wa.border_pixel = 0;
    wa.event_mask = StructureNotifyMask | KeyPressMask | KeyReleaseMask | PointerMotionMask |
                    ButtonPressMask | ButtonReleaseMask | ExposureMask | FocusChangeMask |
                    VisibilityChangeMask | EnterWindowMask | LeaveWindowMask | PropertyChangeMask;
    wndGrabXErrors();
    window->handle = XCreateWindow(wnd.display, wnd.root, x, y, width, height, 0, depth, InputOutput,
                                   visual, CWBorderPixel | CWColormap | CWEventMask, &wa);
    wndReleaseXErrors();
    // XCreateWindow returns an id even if the server then rejects the request, so the trapped
    // error is tested as well. The handle is zeroed to keep wndDestroyWindow from destroying a
    // window that does not exist.
    if (!window->handle || wnd.xerror) {
        window->handle = 0;
        wndReportError(WND_PLATFORM_ERROR, "X11: Failed to create window");
        return false;
    }
    window->x = x;
    window->y = y;
    window->width = width;
    window->height = height;
    setWindowProperties(window, title,
                        hints.className.empty() ? className(attempt) : hints.className.c_str());
    // The hints are set before the first map, when a window manager reads them to place the
    // window.
    wndUpdateNormalHints(window, width, height);
    createInputContext(window);
    if (hints.window.floating)
        wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_ABOVE, 0, true);
    if (window->monitor)
        wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_FULLSCREEN, 0, true);

    // The context comes last because it needs the finished window and the same configuration its
    // visual came from.
    if (hints.context.client != WND_NO_API)
        return wndCreateContext(window, config, hints.context, share);
    return true;
}

// The full-screen window covers its monitor, above the others.
void acquireMonitor(WndWindow* window)
{
    // window->monitor must be set. The monitor's back link is written here and tells
    // wndSetWindowSize and wndSetWindowMonitor whether this window still holds the monitor.
    int x, y, width, height;
    wndGetMonitorArea(window->monitor, &x, &y, &width, &height);
    wndMoveResize(window, x, y, width, height);
    XRaiseWindow(wnd.display, window->handle);
    window->monitor->window = window;
}

void releaseMonitor(WndWindow* window)
{
    // The link is cleared only by the window that holds it: another one may have taken the monitor
    // since.
    if (window->monitor && window->monitor->window == window)
        window->monitor->window = nullptr;
}

// Asks the server, unlike window->mapped, which is set as soon as the map request goes out.
bool viewable(WndWindow* window)
{
    XWindowAttributes attribs;
    XGetWindowAttributes(wnd.display, window->handle, &attribs);
    return attribs.map_state == IsViewable;
}

// Both directions must be set; a window stretched just vertically does not count.
bool maximized(WndWindow* window)
{
    return wndHasNetWmState(window, wnd.atoms.NET_WM_STATE_MAXIMIZED_VERT) &&
           wndHasNetWmState(window, wnd.atoms.NET_WM_STATE_MAXIMIZED_HORZ);
}

// Without a window manager that maximises, the layer covers the work area of
// the window's monitor itself and remembers where the window was.
void setMaximized(WndWindow* window, bool on)
{
    const bool managed = wndNetSupported(wnd.atoms.NET_WM_STATE_MAXIMIZED_VERT);
    // The ownMaximized test keeps a second call from overwriting the restore geometry with the
    // maximised one.
    if (!managed && on && !window->ownMaximized) {
        wndGetWindowPos(window, &window->restoreX, &window->restoreY);
        wndGetWindowSize(window, &window->restoreWidth, &window->restoreHeight);
        int x, y, width, height;
        // The window's centre picks the monitor: at x 1800 with width 400 the centre is 2000,
        // which lies on a second monitor starting at 1920.
        wndGetWorkArea(wndMonitorAt(window->restoreX + window->restoreWidth / 2,
                                    window->restoreY + window->restoreHeight / 2),
                       &x, &y, &width, &height);
        window->ownMaximized = true;
        wndMoveResize(window, x, y, width, height);
    } else if (!managed && !on && window->ownMaximized) {
        window->ownMaximized = false;
        wndMoveResize(window, window->restoreX, window->restoreY, window->restoreWidth,
                      window->restoreHeight);
    }
    // Requested in both cases, because maximized() reads these states and not ownMaximized.
    wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_MAXIMIZED_VERT,
                     wnd.atoms.NET_WM_STATE_MAXIMIZED_HORZ, on);
}

void mapWindow(WndWindow* window)
{
    // The server's word follows; until then the window counts as shown.
    window->mapped = true;
    XMapRaised(wnd.display, window->handle);
    // Without this, WM_STATE would stay iconic after a restore, and wndRestoreWindow and the
    // WND_ICONIFIED attribute would go on reading it so.
    if (!wndWindowManagerRunning())
        wndSetOwnWmState(window, NormalState);
    XFlush(wnd.display);
}

} // namespace

// Builds the size hints from nothing on each call, as setting them replaces the earlier ones; the
// limits and the placement must therefore both be added again. The width and height matter just
// for a fixed-size window.
void wndUpdateNormalHints(WndWindow* window, int width, int height)
{
    XSizeHints* hints = XAllocSizeHints();
    // A full-screen window gets no limits, which could keep it from filling its monitor.
    if (!window->monitor) {
        if (!window->resizable) {
            // Equal minimum and maximum are how a window manager is told that the size is fixed.
            hints->flags |= PMinSize | PMaxSize;
            hints->min_width = hints->max_width = width;
            hints->min_height = hints->max_height = height;
        } else {
            if (window->minwidth != -1 && window->minheight != -1) {
                hints->flags |= PMinSize;
                hints->min_width = window->minwidth;
                hints->min_height = window->minheight;
            }
            if (window->maxwidth != -1 && window->maxheight != -1) {
                hints->flags |= PMaxSize;
                hints->max_width = window->maxwidth;
                hints->max_height = window->maxheight;
            }
        }
    }
    if (window->placed) {
        // Without these a window manager places a new window by its own
        // rules and drops the position the program asked for.
        hints->flags |= PPosition | USPosition;
        hints->x = window->placedX;
        hints->y = window->placedY;
    }
    hints->flags |= PWinGravity;
    // Static gravity makes positions mean the client area and not the frame around it, which
    // matches what wndGetWindowPos reports.
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(wnd.display, window->handle, hints);
    XFree(hints);
}

void wndMoveResize(WndWindow* window, int x, int y, int width, int height)
{
    // The hints of a fixed-size window must carry the new size first, or a window manager would
    // hold it to the old one.
    if (!window->resizable)
        wndUpdateNormalHints(window, width, height);
    XMoveResizeWindow(wnd.display, window->handle, x, y, width, height);
    XFlush(wnd.display);
}

WndWindow* wndCreateWindow(int width, int height, const char* title, WndMonitor* monitor, WndWindow* share)
{
    if (!wndStarted())
        return nullptr;
    if (width < 1 || height < 1) {
        wndReportError(WND_INVALID_VALUE, "Invalid window size %ix%i", width, height);
        return nullptr;
    }
    const WndHints hints = wnd.hints;
    if (!wndCheckContextConfig(hints.context))
        return nullptr;
    // Sharing needs a window that has a context of its own.
    if (share && !share->context.handle) {
        wndReportError(WND_NO_WINDOW_CONTEXT, nullptr);
        return nullptr;
    }

    // Linked into the list before anything can fail, so that the error path can use
    // wndDestroyWindow, which unlinks and deletes it.
    WndWindow* window = new WndWindow;
    window->next = wnd.windowList;
    wnd.windowList = window;
    window->videoMode = {width, height, hints.framebuffer.redBits, hints.framebuffer.greenBits,
                         hints.framebuffer.blueBits, hints.refreshRate};
    window->monitor = monitor;
    window->resizable = hints.window.resizable;
    window->decorated = hints.window.decorated;
    window->autoIconify = hints.window.autoIconify;
    window->floating = hints.window.floating;

    // Creation changes the current context, so the caller's is remembered here and put back below,
    // on success and on failure.
    WndWindow* previous = wndCurrentContext;
    const bool withContext = hints.context.client != WND_NO_API;
    if (withContext)
        wndMakeContextCurrent(nullptr);

    bool created = createNativeWindow(window, hints, title ? title : "", share);
    // The full-screen window is mapped and focused before it takes the monitor, and the pointer is
    // then put in its middle.
    if (created && monitor) {
        mapWindow(window);
        wndFocusWindow(window);
        acquireMonitor(window);
        wndSetCursorPos(window, window->width / 2.0, window->height / 2.0);
    }
    if (created && withContext) {
        wndMakeContextCurrent(window);
        // The attributes can be read just while the new context is current. Whether that worked is
        // seen from wndCurrentContext.
        created = wndCurrentContext == window && wndRefreshContextAttribs(window, hints.context);
    }
    if (withContext)
        wndMakeContextCurrent(previous);
    if (!created) {
        wndDestroyWindow(window);
        return nullptr;
    }
    // Maximising comes before mapping so that the window does not first appear in its normal size.
    // A hidden window is neither mapped nor focused, and the focus is taken only when the hints
    // ask for it.
    if (!monitor) {
        if (hints.window.maximized)
            setMaximized(window, true);
        if (hints.window.visible) {
            mapWindow(window);
            if (hints.window.focused)
                wndFocusWindow(window);
        }
    }
    return window;
}

// Also takes a half-made window: handles that were not created are zero and are skipped. A null
// window is ignored.
void wndDestroyWindow(WndWindow* window)
{
    if (!wndStarted() || !window)
        return;
    // The callbacks go first, so that nothing in the teardown can call the program with a window
    // that is being taken apart.
    window->callbacks = WndCallbacks{};
    if (wndCurrentContext == window)
        wndMakeContextCurrent(nullptr);
    releaseMonitor(window);
    // The context goes while its X window still exists. The input context likewise refers to the
    // window and is destroyed before it, and the colormap after it.
    wndDestroyContext(window);
    if (wnd.disabledCursorWindow == window)
        wnd.disabledCursorWindow = nullptr;
    if (window->ic)
        XDestroyIC(window->ic);
    if (window->handle)
        XDestroyWindow(wnd.display, window->handle);
    if (window->colormap)
        XFreeColormap(wnd.display, window->colormap);
    XFlush(wnd.display);
    // The walk holds the address of the link and not the window, so the head of the list needs no
    // case of its own.
    for (WndWindow** link = &wnd.windowList; *link; link = &(*link)->next) {
        if (*link == window) {
            *link = window->next;
            break;
        }
    }
    delete window;
}

int wndWindowShouldClose(WndWindow* window)
{
    return wndStarted() ? window->shouldClose : 0;
}

void wndSetWindowShouldClose(WndWindow* window, int value)
{
    if (wndStarted())
        window->shouldClose = value != 0;
}

void wndSetWindowTitle(WndWindow* window, const char* title)
{
    if (!wndStarted())
        return;
    // Sets the older WM_NAME and WM_ICON_NAME for programs that do not read the _NET names written
    // below. The null arguments leave the other hints alone.
    Xutf8SetWMProperties(wnd.display, window->handle, title, title, nullptr, 0, nullptr, nullptr, nullptr);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title);
    // The title must not be null; wndCreateWindow turns a null one into an empty string. The
    // length leaves out the closing zero.
    const int length = static_cast<int>(std::strlen(title));
    XChangeProperty(wnd.display, window->handle, wnd.atoms.NET_WM_NAME, wnd.atoms.UTF8_STRING, 8,
                    PropModeReplace, bytes, length);
    XChangeProperty(wnd.display, window->handle, wnd.atoms.NET_WM_ICON_NAME, wnd.atoms.UTF8_STRING, 8,
                    PropModeReplace, bytes, length);
    XFlush(wnd.display);
}

// Publishes a list of numbers under a property of the given name. An empty list removes the
// property, so a reader can tell it from one that has values. The items are long, as Xlib expects
// for format 32.
void wndSetWindowNumbers(WndWindow* window, const char* name, const std::vector<long>& numbers)
{
    if (!wndStarted())
        return;
    const Atom property = XInternAtom(wnd.display, name, False);
    if (numbers.empty())
        XDeleteProperty(wnd.display, window->handle, property);
    else
        XChangeProperty(wnd.display, window->handle, property, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(numbers.data()), int(numbers.size()));
    XFlush(wnd.display);
}

void wndGetWindowPos(WndWindow* window, int* x, int* y)
{
    // The results are set to zero first, so they are defined even before the layer has started.
    // Either pointer may be null.
    if (x)
        *x = 0;
    if (y)
        *y = 0;
    if (!wndStarted())
        return;
    Window child;
    int rx = 0, ry = 0;
    // Translated from the window's origin to the root, because the position in the window's
    // attributes is relative to its parent, which a window manager may have made its frame.
    XTranslateCoordinates(wnd.display, window->handle, wnd.root, 0, 0, &rx, &ry, &child);
    if (x)
        *x = rx;
    if (y)
        *y = ry;
}

void wndSetWindowPos(WndWindow* window, int x, int y)
{
    if (!wndStarted() || window->monitor)
        return;
    // A window not yet shown also records the position for its hints, since the move alone does
    // not bind a window manager when it places the window. A full-screen window ignores the call.
    if (!window->mapped) {
        window->placed = true;
        window->placedX = x;
        window->placedY = y;
        int width, height;
        wndGetWindowSize(window, &width, &height);
        wndUpdateNormalHints(window, width, height);
    }
    XMoveWindow(wnd.display, window->handle, x, y);
    XFlush(wnd.display);
}

// Returns what the layer last recorded, with no round trip to the server, and so may lag behind
// wndGetWindowSize.
void wndGetKnownWindowState(WndWindow* window, int* width, int* height, bool* maximized)
{
    *width = window->width;
    *height = window->height;
    *maximized = window->knownMaximized;
}

bool wndWindowOnScreen(WndWindow* window)
{
    // A window manager may keep a minimised window mapped: its state says
    // so.
    return window->mapped && !window->iconified;
}

// Returns the recorded flag; wndGetWindowAttrib with WND_ICONIFIED reads WM_STATE from the server
// instead.
bool wndWindowIconifiedKnown(WndWindow* window)
{
    return window->iconified;
}

// Reading clears the mark, so damage is reported once: a second call returns false until new
// damage is recorded.
bool wndTakeWindowDamage(WndWindow* window)
{
    const bool damaged = window->damaged;
    window->damaged = false;
    return damaged;
}

void wndGetWindowSize(WndWindow* window, int* width, int* height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    if (!wndStarted())
        return;
    XWindowAttributes attribs;
    // A round trip to the server: it waits for the reply, which reflects the requests sent so far.
    XGetWindowAttributes(wnd.display, window->handle, &attribs);
    if (width)
        *width = attribs.width;
    if (height)
        *height = attribs.height;
}

void wndSetWindowSize(WndWindow* window, int width, int height)
{
    if (!wndStarted())
        return;
    // A full-screen window just remembers the size here; acquireMonitor still uses the monitor's
    // area.
    window->videoMode.width = width;
    window->videoMode.height = height;
    if (window->monitor) {
        if (window->monitor->window == window)
            acquireMonitor(window);
        return;
    }
    // The same order as in wndMoveResize: new hints, then the new size.
    if (!window->resizable)
        wndUpdateNormalHints(window, width, height);
    XResizeWindow(wnd.display, window->handle, width, height);
    XFlush(wnd.display);
}

void wndSetWindowSizeLimits(WndWindow* window, int minwidth, int minheight, int maxwidth, int maxheight)
{
    if (!wndStarted())
        return;
    // A -1 in either place switches the pair off, so the values are checked just when both are
    // set.
    if (minwidth != -1 && minheight != -1 && (minwidth < 0 || minheight < 0)) {
        wndReportError(WND_INVALID_VALUE, "Invalid window minimum size %ix%i", minwidth, minheight);
        return;
    }
    // With no minimum the comparison passes by itself, as a maximum of 0 or more is above -1. The
    // call is refused before anything is stored, so the old limits stay.
    if (maxwidth != -1 && maxheight != -1 &&
        (maxwidth < 0 || maxheight < 0 || maxwidth < minwidth || maxheight < minheight)) {
        wndReportError(WND_INVALID_VALUE, "Invalid window maximum size %ix%i", maxwidth, maxheight);
        return;
    }
    window->minwidth = minwidth;
    window->minheight = minheight;
    window->maxwidth = maxwidth;
    window->maxheight = maxheight;
    // The limits are kept for later: wndUpdateNormalHints uses them once the window has left its
    // monitor.
    if (window->monitor || !window->resizable)
        return;
    int width, height;
    wndGetWindowSize(window, &width, &height);
    // This changes just the hints; the window is not resized to fit them here.
    wndUpdateNormalHints(window, width, height);
    XFlush(wnd.display);
}

void wndIconifyWindow(WndWindow* window)
{
    if (!wndStarted())
        return;
    // A running window manager changes WM_STATE itself, so the layer writes it only in the other
    // branch.
    if (wndWindowManagerRunning()) {
        XIconifyWindow(wnd.display, window->handle, wnd.screen);
    } else {
        // Nobody keeps an icon: the window leaves the screen and says it is
        // iconic, as a window manager would.
        XUnmapWindow(wnd.display, window->handle);
        window->mapped = false;
        wndSetOwnWmState(window, IconicState);
    }
    XFlush(wnd.display);
}

void wndRestoreWindow(WndWindow* window)
{
    if (!wndStarted())
        return;
    // Iconic is tested first, so a minimised window that was maximised comes back maximised, and
    // it takes a second call to restore its size.
    if (wndGetWmState(window) == IconicState) {
        mapWindow(window);
        wndFocusWindow(window);
    } else if (maximized(window)) {
        setMaximized(window, false);
    }
    XFlush(wnd.display);
}

void wndMaximizeWindow(WndWindow* window)
{
    if (!wndStarted())
        return;
    setMaximized(window, true);
    // Mapping follows, so maximising also brings up a hidden or minimised window.
    mapWindow(window);
}

void wndHideWindow(WndWindow* window)
{
    if (!wndStarted() || window->monitor)
        return;
    // Withdrawing also notifies the window manager, so that it lets go of a window that is iconic
    // and already unmapped; a plain unmap would not reach it then.
    XWithdrawWindow(wnd.display, window->handle, wnd.screen);
    window->mapped = false;
    XFlush(wnd.display);
}

void wndShowWindow(WndWindow* window)
{
    if (!wndStarted() || window->monitor)
        return;
    mapWindow(window);
    wndFocusWindow(window);
}

void wndShowWindowWithoutActivation(WndWindow* window)
{
    if (!wndStarted() || window->monitor)
        return;
    // A user time of zero asks the window manager not to focus the window
    // when it maps it.
    const long never = 0;
    // Written before the map request, as the window manager looks at it on mapping. No
    // wndFocusWindow follows, unlike in wndShowWindow.
    XChangeProperty(wnd.display, window->handle, XInternAtom(wnd.display, "_NET_WM_USER_TIME", False), XA_CARDINAL,
                    32, PropModeReplace, reinterpret_cast<const unsigned char*>(&never), 1);
    mapWindow(window);
}

void wndFocusWindow(WndWindow* window)
{
    if (!wndStarted())
        return;
    XRaiseWindow(wnd.display, window->handle);
    // A window manager that supports the message decides about the focus itself, so it is asked
    // and not bypassed. The first value, 1, names a normal application as the source.
    if (wndNetSupported(wnd.atoms.NET_ACTIVE_WINDOW)) {
        wndSendNetMessage(window, wnd.atoms.NET_ACTIVE_WINDOW, 1, CurrentTime, 0, 0, 0);
    } else if (viewable(window)) {
        XSetInputFocus(wnd.display, window->handle, RevertToParent, CurrentTime);
    } else {
        // Focus can only go to a mapped window: taken up when it is mapped.
        window->focusOnMap = true;
    }
    XFlush(wnd.display);
}

void wndSetWindowFloating(WndWindow* window, bool floating)
{
    if (!wndStarted())
        return;
    // Kept because the WND_FLOATING attribute is answered from this field and not from the server.
    window->floating = floating;
    wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_ABOVE, 0, floating);
    XFlush(wnd.display);
}

void wndSetWindowOpacity(WndWindow* window, float opacity)
{
    if (!wndStarted())
        return;
    const Atom atom = XInternAtom(wnd.display, "_NET_WM_WINDOW_OPACITY", False);
    if (opacity >= 1.0f) {
        XDeleteProperty(wnd.display, window->handle, atom);
    } else {
        // Opacity is scaled to the full 32-bit range, in double because a float cannot hold
        // 0xFFFFFFFF exactly: 0.5 becomes 2147483647. Negative values count as 0, and from 1.0 up
        // the property is removed, which means opaque.
        const unsigned long value =
            static_cast<unsigned long>(static_cast<double>(opacity < 0 ? 0 : opacity) * 0xFFFFFFFFu);
        XChangeProperty(wnd.display, window->handle, atom, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
    }
    XFlush(wnd.display);
}

void wndPlaceWindowWithoutActivation(WndWindow* window, int x, int y)
{
    if (!wndStarted())
        return;
    // A full-screen window is not moved by this call but is still raised. The function neither
    // maps nor focuses.
    wndSetWindowPos(window, x, y);
    XRaiseWindow(wnd.display, window->handle);
    XFlush(wnd.display);
}

void wndGetNearestWorkArea(int pointX, int pointY, int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = 0;
    if (!wndStarted())
        return;
    // The monitor whose area is closest to the point (0 when inside it).
    WndMonitor* nearest = nullptr;
    long best = 0;
    for (WndMonitor* monitor : wnd.monitors) {
        int mx, my, mw, mh;
        wndGetMonitorArea(monitor, &mx, &my, &mw, &mh);
        // Measured to the last pixel inside: for a monitor covering 0 to 1919, x = 1920 is 1 away
        // and 1925 is 6. Squared distances are enough for comparing. On a tie the earlier monitor
        // stays, so the primary comes first.
        const long dx = pointX < mx ? mx - pointX : pointX >= mx + mw ? pointX - (mx + mw - 1) : 0;
        const long dy = pointY < my ? my - pointY : pointY >= my + mh ? pointY - (my + mh - 1) : 0;
        const long distance = dx * dx + dy * dy;
        if (!nearest || distance < best) {
            nearest = monitor;
            best = distance;
        }
    }
    // Without monitors the results stay zero.
    if (nearest)
        wndGetWorkArea(nearest, x, y, width, height);
}

void wndGetVirtualScreen(int* x, int* y, int* width, int* height)
{
    *x = *y = *width = *height = 0;
    if (!wndStarted())
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    // The first monitor sets the bounds instead of being merged with the zeros, which would pull
    // in the origin even if no monitor covers it. For 1920x1080 at 0,0 and 1280x1024 at -1280,0
    // the result is x -1280, width 3200, height 1080.
    bool first = true;
    for (WndMonitor* monitor : wnd.monitors) {
        int mx, my, mw, mh;
        wndGetMonitorArea(monitor, &mx, &my, &mw, &mh);
        // An output with no active mode has an empty area and must not stretch the box.
        if (mw <= 0 || mh <= 0)
            continue;
        left = first ? mx : std::min(left, mx);
        top = first ? my : std::min(top, my);
        right = first ? mx + mw : std::max(right, mx + mw);
        bottom = first ? my + mh : std::max(bottom, my + mh);
        first = false;
    }
    *x = left;
    *y = top;
    *width = right - left;
    *height = bottom - top;
}

// Moves a window between the desktop and a monitor, or between monitors; a null monitor means
// windowed. The position and the cut size apply to the windowed case, while a full-screen window
// takes its monitor's area.
void wndSetWindowMonitor(WndWindow* window, WndMonitor* monitor, int x, int y, int width, int height,
                         int refreshRate)
{
    if (!wndStarted())
        return;
    if (width <= 0 || height <= 0) {
        wndReportError(WND_INVALID_VALUE, "Invalid window size %ix%i", width, height);
        return;
    }
    // A rate of -1 leaves the choice open; other negative values are refused before anything
    // changes.
    if (refreshRate < 0 && refreshRate != -1) {
        wndReportError(WND_INVALID_VALUE, "Invalid refresh rate %i", refreshRate);
        return;
    }
    // The size is stored as asked, before the cut below.
    window->videoMode.width = width;
    window->videoMode.height = height;
    window->videoMode.refreshRate = refreshRate;

    // A windowed window stays on the desktop and within its work area.
    int areaX, areaY, areaWidth, areaHeight;
    wndGetWorkArea(wndGetPrimaryMonitor(), &areaX, &areaY, &areaWidth, &areaHeight);
    // Negative positions become 0, and the size is cut to the primary monitor's work area: x -50
    // becomes 0, and width 2500 becomes 1920 where the area is 1920 wide.
    x = x < 0 ? 0 : x;
    y = y < 0 ? 0 : y;
    width = width > areaWidth ? areaWidth : width;
    height = height > areaHeight ? areaHeight : height;

    // With no change of monitor, a windowed window just moves. A full-screen one covers its
    // monitor again, provided it still holds it.
    if (window->monitor == monitor) {
        if (!monitor)
            wndMoveResize(window, x, y, width, height);
        else if (monitor->window == window)
            acquireMonitor(window);
        return;
    }
    // Must run before window->monitor is overwritten, since it finds the old monitor through that
    // field.
    releaseMonitor(window);
    window->monitor = monitor;
    if (monitor) {
        wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_FULLSCREEN, 0, true);
        mapWindow(window);
        acquireMonitor(window);
    } else {
        wndSetNetWmState(window, wnd.atoms.NET_WM_STATE_FULLSCREEN, 0, false);
        // window->monitor is null by now, so this brings the size limits back. The call is needed
        // here because wndMoveResize renews the hints just for fixed-size windows.
        wndUpdateNormalHints(window, width, height);
        wndMoveResize(window, x, y, width, height);
    }
}

// Focus, iconic, visible and maximised state come from the server at each call; the rest come from
// fields. An unknown attribute reports an error and returns 0, which a caller cannot tell from a
// real 0.
int wndGetWindowAttrib(WndWindow* window, int attribute)
{
    if (!wndStarted())
        return 0;
    switch (attribute) {
    case WND_FOCUSED: {
        Window focus;
        int revert;
        XGetInputFocus(wnd.display, &focus, &revert);
        return focus == window->handle;
    }
    case WND_ICONIFIED: return wndGetWmState(window) == IconicState;
    case WND_RESIZABLE: return window->resizable;
    // A minimised window counts as visible, though it is not viewable; a hidden one is neither.
    case WND_VISIBLE: return viewable(window) || wndGetWmState(window) == IconicState;
    case WND_DECORATED: return window->decorated;
    case WND_FLOATING: return window->floating;
    case WND_MAXIMIZED: return maximized(window);
    case WND_CLIENT_API: return window->context.client;
    case WND_CONTEXT_VERSION_MAJOR: return window->context.major;
    case WND_CONTEXT_VERSION_MINOR: return window->context.minor;
    case WND_CONTEXT_REVISION: return window->context.revision;
    case WND_CONTEXT_ROBUSTNESS: return window->context.robustness;
    case WND_OPENGL_FORWARD_COMPAT: return window->context.forward;
    case WND_OPENGL_DEBUG_CONTEXT: return window->context.debug;
    case WND_OPENGL_PROFILE: return window->context.profile;
    case WND_CONTEXT_RELEASE_BEHAVIOR: return window->context.release;
    case WND_CONTEXT_NO_ERROR: return window->context.noerror;
    case WND_CONTEXT_CREATION_API: return window->context.source;
    default: wndReportError(WND_INVALID_ENUM, "Invalid window attribute %i", attribute); return 0;
    }
}

os::NativeWindow wndGetNativeWindow(WndWindow* window)
{
    return wndStarted() ? window->handle : 0;
}

void wndDeliverCopyData(WndWindow* window, unsigned long dataWord, unsigned int size, const void* data)
{
    if (wndStarted() && window->callbacks.copyData)
        window->callbacks.copyData(window, dataWord, size, data);
}

// One callback serves the whole layer, not one per window. The previous one is returned, so a
// caller can put it back later.
WndPaintFun wndSetPaintCallback(WndPaintFun callback)
{
    if (!wndStarted())
        return nullptr;
    WndPaintFun previous = wnd.paint;
    wnd.paint = callback;
    return previous;
}

// Each setter returns the callback it replaces, and null if there was none. Before the layer has
// started nothing is stored and null is returned.
#define WND_CALLBACK_SETTER(Name, Type, slot)                        \
    Type Name(WndWindow* window, Type callback)                      \
    {                                                                \
        if (!wndStarted())                                           \
            return nullptr;                                          \
        Type previous = window->callbacks.slot;                      \
        window->callbacks.slot = callback;                           \
        return previous;                                             \
    }

// The third argument is the field of the window's callbacks, and its type must match the second.
// Passing null switches a callback off: without hitTest, for example, the frame handling leaves
// new presses to the client. wndDestroyWindow clears all slots at once.
WND_CALLBACK_SETTER(wndSetWindowPosCallback, WndWindowPosFun, pos)
WND_CALLBACK_SETTER(wndSetWindowSizeCallback, WndWindowSizeFun, size)
WND_CALLBACK_SETTER(wndSetWindowCloseCallback, WndWindowCloseFun, close)
WND_CALLBACK_SETTER(wndSetWindowFocusCallback, WndWindowFocusFun, focus)
WND_CALLBACK_SETTER(wndSetWindowIconifyCallback, WndWindowIconifyFun, iconify)
WND_CALLBACK_SETTER(wndSetFramebufferSizeCallback, WndFramebufferSizeFun, fbsize)
WND_CALLBACK_SETTER(wndSetMouseButtonCallback, WndMouseButtonFun, mouseButton)
WND_CALLBACK_SETTER(wndSetCursorPosCallback, WndCursorPosFun, cursorPos)
WND_CALLBACK_SETTER(wndSetCursorEnterCallback, WndCursorEnterFun, cursorEnter)
WND_CALLBACK_SETTER(wndSetScrollCallback, WndScrollFun, scroll)
WND_CALLBACK_SETTER(wndSetKeyCallback, WndKeyFun, key)
WND_CALLBACK_SETTER(wndSetCharCallback, WndCharFun, character)
WND_CALLBACK_SETTER(wndSetHitTestCallback, WndHitTestFun, hitTest)
WND_CALLBACK_SETTER(wndSetCaptionDoubleClickCallback, WndCaptionDoubleClickFun, captionDoubleClick)
WND_CALLBACK_SETTER(wndSetCopyDataCallback, WndCopyDataFun, copyData)
WND_CALLBACK_SETTER(wndSetMoveEndCallback, WndMoveEndFun, moveEnd)

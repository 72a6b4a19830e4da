/*
 * Owns the layer's process-wide state, starts and stops the layer, and collects the hints for
 * windows to come. wndInit resets wnd, lets platformInit open the display and what depends on it,
 * and marks the layer started only when that has worked. wndTerminate takes things down in the
 * opposite direction: windows, cursors and monitors first, the connection last. Failures,
 * including unexpected X errors, pass through wndReportError to the program's callback.
 */
#include "engine/window/layer/LayerState.h"

#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

WndLibrary wnd;
// Kept outside wnd, which wndInit and wndTerminate overwrite: a callback set before the start
// hears of a failing start and outlives a stop.
WndErrorFun wndErrorCallback = nullptr;
// A GLX context is current for one thread, so each thread has its own record.
thread_local WndWindow* wndCurrentContext = nullptr;

namespace {

const char* fixedErrorText(int code)
{
    switch (code) {
    case WND_NOT_INITIALIZED: return "The MORVIK library is not initialized";
    case WND_NO_CURRENT_CONTEXT: return "There is no current context";
    case WND_INVALID_ENUM: return "Invalid argument for enum parameter";
    case WND_INVALID_VALUE: return "Invalid value for parameter";
    case WND_OUT_OF_MEMORY: return "Out of memory";
    case WND_API_UNAVAILABLE: return "The requested API is unavailable";
    case WND_VERSION_UNAVAILABLE: return "The requested API version is unavailable";
    case WND_PLATFORM_ERROR: return "A platform-specific error occurred";
    case WND_FORMAT_UNAVAILABLE: return "The requested format is unavailable";
    case WND_NO_WINDOW_CONTEXT: return "The specified window has no context";
    default: return "ERROR: UNKNOWN MORVIK ERROR";
    }
}

// A count rather than a flag, so that grabs can nest: errors are recorded until the outermost
// release.
int grabbedErrors = 0;

// Xlib's default handler ends the process on any error. The layer records the
// errors it expects (while grabbing) and reports the others.
int handleXError(Display* display, XErrorEvent* event)
{
    if (grabbedErrors > 0) {
        // A later error overwrites an earlier one. Error codes are non-zero, so 0 means that none
        // came.
        wnd.xerror = event->error_code;
        return 0;
    }
    char text[256];
    XGetErrorText(display, event->error_code, text, sizeof text);
    wndReportError(WND_PLATFORM_ERROR, "X11: %s (request %d)", text, event->request_code);
    return 0;
}

Atom intern(const char* name)
{
    // False has the server create a missing atom, so a valid atom says nothing about whether a
    // window manager supports it.
    return XInternAtom(wnd.display, name, False);
}

void internAtoms()
{
    WndAtoms& a = wnd.atoms;
    a.WM_PROTOCOLS = intern("WM_PROTOCOLS");
    a.WM_DELETE_WINDOW = intern("WM_DELETE_WINDOW");
    a.WM_STATE = intern("WM_STATE");
    a.NET_WM_PING = intern("_NET_WM_PING");
    a.NET_WM_PID = intern("_NET_WM_PID");
    a.NET_WM_NAME = intern("_NET_WM_NAME");
    a.NET_WM_ICON_NAME = intern("_NET_WM_ICON_NAME");
    a.NET_WM_STATE = intern("_NET_WM_STATE");
    a.NET_WM_STATE_MAXIMIZED_VERT = intern("_NET_WM_STATE_MAXIMIZED_VERT");
    a.NET_WM_STATE_MAXIMIZED_HORZ = intern("_NET_WM_STATE_MAXIMIZED_HORZ");
    a.NET_WM_STATE_FULLSCREEN = intern("_NET_WM_STATE_FULLSCREEN");
    a.NET_WM_STATE_ABOVE = intern("_NET_WM_STATE_ABOVE");
    a.NET_WM_MOVERESIZE = intern("_NET_WM_MOVERESIZE");
    a.NET_ACTIVE_WINDOW = intern("_NET_ACTIVE_WINDOW");
    a.NET_WORKAREA = intern("_NET_WORKAREA");
    a.NET_CURRENT_DESKTOP = intern("_NET_CURRENT_DESKTOP");
    a.NET_WM_WINDOW_TYPE = intern("_NET_WM_WINDOW_TYPE");
    a.NET_WM_WINDOW_TYPE_NORMAL = intern("_NET_WM_WINDOW_TYPE_NORMAL");
    a.MOTIF_WM_HINTS = intern("_MOTIF_WM_HINTS");
    a.UTF8_STRING = intern("UTF8_STRING");
}

// The input method is opened in the user's own locale, so that an input
// method server registered for it (Chinese input included) can be reached,
// whatever locale the program itself runs in.
void openInputMethod()
{
    // Copied, because the next setlocale call may overwrite the string this one returns.
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "");
    // Looks at the current locale, so it has to come after the switch above.
    if (XSupportsLocale()) {
        XSetLocaleModifiers("");
        wnd.im = XOpenIM(wnd.display, nullptr, nullptr, nullptr);
        // With "@im=none" Xlib falls back on its built-in input method instead of a server. If
        // that fails too, wnd.im stays null.
        if (!wnd.im) {
            XSetLocaleModifiers("@im=none");
            wnd.im = XOpenIM(wnd.display, nullptr, nullptr, nullptr);
        }
    }
    // The input method stays bound to the locale it was opened in, so the program's own can
    // return. The locale belongs to the whole process: other threads see the change in between.
    std::setlocale(LC_CTYPE, saved.c_str());
}

Cursor createHiddenCursor()
{
    // The single zero bit serves as both shape and mask. A zero mask bit leaves the pixel undrawn,
    // so the colour does not matter.
    char bits = 0;
    Pixmap pixmap = XCreateBitmapFromData(wnd.display, wnd.root, &bits, 1, 1);
    XColor black{};
    Cursor cursor = XCreatePixmapCursor(wnd.display, pixmap, pixmap, &black, &black, 0, 0);
    // The server keeps what the cursor needs, so the pixmap can go at once.
    XFreePixmap(wnd.display, pixmap);
    return cursor;
}

// Also cleans up after a start that failed halfway, which is why each handle is tested. The fields
// keep their old values; both callers reset wnd afterwards.
void platformTerminate()
{
    if (wnd.display) {
        if (wnd.hiddenCursor)
            XFreeCursor(wnd.display, wnd.hiddenCursor);
        for (Cursor cursor : wnd.hitCursors) {
            if (cursor)
                XFreeCursor(wnd.display, cursor);
        }
        if (wnd.layeredGC)
            XFreeGC(wnd.display, wnd.layeredGC);
        if (wnd.layeredColormap)
            XFreeColormap(wnd.display, wnd.layeredColormap);
        if (wnd.im)
            XCloseIM(wnd.im);
        XCloseDisplay(wnd.display);
    }
    // Restores Xlib's default handler, only after the close, so that errors from the calls above
    // still reach handleXError.
    XSetErrorHandler(nullptr);
}

bool platformInit()
{
    wnd.display = XOpenDisplay(nullptr);
    if (!wnd.display) {
        const char* name = std::getenv("DISPLAY");
        if (name && *name)
            wndReportError(WND_PLATFORM_ERROR, "X11: no X display could be opened (DISPLAY=%s)", name);
        else
            wndReportError(WND_PLATFORM_ERROR, "X11: no X display could be opened (DISPLAY is not set)");
        return false;
    }
    XSetErrorHandler(handleXError);
    wnd.screen = DefaultScreen(wnd.display);
    wnd.root = RootWindow(wnd.display, wnd.screen);
    internAtoms();

    // Passed in as the version the program was built with and overwritten with the server's. This
    // query has to come before the other Xkb calls, those of wndBuildKeyTable included.
    int major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(wnd.display, nullptr, nullptr, nullptr, &major, &minor)) {
        wndReportError(WND_PLATFORM_ERROR, "X11: The keyboard extension is unavailable");
        return false;
    }
    // Held keys repeat as presses only, as the key state expects.
    Bool supported = False;
    XkbSetDetectableAutoRepeat(wnd.display, True, &supported);
    wndBuildKeyTable();

    int errorBase = 0;
    // RandR numbers its events from a base the server assigns, kept here so that they can be
    // recognised.
    wnd.randr = XRRQueryExtension(wnd.display, &wnd.randrEventBase, &errorBase);
    if (wnd.randr)
        XRRSelectInput(wnd.display, wnd.root, RRScreenChangeNotifyMask);

    openInputMethod();
    wnd.hiddenCursor = createHiddenCursor();
    return wndInitGLX();
}

} // namespace

void wndReportError(int code, const char* format, ...)
{
    // Longer messages are cut to 1023 characters. The buffer lives only for the duration of the
    // callback, which must copy any text it wants to keep.
    char description[1024];
    if (format) {
        va_list args;
        va_start(args, format);
        std::vsnprintf(description, sizeof description, format, args);
        va_end(args);
    } else {
        std::snprintf(description, sizeof description, "%s", fixedErrorText(code));
    }
    if (wndErrorCallback)
        wndErrorCallback(code, description);
}

// The guard at the head of public calls: it reports the error itself, so callers just return.
bool wndStarted()
{
    if (!wnd.initialized) {
        wndReportError(WND_NOT_INITIALIZED, nullptr);
        return false;
    }
    return true;
}

void wndGrabXErrors()
{
    // Waits until the server has handled all earlier requests, so that their errors are still
    // reported and not mistaken for those of the grabbed ones.
    XSync(wnd.display, False);
    ++grabbedErrors;
    wnd.xerror = 0;
}

void wndReleaseXErrors()
{
    // X errors arrive late. Without this wait, an error from a request made during the grab could
    // come after the count has dropped. wnd.xerror stays readable until the next grab clears it.
    XSync(wnd.display, False);
    --grabbedErrors;
}

bool wndInit()
{
    // Starts are not counted: after two calls, one wndTerminate still ends the layer.
    if (wnd.initialized)
        return true;
    wnd = WndLibrary{};
    if (!platformInit()) {
        platformTerminate();
        wnd = WndLibrary{};
        return false;
    }
    wndPollMonitors();
    // Must precede wndDefaultWindowHints, which would otherwise find the layer not started, report
    // an error and do nothing.
    wnd.initialized = true;
    wndDefaultWindowHints();
    return true;
}

void wndTerminate()
{
    if (!wnd.initialized)
        return;
    // The loop relies on wndDestroyWindow taking the window off the list. This runs while the
    // display is still open.
    while (wnd.windowList)
        wndDestroyWindow(wnd.windowList);
    while (wnd.cursorList)
        wndDestroyCursor(wnd.cursorList);
    wndFreeMonitors();
    platformTerminate();
    wnd = WndLibrary{};
}

WndErrorFun wndSetErrorCallback(WndErrorFun callback)
{
    WndErrorFun previous = wndErrorCallback;
    wndErrorCallback = callback;
    return previous;
}

// The connection stays the layer's: wndTerminate closes it, and the pointer is invalid from then
// on.
_XDisplay* wndGetNativeDisplay()
{
    return wndStarted() ? wnd.display : nullptr;
}

void wndDefaultWindowHints()
{
    if (!wndStarted())
        return;
    // Clears the class name as well.
    wnd.hints = WndHints{};
}

void wndWindowClassHint(const char* name)
{
    if (!wndStarted())
        return;
    // Copied into a string, so the caller's buffer need not last.
    wnd.hints.className = name ? name : "";
}

// A hint stays in force until it is set again or the defaults are restored. Switches take any
// non-zero value as true, while numbers are stored unchecked: 2 for WND_RESIZABLE becomes true, 4
// for WND_SAMPLES stays 4.
void wndWindowHint(int hint, int value)
{
    if (!wndStarted())
        return;
    WndHints& h = wnd.hints;
    const bool flag = value != 0;
    switch (hint) {
    case WND_FOCUSED: h.window.focused = flag; return;
    case WND_RESIZABLE: h.window.resizable = flag; return;
    case WND_VISIBLE: h.window.visible = flag; return;
    case WND_DECORATED: h.window.decorated = flag; return;
    case WND_AUTO_ICONIFY: h.window.autoIconify = flag; return;
    case WND_FLOATING: h.window.floating = flag; return;
    case WND_MAXIMIZED: h.window.maximized = flag; return;
    case WND_RED_BITS: h.framebuffer.redBits = value; return;
    case WND_GREEN_BITS: h.framebuffer.greenBits = value; return;
    case WND_BLUE_BITS: h.framebuffer.blueBits = value; return;
    case WND_ALPHA_BITS: h.framebuffer.alphaBits = value; return;
    case WND_DEPTH_BITS: h.framebuffer.depthBits = value; return;
    case WND_STENCIL_BITS: h.framebuffer.stencilBits = value; return;
    case WND_ACCUM_RED_BITS: h.framebuffer.accumRedBits = value; return;
    case WND_ACCUM_GREEN_BITS: h.framebuffer.accumGreenBits = value; return;
    case WND_ACCUM_BLUE_BITS: h.framebuffer.accumBlueBits = value; return;
    case WND_ACCUM_ALPHA_BITS: h.framebuffer.accumAlphaBits = value; return;
    case WND_AUX_BUFFERS: h.framebuffer.auxBuffers = value; return;
    case WND_STEREO: h.framebuffer.stereo = flag; return;
    case WND_SAMPLES: h.framebuffer.samples = value; return;
    case WND_SRGB_CAPABLE: h.framebuffer.sRGB = flag; return;
    case WND_REFRESH_RATE: h.refreshRate = value; return;
    case WND_DOUBLEBUFFER: h.framebuffer.doublebuffer = flag; return;
    case WND_CLIENT_API: h.context.client = value; return;
    case WND_CONTEXT_VERSION_MAJOR: h.context.major = value; return;
    case WND_CONTEXT_VERSION_MINOR: h.context.minor = value; return;
    case WND_CONTEXT_ROBUSTNESS: h.context.robustness = value; return;
    case WND_OPENGL_FORWARD_COMPAT: h.context.forward = flag; return;
    case WND_OPENGL_DEBUG_CONTEXT: h.context.debug = flag; return;
    case WND_OPENGL_PROFILE: h.context.profile = value; return;
    case WND_CONTEXT_RELEASE_BEHAVIOR: h.context.release = value; return;
    case WND_CONTEXT_NO_ERROR: h.context.noerror = flag; return;
    case WND_CONTEXT_CREATION_API: h.context.source = value; return;
    default: wndReportError(WND_INVALID_ENUM, "Invalid window hint %i", hint);
    }
}

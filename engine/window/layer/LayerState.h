#pragma once

// Inside the window layer only: the records behind the opaque types, the
// process-wide state and the functions the layer's files share.

#include "engine/window/layer/WindowLayer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <GL/glx.h>

#include <string>
#include <vector>

struct WndFramebufferConfig {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
    int accumRedBits = 0;
    int accumGreenBits = 0;
    int accumBlueBits = 0;
    int accumAlphaBits = 0;
    int auxBuffers = 0;
    int samples = 0;
    bool stereo = false;
    bool sRGB = false;
    bool doublebuffer = true;
    unsigned long handle = 0; // the candidate's own index, for the caller
};

struct WndContextConfig {
    int client = WND_OPENGL_API;
    int source = WND_NATIVE_CONTEXT_API;
    int major = 1;
    int minor = 0;
    bool forward = false;
    bool debug = false;
    bool noerror = false;
    int profile = WND_OPENGL_ANY_PROFILE;
    int robustness = WND_NO_ROBUSTNESS;
    int release = WND_ANY_RELEASE_BEHAVIOR;
};

struct WndWindowConfig {
    bool focused = true;
    bool resizable = true;
    bool visible = true;
    bool decorated = true;
    bool autoIconify = true;
    bool floating = false;
    bool maximized = false;
};

struct WndHints {
    WndWindowConfig window;
    WndFramebufferConfig framebuffer;
    WndContextConfig context;
    int refreshRate = -1;
    std::string className;
};

// What a window's context turned out to be (its version read back from it),
// and its handles.
struct WndContext : WndContextConfig {
    WndContext()
    {
        client = WND_NO_API;
        major = 0;
    }
    int revision = 0;
    GLXContext handle = nullptr;
    GLXWindow drawable = 0;
};

struct WndCallbacks {
    WndWindowPosFun pos = nullptr;
    WndWindowSizeFun size = nullptr;
    WndWindowCloseFun close = nullptr;
    WndWindowFocusFun focus = nullptr;
    WndWindowIconifyFun iconify = nullptr;
    WndFramebufferSizeFun fbsize = nullptr;
    WndMouseButtonFun mouseButton = nullptr;
    WndCursorPosFun cursorPos = nullptr;
    WndCursorEnterFun cursorEnter = nullptr;
    WndScrollFun scroll = nullptr;
    WndKeyFun key = nullptr;
    WndCharFun character = nullptr;
    WndHitTestFun hitTest = nullptr;
    WndCaptionDoubleClickFun captionDoubleClick = nullptr;
    WndCopyDataFun copyData = nullptr;
    WndMoveEndFun moveEnd = nullptr;
};

// The last press, for telling double clicks (client) and caption double
// clicks apart from single ones.
struct WndClick {
    int button = -1;
    bool nonClient = false;
    Time time = 0;
    int x = 0;
    int y = 0;
};

// A move or resize of a window that the layer carries out itself because no
// window manager does it.
struct WndDrag {
    int hit = 0; // 0: none
    int rootX = 0;
    int rootY = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct WndWindow {
    WndWindow* next = nullptr;

    bool resizable = true;
    bool decorated = true;
    bool autoIconify = true;
    bool floating = false;
    bool shouldClose = false;

    WndVideoMode videoMode{};
    WndMonitor* monitor = nullptr;
    WndCursor* cursor = nullptr;

    int minwidth = -1;
    int minheight = -1;
    int maxwidth = -1;
    int maxheight = -1;

    bool stickyKeys = false;
    bool stickyMouseButtons = false;
    int cursorMode = WND_CURSOR_NORMAL;
    char mouseButtons[WND_MOUSE_BUTTON_LAST + 1] = {};
    char keys[WND_KEY_LAST + 1] = {};
    double virtualCursorX = 0;
    double virtualCursorY = 0;

    WndContext context;
    WndCallbacks callbacks;

    Window handle = 0;
    Colormap colormap = 0;
    XIC ic = nullptr;

    bool iconified = false;
    bool mapped = false;   // as the last MapNotify or UnmapNotify said
    bool damaged = true;   // lost what it showed since the program last asked
    bool focused = false;
    bool focusOnMap = false;
    bool ownMaximized = false;  // maximised by the layer itself (no window manager)
    int restoreX = 0, restoreY = 0, restoreWidth = 0, restoreHeight = 0;
    int x = 0, y = 0, width = 0, height = 0; // last known client geometry
    // The size at the last buffer swap. The driver may size the back buffer
    // only at a swap: the frame of a swap after a resize can have been drawn
    // at the old size.
    int swappedWidth = 0, swappedHeight = 0;
    bool placed = false;                     // the program chose where it first shows
    int placedX = 0, placedY = 0;
    bool knownMaximized = false;             // as the last _NET_WM_STATE change said
    int lastCursorX = 0, lastCursorY = 0;
    int shownHit = 0;                      // hit code whose cursor is shown
    unsigned nonClientButtons = 0;         // bits of buttons pressed outside the client area
    WndClick lastClick;
    WndDrag drag;
};

struct WndCursor {
    WndCursor* next = nullptr;
    Cursor handle = 0;
};

struct WndMonitor {
    std::string name;
    int widthMM = 0;
    int heightMM = 0;
    unsigned long output = 0; // RandR output, 0 for the whole screen
    WndWindow* window = nullptr; // the full-screen window on it
};

struct WndAtoms {
    Atom WM_PROTOCOLS, WM_DELETE_WINDOW, WM_STATE, NET_WM_PING, NET_WM_PID,
        NET_WM_NAME, NET_WM_ICON_NAME, NET_WM_STATE, NET_WM_STATE_MAXIMIZED_VERT,
        NET_WM_STATE_MAXIMIZED_HORZ, NET_WM_STATE_FULLSCREEN, NET_WM_STATE_ABOVE,
        NET_WM_MOVERESIZE, NET_ACTIVE_WINDOW, NET_WORKAREA, NET_CURRENT_DESKTOP,
        NET_WM_WINDOW_TYPE, NET_WM_WINDOW_TYPE_NORMAL, MOTIF_WM_HINTS, UTF8_STRING;
};

struct WndLibrary {
    bool initialized = false;
    WndHints hints;
    WndWindow* windowList = nullptr;
    WndCursor* cursorList = nullptr;
    std::vector<WndMonitor*> monitors;
    int createdWindows = 0;
    WndPaintFun paint = nullptr;
    WndWindow* disabledCursorWindow = nullptr;
    double restoreCursorX = 0, restoreCursorY = 0;

    Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    WndAtoms atoms{};
    XIM im = nullptr;
    Cursor hiddenCursor = 0;
    Cursor hitCursors[18] = {}; // by hit-test code, made on first use
    // Shared by the layered windows, made with the first of them.
    Visual* layeredVisual = nullptr;
    Colormap layeredColormap = 0;
    GC layeredGC = nullptr;
    bool randr = false;
    int randrEventBase = 0;
    short keycodes[256] = {};
    int xerror = 0; // last X error while errors are being caught

    // GLX
    bool ARB_create_context = false;
    bool ARB_create_context_profile = false;
    bool ARB_create_context_robustness = false;
    bool ARB_create_context_no_error = false;
    bool ARB_context_flush_control = false;
    bool EXT_create_context_es2_profile = false;
    bool ARB_multisample = false;
    bool ARB_framebuffer_sRGB = false;
    PFNGLXCREATECONTEXTATTRIBSARBPROC CreateContextAttribsARB = nullptr;
    // Null where the server or the driver cannot copy a part of a window's
    // back buffer to the screen.
    PFNGLXCOPYSUBBUFFERMESAPROC CopySubBufferMESA = nullptr;
};

extern WndLibrary wnd;
extern WndErrorFun wndErrorCallback;
extern thread_local WndWindow* wndCurrentContext;

// Errors: reported to the error callback with the code's fixed text when
// format is null.
void wndReportError(int code, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Checks that the layer is started, reporting WND_NOT_INITIALIZED if not.
bool wndStarted();
// X errors between these two are recorded in wnd.xerror instead of reported.
void wndGrabXErrors();
void wndReleaseXErrors();

// Contexts (Context.cpp, ConfigChoice.cpp).
bool wndCheckContextConfig(const WndContextConfig& config);
const WndFramebufferConfig* wndChooseFramebufferConfig(const WndFramebufferConfig& desired,
                                                       const std::vector<WndFramebufferConfig>& candidates);
bool wndInitGLX();
bool wndChooseVisual(const WndFramebufferConfig& desired, GLXFBConfig* config, XVisualInfo* visual);
bool wndCreateContext(WndWindow* window, GLXFBConfig config, const WndContextConfig& ctxconfig,
                      WndWindow* share);
bool wndRefreshContextAttribs(WndWindow* window, const WndContextConfig& ctxconfig);
void wndDestroyContext(WndWindow* window);

// Input (Input.cpp).
void wndInputKey(WndWindow* window, int key, int scancode, int action, int mods);
void wndInputChar(WndWindow* window, unsigned int codepoint, bool plain);
void wndInputMouseClick(WndWindow* window, int button, int action, int mods);
void wndInputCursorPos(WndWindow* window, double x, double y);
void wndInputCursorEnter(WndWindow* window, bool entered);
void wndInputScroll(WndWindow* window, double x, double y);
void wndInputWindowFocus(WndWindow* window, bool focused);
void wndInputWindowCloseRequest(WndWindow* window);
void wndApplyCursorMode(WndWindow* window);
// Shows the window's own cursor (or none, by its cursor mode).
void wndUpdateCursorImage(WndWindow* window);
void wndGetCursorPos(WndWindow* window, double* x, double* y);
void wndSetCursorPos(WndWindow* window, double x, double y);

// Keys (KeyTable.cpp).
void wndBuildKeyTable();
int wndTranslateKey(unsigned int keycode);

// Monitors and the desktop (Monitor.cpp).
void wndPollMonitors();
void wndFreeMonitors();
// The monitor whose area holds the point, else the primary one (or null).
WndMonitor* wndMonitorAt(int x, int y);
void wndGetMonitorArea(WndMonitor* monitor, int* x, int* y, int* width, int* height);
// The desktop's work area on the monitor (the whole monitor when the
// desktop announces none).
void wndGetWorkArea(WndMonitor* monitor, int* x, int* y, int* width, int* height);

// Window manager conversation (NetWm.cpp).
bool wndWindowManagerRunning();
bool wndNetSupported(Atom atom);
void wndSendNetMessage(WndWindow* window, Atom type, long a, long b, long c, long d, long e);
void wndSetNetWmState(WndWindow* window, Atom first, Atom second, bool on);
bool wndHasNetWmState(WndWindow* window, Atom atom);
long wndGetWmState(WndWindow* window);
void wndSetOwnWmState(WndWindow* window, long state);
unsigned long wndGetWindowProperty(Window window, Atom property, Atom type, unsigned char** value);

// Window placement shared by the operations and the event handling
// (Window.cpp, NonClient.cpp).
void wndMoveResize(WndWindow* window, int x, int y, int width, int height);
void wndUpdateNormalHints(WndWindow* window, int width, int height);
bool wndHandleNonClientPress(WndWindow* window, const XButtonEvent& event, int button);
bool wndHandleNonClientMotion(WndWindow* window, const XMotionEvent& event);
bool wndHandleNonClientRelease(WndWindow* window, const XButtonEvent& event, int button);
bool wndIsDoubleClick(const WndClick& last, int button, bool nonClient, Time time, int x, int y);

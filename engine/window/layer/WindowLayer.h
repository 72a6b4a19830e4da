#pragma once

// The engine's window layer: native top-level windows with one OpenGL context
// each (all sharing objects with the first), their raw input and the
// monitors. C-style: opaque records and free functions, main thread only.
// Failures go to the error callback and are answered with null, 0 or nothing.

#include "os/NativeWindow.h"

#include <vector>

struct _XDisplay;

struct WndWindow;
struct WndMonitor;
struct WndCursor;

struct WndVideoMode {
    int width;
    int height;
    int redBits;
    int greenBits;
    int blueBits;
    int refreshRate;
};

// Window hints and attributes.
constexpr int WND_FOCUSED = 0x20001;
constexpr int WND_ICONIFIED = 0x20002;
constexpr int WND_RESIZABLE = 0x20003;
constexpr int WND_VISIBLE = 0x20004;
constexpr int WND_DECORATED = 0x20005;
constexpr int WND_AUTO_ICONIFY = 0x20006;
constexpr int WND_FLOATING = 0x20007;
constexpr int WND_MAXIMIZED = 0x20008;
constexpr int WND_RED_BITS = 0x21001;
constexpr int WND_GREEN_BITS = 0x21002;
constexpr int WND_BLUE_BITS = 0x21003;
constexpr int WND_ALPHA_BITS = 0x21004;
constexpr int WND_DEPTH_BITS = 0x21005;
constexpr int WND_STENCIL_BITS = 0x21006;
constexpr int WND_ACCUM_RED_BITS = 0x21007;
constexpr int WND_ACCUM_GREEN_BITS = 0x21008;
constexpr int WND_ACCUM_BLUE_BITS = 0x21009;
constexpr int WND_ACCUM_ALPHA_BITS = 0x2100A;
constexpr int WND_AUX_BUFFERS = 0x2100B;
constexpr int WND_STEREO = 0x2100C;
constexpr int WND_SAMPLES = 0x2100D;
constexpr int WND_SRGB_CAPABLE = 0x2100E;
constexpr int WND_REFRESH_RATE = 0x2100F;
constexpr int WND_DOUBLEBUFFER = 0x21010;
constexpr int WND_CLIENT_API = 0x22001;
constexpr int WND_CONTEXT_VERSION_MAJOR = 0x22002;
constexpr int WND_CONTEXT_VERSION_MINOR = 0x22003;
constexpr int WND_CONTEXT_REVISION = 0x22004;
constexpr int WND_CONTEXT_ROBUSTNESS = 0x22005;
constexpr int WND_OPENGL_FORWARD_COMPAT = 0x22006;
constexpr int WND_OPENGL_DEBUG_CONTEXT = 0x22007;
constexpr int WND_OPENGL_PROFILE = 0x22008;
constexpr int WND_CONTEXT_RELEASE_BEHAVIOR = 0x22009;
constexpr int WND_CONTEXT_NO_ERROR = 0x2200A;
constexpr int WND_CONTEXT_CREATION_API = 0x2200B;

// Values of the context hints.
constexpr int WND_NO_API = 0;
constexpr int WND_OPENGL_API = 0x30001;
constexpr int WND_OPENGL_ES_API = 0x30002;
constexpr int WND_NO_ROBUSTNESS = 0;
constexpr int WND_NO_RESET_NOTIFICATION = 0x31001;
constexpr int WND_LOSE_CONTEXT_ON_RESET = 0x31002;
constexpr int WND_OPENGL_ANY_PROFILE = 0;
constexpr int WND_OPENGL_CORE_PROFILE = 0x32001;
constexpr int WND_OPENGL_COMPAT_PROFILE = 0x32002;
constexpr int WND_ANY_RELEASE_BEHAVIOR = 0;
constexpr int WND_RELEASE_BEHAVIOR_FLUSH = 0x35001;
constexpr int WND_RELEASE_BEHAVIOR_NONE = 0x35002;
constexpr int WND_NATIVE_CONTEXT_API = 0x36001;
constexpr int WND_EGL_CONTEXT_API = 0x36002;

// Input modes and cursor modes.
constexpr int WND_CURSOR = 0x33001;
constexpr int WND_STICKY_KEYS = 0x33002;
constexpr int WND_STICKY_MOUSE_BUTTONS = 0x33003;
constexpr int WND_CURSOR_NORMAL = 0x34001;
constexpr int WND_CURSOR_HIDDEN = 0x34002;
constexpr int WND_CURSOR_DISABLED = 0x34003;

// Standard cursor shapes.
constexpr int WND_ARROW_CURSOR = 0x36001;
constexpr int WND_IBEAM_CURSOR = 0x36002;
constexpr int WND_CROSSHAIR_CURSOR = 0x36003;
constexpr int WND_HAND_CURSOR = 0x36004;
constexpr int WND_HRESIZE_CURSOR = 0x36005;
constexpr int WND_VRESIZE_CURSOR = 0x36006;

// Error codes.
constexpr int WND_NOT_INITIALIZED = 0x10001;
constexpr int WND_NO_CURRENT_CONTEXT = 0x10002;
constexpr int WND_INVALID_ENUM = 0x10003;
constexpr int WND_INVALID_VALUE = 0x10004;
constexpr int WND_OUT_OF_MEMORY = 0x10005;
constexpr int WND_API_UNAVAILABLE = 0x10006;
constexpr int WND_VERSION_UNAVAILABLE = 0x10007;
constexpr int WND_PLATFORM_ERROR = 0x10008;
constexpr int WND_FORMAT_UNAVAILABLE = 0x10009;
constexpr int WND_NO_WINDOW_CONTEXT = 0x1000A;

// Actions, modifier bits, mouse buttons.
constexpr int WND_RELEASE = 0;
constexpr int WND_PRESS = 1;
constexpr int WND_REPEAT = 2;
constexpr int WND_DOUBLE_CLICK = 3;
constexpr int WND_MOD_SHIFT = 1;
constexpr int WND_MOD_CONTROL = 2;
constexpr int WND_MOD_ALT = 4;
constexpr int WND_MOD_SUPER = 8;
constexpr int WND_MOUSE_BUTTON_LEFT = 0;
constexpr int WND_MOUSE_BUTTON_RIGHT = 1;
constexpr int WND_MOUSE_BUTTON_MIDDLE = 2;
constexpr int WND_MOUSE_BUTTON_LAST = 7;

// Key codes (printable keys carry their upper-case character code).
constexpr int WND_KEY_UNKNOWN = -1;
constexpr int WND_KEY_SPACE = 32;
constexpr int WND_KEY_WORLD_1 = 161;
constexpr int WND_KEY_WORLD_2 = 162;
constexpr int WND_KEY_ESCAPE = 256;
constexpr int WND_KEY_ENTER = 257;
constexpr int WND_KEY_TAB = 258;
constexpr int WND_KEY_BACKSPACE = 259;
constexpr int WND_KEY_INSERT = 260;
constexpr int WND_KEY_DELETE = 261;
constexpr int WND_KEY_RIGHT = 262;
constexpr int WND_KEY_LEFT = 263;
constexpr int WND_KEY_DOWN = 264;
constexpr int WND_KEY_UP = 265;
constexpr int WND_KEY_PAGE_UP = 266;
constexpr int WND_KEY_PAGE_DOWN = 267;
constexpr int WND_KEY_HOME = 268;
constexpr int WND_KEY_END = 269;
constexpr int WND_KEY_CAPS_LOCK = 280;
constexpr int WND_KEY_SCROLL_LOCK = 281;
constexpr int WND_KEY_NUM_LOCK = 282;
constexpr int WND_KEY_PRINT_SCREEN = 283;
constexpr int WND_KEY_PAUSE = 284;
constexpr int WND_KEY_F1 = 290;
constexpr int WND_KEY_F25 = 314;
constexpr int WND_KEY_KP_0 = 320;
constexpr int WND_KEY_KP_DECIMAL = 330;
constexpr int WND_KEY_KP_DIVIDE = 331;
constexpr int WND_KEY_KP_MULTIPLY = 332;
constexpr int WND_KEY_KP_SUBTRACT = 333;
constexpr int WND_KEY_KP_ADD = 334;
constexpr int WND_KEY_KP_ENTER = 335;
constexpr int WND_KEY_KP_EQUAL = 336;
constexpr int WND_KEY_LEFT_SHIFT = 340;
constexpr int WND_KEY_LEFT_CONTROL = 341;
constexpr int WND_KEY_LEFT_ALT = 342;
constexpr int WND_KEY_LEFT_SUPER = 343;
constexpr int WND_KEY_RIGHT_SHIFT = 344;
constexpr int WND_KEY_RIGHT_CONTROL = 345;
constexpr int WND_KEY_RIGHT_ALT = 346;
constexpr int WND_KEY_RIGHT_SUPER = 347;
constexpr int WND_KEY_MENU = 348;
constexpr int WND_KEY_LAST = WND_KEY_MENU;

// Hit-test codes that the hit-test callback may answer: 0 leaves the point to
// the client area; caption drags the window, the edges resize it.
constexpr int WND_HIT_CLIENT = 1;
constexpr int WND_HIT_CAPTION = 2;
constexpr int WND_HIT_LEFT = 10;
constexpr int WND_HIT_RIGHT = 11;
constexpr int WND_HIT_TOP = 12;
constexpr int WND_HIT_TOP_LEFT = 13;
constexpr int WND_HIT_TOP_RIGHT = 14;
constexpr int WND_HIT_BOTTOM = 15;
constexpr int WND_HIT_BOTTOM_LEFT = 16;
constexpr int WND_HIT_BOTTOM_RIGHT = 17;

using WndErrorFun = void (*)(int code, const char* description);
using WndWindowPosFun = void (*)(WndWindow* window, int x, int y);
using WndWindowSizeFun = void (*)(WndWindow* window, int width, int height);
using WndWindowCloseFun = void (*)(WndWindow* window);
using WndWindowFocusFun = void (*)(WndWindow* window, int focused);
using WndWindowIconifyFun = void (*)(WndWindow* window, int iconified);
using WndFramebufferSizeFun = void (*)(WndWindow* window, int width, int height);
using WndMouseButtonFun = void (*)(WndWindow* window, int button, int action, int mods);
using WndCursorPosFun = void (*)(WndWindow* window, double x, double y);
// The pointer entered (1) or left (0) the window.
using WndCursorEnterFun = void (*)(WndWindow* window, int entered);
using WndScrollFun = void (*)(WndWindow* window, double xoffset, double yoffset);
using WndKeyFun = void (*)(WndWindow* window, int key, int scancode, int action, int mods);
// One whole character (a Unicode code point) per call.
using WndCharFun = void (*)(WndWindow* window, unsigned int codepoint);
using WndHitTestFun = int (*)(WndWindow* window, int x, int y);
using WndCaptionDoubleClickFun = void (*)(WndWindow* window);
using WndCopyDataFun = void (*)(WndWindow* window, unsigned long dataWord, unsigned int size,
                                const void* data);
// A caption drag ended with the pointer released at the root position.
using WndMoveEndFun = void (*)(WndWindow* window, int rootX, int rootY);
using WndPaintFun = void (*)(os::NativeWindow window);

// Start and errors.
bool wndInit();
void wndTerminate();
WndErrorFun wndSetErrorCallback(WndErrorFun callback);

// Windows.
void wndDefaultWindowHints();
void wndWindowHint(int hint, int value);
// The class of the windows made from now on (until the hints are reset);
// without one the first window of the program is the main program's class
// and the others its further windows' class.
void wndWindowClassHint(const char* name);
WndWindow* wndCreateWindow(int width, int height, const char* title, WndMonitor* monitor,
                           WndWindow* share);
void wndDestroyWindow(WndWindow* window);
int wndWindowShouldClose(WndWindow* window);
void wndSetWindowShouldClose(WndWindow* window, int value);
void wndSetWindowTitle(WndWindow* window, const char* title);
// Sets the window's property of that name to the numbers (CARDINAL, 32 bits
// each); no numbers delete it.
void wndSetWindowNumbers(WndWindow* window, const char* name, const std::vector<long>& numbers);
void wndGetWindowPos(WndWindow* window, int* x, int* y);
void wndSetWindowPos(WndWindow* window, int x, int y);
void wndGetWindowSize(WndWindow* window, int* width, int* height);
// What the layer last heard of the window, without asking the server: its
// client size and whether it is maximised.
void wndGetKnownWindowState(WndWindow* window, int* width, int* height, bool* maximized);
// Whether the window is on the screen (mapped, so neither hidden nor
// minimised) as the layer last heard, without asking the server.
bool wndWindowOnScreen(WndWindow* window);
// Whether the window is minimised as the layer last heard, without asking
// the server.
bool wndWindowIconifiedKnown(WndWindow* window);
// Whether the window lost what it showed since the last call (uncovered,
// resized or mapped again); true the first time.
bool wndTakeWindowDamage(WndWindow* window);
void wndSetWindowSize(WndWindow* window, int width, int height);
void wndSetWindowSizeLimits(WndWindow* window, int minWidth, int minHeight, int maxWidth,
                            int maxHeight);
void wndIconifyWindow(WndWindow* window);
void wndRestoreWindow(WndWindow* window);
void wndMaximizeWindow(WndWindow* window);
void wndHideWindow(WndWindow* window);
void wndShowWindow(WndWindow* window);
// Maps the window raised without asking for the focus, and tells the window
// manager it wants none on this map (a popup that must not take the keys
// from the window the user types in).
void wndShowWindowWithoutActivation(WndWindow* window);
void wndFocusWindow(WndWindow* window);
// Keeps the window above the others (or no longer).
void wndSetWindowFloating(WndWindow* window, bool floating);
// The compositor's opacity of the whole window, 0 to 1 (1 removes it).
void wndSetWindowOpacity(WndWindow* window, float opacity);
// Moves the window without giving it the focus, raised above its peers.
void wndPlaceWindowWithoutActivation(WndWindow* window, int x, int y);
// Takes the pointer and the keyboard for the window (a popup menu's): every
// press, motion and key then comes to it, inside the window or not, with
// positions relative to it. False when the server refused (the window not
// yet viewable, another grab); grab false lets them go.
bool wndGrabInput(WndWindow* window, bool grab);
// The work area of the monitor nearest to the point.
void wndGetNearestWorkArea(int pointX, int pointY, int* x, int* y, int* width, int* height);
// The bounding rectangle of all monitors, as the layer found them when it
// started; all zero before it starts.
void wndGetVirtualScreen(int* x, int* y, int* width, int* height);
void wndSetWindowMonitor(WndWindow* window, WndMonitor* monitor, int x, int y, int width,
                         int height, int refreshRate);
int wndGetWindowAttrib(WndWindow* window, int attribute);
os::NativeWindow wndGetNativeWindow(WndWindow* window);
// The layer's connection to the X server, for native helpers that must live
// on it (their events then reach the paint callback through wndPollEvents).
_XDisplay* wndGetNativeDisplay();
void wndPollEvents();
// What wndPollEvents reads: the descriptors of the layer's X connection and
// of the desktop helpers' one (the clipboard's requests), for a loop that
// sleeps until input comes.
void wndAddEventDescriptors(std::vector<int>& descriptors);
// Whether events wait on those connections already (read from the socket
// into a queue, where no descriptor shows them); flushes the requests.
bool wndEventsWaiting();
// Hands a copy-data message (data word and bytes) to the window's copy-data
// callback, as the message channel between programs receives it.
void wndDeliverCopyData(WndWindow* window, unsigned long dataWord, unsigned int size,
                        const void* data);

// Callbacks; each setter answers the previous callback.
WndWindowPosFun wndSetWindowPosCallback(WndWindow* window, WndWindowPosFun callback);
WndWindowSizeFun wndSetWindowSizeCallback(WndWindow* window, WndWindowSizeFun callback);
WndWindowCloseFun wndSetWindowCloseCallback(WndWindow* window, WndWindowCloseFun callback);
WndWindowFocusFun wndSetWindowFocusCallback(WndWindow* window, WndWindowFocusFun callback);
WndWindowIconifyFun wndSetWindowIconifyCallback(WndWindow* window, WndWindowIconifyFun callback);
WndFramebufferSizeFun wndSetFramebufferSizeCallback(WndWindow* window,
                                                    WndFramebufferSizeFun callback);
WndMouseButtonFun wndSetMouseButtonCallback(WndWindow* window, WndMouseButtonFun callback);
WndCursorPosFun wndSetCursorPosCallback(WndWindow* window, WndCursorPosFun callback);
WndCursorEnterFun wndSetCursorEnterCallback(WndWindow* window, WndCursorEnterFun callback);
WndScrollFun wndSetScrollCallback(WndWindow* window, WndScrollFun callback);
WndKeyFun wndSetKeyCallback(WndWindow* window, WndKeyFun callback);
WndCharFun wndSetCharCallback(WndWindow* window, WndCharFun callback);
WndHitTestFun wndSetHitTestCallback(WndWindow* window, WndHitTestFun callback);
WndCaptionDoubleClickFun wndSetCaptionDoubleClickCallback(WndWindow* window,
                                                          WndCaptionDoubleClickFun callback);
WndCopyDataFun wndSetCopyDataCallback(WndWindow* window, WndCopyDataFun callback);
// With a move-end callback the window's caption drags are the layer's own
// (a pointer grab, even where the window manager offers to move windows), so
// that the end of every move is known.
WndMoveEndFun wndSetMoveEndCallback(WndWindow* window, WndMoveEndFun callback);
// Process-wide: called with the native window when a window of the layer's
// connection that is not a layer window must be repainted.
WndPaintFun wndSetPaintCallback(WndPaintFun callback);

// Windows with per-pixel alpha (32-bit visual) that stay directly below a
// layer window: the drop shadows. They exist only where a compositing
// manager blends windows onto the desktop (else creation answers 0); they
// take no part in the window manager's lists (no taskbar button, no focus).
// Their repaint requests reach the paint callback.
bool wndCompositingManagerRunning();
os::NativeWindow wndCreateLayeredWindow(int x, int y, int width, int height, const char* title);
void wndDestroyLayeredWindow(os::NativeWindow window);
// Sizes the window to the picture and shows it: width x height premultiplied
// ARGB pixels (alpha in the high byte), rows from the top.
void wndUpdateLayeredWindow(os::NativeWindow window, int width, int height, const unsigned int* pixels);
void wndSetLayeredWindowPos(os::NativeWindow window, int x, int y);
void wndSetLayeredWindowSize(os::NativeWindow window, int width, int height);
// Puts the window directly below the owner in the stacking order and shows it.
void wndShowLayeredWindowBelow(os::NativeWindow window, WndWindow* owner);
void wndShowLayeredWindow(os::NativeWindow window);
void wndHideLayeredWindow(os::NativeWindow window);

// Contexts.
void wndMakeContextCurrent(WndWindow* window);
WndWindow* wndGetCurrentContext();
// Shows the back buffer, whose content is undefined afterwards. A swap at a
// size other than the last swap's marks the window damaged: its back buffer
// may have had the old size, and the next frame, drawn whole, has the new.
void wndSwapBuffers(WndWindow* window);
// Whether the window can show a part of its back buffer without a swap: the
// window system can, and the window kept its size since its last swap.
bool wndCanShowBackBufferPart(WndWindow* window);
// Copies the rectangle of the window's back buffer (GL pixels, x and y from
// the lower left) to the screen after the context's drawing so far; the back
// buffer keeps what it holds. The back buffer takes a new window size only
// at a swap: after a resize a frame must be swapped before parts are copied.
// The window's context must be current.
void wndShowBackBufferPart(WndWindow* window, int x, int y, int width, int height);
bool wndExtensionSupported(const char* name);

// Input and cursors.
void wndSetInputMode(WndWindow* window, int mode, int value);
// The cursor mode (WND_CURSOR) of the window; 0 for any other mode.
int wndGetInputMode(WndWindow* window, int mode);
int wndGetMouseButton(WndWindow* window, int button);
WndCursor* wndCreateStandardCursor(int shape);
void wndDestroyCursor(WndCursor* cursor);
void wndSetCursor(WndWindow* window, WndCursor* cursor);

// Monitors.
WndMonitor* wndGetPrimaryMonitor();
// The monitor's current mode; all zero for a null monitor.
WndVideoMode wndGetVideoMode(WndMonitor* monitor);

#pragma once

// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "engine/window/layer/WindowLayer.h"
#include "support/KeepGLDriver.h"
#include "support/PrivateXServer.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the layer's callbacks reported, in order.
struct Recorded {
    std::vector<std::pair<int, std::string>> errors;
    std::vector<std::string> events;
};

inline Recorded recorded;

inline void recordError(int code, const char* text)
{
    recorded.errors.emplace_back(code, text);
}

inline std::string format(const char* fmt, int a, int b = 0, int c = 0, int d = 0)
{
    char text[128];
    std::snprintf(text, sizeof text, fmt, a, b, c, d);
    return text;
}

// Installs callbacks that write what they see into recorded.events.
inline void recordInput(WndWindow* window)
{
    wndSetKeyCallback(window, [](WndWindow*, int key, int, int action, int mods) {
        recorded.events.push_back(format("key %d %d %d", key, action, mods));
    });
    wndSetCharCallback(window, [](WndWindow*, unsigned int codepoint) {
        recorded.events.push_back(format("char %x", static_cast<int>(codepoint)));
    });
    wndSetMouseButtonCallback(window, [](WndWindow*, int button, int action, int) {
        recorded.events.push_back(format("button %d %d", button, action));
    });
    wndSetScrollCallback(window, [](WndWindow*, double x, double y) {
        recorded.events.push_back(format("scroll %d %d", static_cast<int>(x), static_cast<int>(y)));
    });
    wndSetCursorPosCallback(window, [](WndWindow*, double x, double y) {
        recorded.events.push_back(format("cursor %d %d", static_cast<int>(x), static_cast<int>(y)));
    });
    wndSetWindowFocusCallback(window, [](WndWindow*, int focused) {
        recorded.events.push_back(format("focus %d", focused));
    });
    wndSetWindowCloseCallback(window, [](WndWindow*) { recorded.events.push_back("close"); });
    wndSetCaptionDoubleClickCallback(window, [](WndWindow*) { recorded.events.push_back("caption double click"); });
    wndSetWindowIconifyCallback(window, [](WndWindow*, int iconified) {
        recorded.events.push_back(format("iconify %d", iconified));
    });
    wndSetWindowSizeCallback(window, [](WndWindow*, int width, int height) {
        recorded.events.push_back(format("size %d %d", width, height));
    });
}

// A second client of the same server: sends events to the layer's windows
// and reads their properties, as another program (or the server) would.
class XClient {
public:
    XClient() : display_(XOpenDisplay(nullptr)) {}
    ~XClient()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Display* display() const { return display_; }

    Atom atom(const char* name) { return XInternAtom(display_, name, False); }

    // The window's size hints as the window manager reads them, once what the
    // layer sent has reached the server.
    XSizeHints normalHints(Window window)
    {
        XSync(wndGetNativeDisplay(), False);
        XSizeHints hints{};
        long supplied = 0;
        XGetWMNormalHints(display_, window, &hints, &supplied);
        return hints;
    }

    int keycode(const char* name)
    {
        XkbDescPtr desc = XkbGetMap(display_, 0, XkbUseCoreKbd);
        XkbGetNames(display_, XkbKeyNamesMask, desc);
        int found = 0;
        for (int code = desc->min_key_code; code <= desc->max_key_code && !found; ++code) {
            if (std::strncmp(desc->names->keys[code].name, name, XkbKeyNameLength) == 0)
                found = code;
        }
        XkbFreeNames(desc, XkbKeyNamesMask, True);
        XkbFreeKeyboard(desc, 0, True);
        return found;
    }

    void send(Window window, XEvent& event)
    {
        event.xany.window = window;
        XSendEvent(display_, window, False, NoEventMask, &event);
        XSync(display_, False);
    }

    void key(Window window, const char* name, bool press, unsigned int state = 0)
    {
        XEvent event{};
        event.xkey.type = press ? KeyPress : KeyRelease;
        event.xkey.root = DefaultRootWindow(display_);
        event.xkey.keycode = keycode(name);
        event.xkey.state = state;
        event.xkey.same_screen = True;
        send(window, event);
    }

    // A button event at (x, y) of the window; the root position follows the
    // window's place unless given.
    void button(Window window, unsigned int button, bool press, int x, int y, Time time, int rootX = -1,
                int rootY = -1)
    {
        XEvent event{};
        event.xbutton.type = press ? ButtonPress : ButtonRelease;
        event.xbutton.root = DefaultRootWindow(display_);
        event.xbutton.button = button;
        event.xbutton.x = x;
        event.xbutton.y = y;
        event.xbutton.x_root = rootX < 0 ? x : rootX;
        event.xbutton.y_root = rootY < 0 ? y : rootY;
        event.xbutton.time = time;
        event.xbutton.same_screen = True;
        send(window, event);
    }

    void motion(Window window, int x, int y, int rootX, int rootY, unsigned int state = 0)
    {
        XEvent event{};
        event.xmotion.type = MotionNotify;
        event.xmotion.root = DefaultRootWindow(display_);
        event.xmotion.x = x;
        event.xmotion.y = y;
        event.xmotion.x_root = rootX;
        event.xmotion.y_root = rootY;
        event.xmotion.state = state;
        event.xmotion.same_screen = True;
        send(window, event);
    }

    // The pointer crossing into or out of the window; detail NotifyInferior
    // is a crossing into or out of one of its child windows.
    void crossing(Window window, bool enter, int detail = NotifyAncestor)
    {
        XEvent event{};
        event.xcrossing.type = enter ? EnterNotify : LeaveNotify;
        event.xcrossing.root = DefaultRootWindow(display_);
        event.xcrossing.mode = NotifyNormal;
        event.xcrossing.detail = detail;
        event.xcrossing.same_screen = True;
        send(window, event);
    }

    void focus(Window window, bool in)
    {
        XEvent event{};
        event.xfocus.type = in ? FocusIn : FocusOut;
        event.xfocus.mode = NotifyNormal;
        event.xfocus.detail = NotifyNonlinear;
        send(window, event);
    }

    void protocol(Window window, const char* name)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.message_type = atom("WM_PROTOCOLS");
        event.xclient.format = 32;
        event.xclient.data.l[0] = static_cast<long>(atom(name));
        send(window, event);
    }

    std::vector<Atom> atoms(Window window, const char* property)
    {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display_, window, atom(property), 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data);
        std::vector<Atom> list;
        if (data) {
            list.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
            XFree(data);
        }
        return list;
    }

    bool hasAtom(Window window, const char* property, const char* name)
    {
        const std::vector<Atom> list = atoms(window, property);
        return std::find(list.begin(), list.end(), atom(name)) != list.end();
    }

    std::string windowClass(Window window)
    {
        XClassHint hint{};
        if (!XGetClassHint(display_, window, &hint))
            return "";
        std::string result = std::string(hint.res_name) + "/" + hint.res_class;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return result;
    }

    // Position of the window's client area on the screen, and its size.
    void geometry(Window window, int& x, int& y, int& width, int& height)
    {
        XWindowAttributes attribs;
        XGetWindowAttributes(display_, window, &attribs);
        Window child;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &x, &y, &child);
        width = attribs.width;
        height = attribs.height;
    }

    // Whether a window manager has taken the window into a frame of its own.
    bool managed(Window window)
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display_, window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        return parent != root;
    }

private:
    Display* display_;
};

// Polls the layer until the condition holds; false if it never does within
// 30 s of real time (a window manager on a loaded machine answers late).
inline bool pumpUntil(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        XSync(wndGetNativeDisplay(), False);
        wndPollEvents();
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() > end)
            return false;
        usleep(5000);
    }
}

// Polls until the layer has taken up every event sent so far.
inline void pump()
{
    for (int round = 0; round < 3; ++round) {
        XSync(wndGetNativeDisplay(), False);
        wndPollEvents();
    }
}

// The layer started on the shared test server ($DISPLAY), with errors and
// callbacks recorded.
class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorded = Recorded{};
        wndSetErrorCallback(recordError);
        ASSERT_TRUE(wndInit());
    }
    void TearDown() override { wndTerminate(); }

    // A visible window without a context, for input and placement tests.
    WndWindow* plainWindow(int width = 400, int height = 300)
    {
        wndWindowHint(WND_CLIENT_API, WND_NO_API);
        wndWindowHint(WND_DECORATED, 0);
        WndWindow* window = wndCreateWindow(width, height, "test", nullptr, nullptr);
        wndDefaultWindowHints();
        return window;
    }
};

// The same on a server of the test's own.
class PrivateLayerTest : public LayerTest {
protected:
    void SetUp() override
    {
        server_ = std::make_unique<PrivateXServer>();
        ASSERT_TRUE(server_->running());
        LayerTest::SetUp();
    }
    void TearDown() override
    {
        LayerTest::TearDown();
        server_.reset();
    }
    std::unique_ptr<PrivateXServer> server_;
};

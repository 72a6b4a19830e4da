// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/MessageBox.h"
#include "support/PrivateXServer.h"
#include "support/TempHome.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <fontconfig/fontconfig.h>

#include <atomic>
#include <thread>

namespace {

// The top-level window with the UTF-8 title, or 0.
Window findByTitle(Display* display, const std::string& title)
{
    const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    Window root, parent;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i) {
        Atom type;
        int format;
        unsigned long items = 0, after = 0;
        unsigned char* name = nullptr;
        XGetWindowProperty(display, children[i], netWmName, 0, 256, False, AnyPropertyType, &type, &format, &items,
                           &after, &name);
        if (name) {
            if (std::string(reinterpret_cast<char*>(name), items) == title)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

TEST(MessageBox, HeadlessBoxesReturnAtOnce)
{
    ScopedEnv headless("QUORVAN_HEADLESS", "1");
    EXPECT_TRUE(os::headless());
    EXPECT_FALSE(os::showMessageBox("text", "caption"));
}

TEST(MessageBox, ABoxWaitsForItsAnswer)
{
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    ScopedEnv interactive("QUORVAN_HEADLESS", nullptr);
    std::atomic<bool> answered{false};
    bool shown = false;
    std::thread box([&] {
        shown = os::showMessageBox("无法创建窗口:\nsecond line", "启动程序失败");
        answered = true;
    });
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    Window window = 0;
    for (int round = 0; round < 2000 && !window; ++round) {
        window = findByTitle(display, "启动程序失败");
        if (!window)
            usleep(2000);
    }
    if (!window) {
        box.detach(); // it waits for ever: the test is lost
        FAIL() << "no box";
    }
    usleep(50000);
    EXPECT_FALSE(answered);
    // Enter answers the box.
    XEvent event{};
    event.xkey.type = KeyPress;
    event.xkey.window = window;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.keycode = XKeysymToKeycode(display, XK_Return);
    event.xkey.same_screen = True;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    box.join();
    EXPECT_TRUE(shown);
    XCloseDisplay(display);
    // The font library keeps its configuration for the life of the process;
    // the leak checker would take it for lost.
    FcFini();
}

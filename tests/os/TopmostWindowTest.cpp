// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/DesktopDisplay.h"
#include "os/TopmostWindow.h"
#include "support/PrivateXServer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Top-level windows of other programs on the server that the platform layer
// talks to (the test program's, without a window manager). A server of the
// test's own: on the shared one, the windows of other test programs (a
// shown "Quorvan" window, say) would be found.
class TopmostWindowTest : public testing::Test {
protected:
    PrivateXServer server_;

    void SetUp() override
    {
        Display* desktop = os::desktopDisplay();
        ASSERT_NE(desktop, nullptr);
        display = XOpenDisplay(DisplayString(desktop));
        ASSERT_NE(display, nullptr);
    }
    void TearDown() override
    {
        for (Window window : windows)
            XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    Window makeWindow(const char* windowClass, bool shown)
    {
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, 0, 0);
        XClassHint hint{const_cast<char*>(windowClass), const_cast<char*>(windowClass)};
        XSetClassHint(display, window, &hint);
        if (shown)
            XMapWindow(display, window);
        XSync(display, False);
        windows.push_back(window);
        return window;
    }

    // The root's children, bottom first.
    std::vector<Window> stack()
    {
        XSync(display, False);
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
        std::vector<Window> order(children, children + count);
        XFree(children);
        return order;
    }

    long position(Window window)
    {
        const std::vector<Window> order = stack();
        return std::find(order.begin(), order.end(), window) - order.begin();
    }

    Display* display = nullptr;
    std::vector<Window> windows;
};

TEST_F(TopmostWindowTest, AWindowGoesRightBelowTheShownWindowOfTheClass)
{
    const Window mainWindow = makeWindow("Quorvan", true);
    const Window other = makeWindow("Other", true);
    const Window floater = makeWindow("QuorvanFloater", true);
    ASSERT_GT(position(floater), position(other));

    ASSERT_TRUE(os::stackBelowWindowOfClass(floater, "Quorvan"));
    EXPECT_EQ(position(floater) + 1, position(mainWindow));
    EXPECT_GT(position(other), position(mainWindow));
}

TEST_F(TopmostWindowTest, AHiddenWindowOfTheClassIsNoneAndAHiddenWindowIsShown)
{
    makeWindow("Quorvan", false);
    const Window floater = makeWindow("QuorvanFloater", false);
    EXPECT_FALSE(os::stackBelowWindowOfClass(floater, "Quorvan"));

    makeWindow("Quorvan", true);
    ASSERT_TRUE(os::stackBelowWindowOfClass(floater, "Quorvan"));
    XSync(display, False);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, floater, &attributes));
    EXPECT_EQ(attributes.map_state, IsViewable);
}

}  // namespace

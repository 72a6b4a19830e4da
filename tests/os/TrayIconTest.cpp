// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/TrayIcon.h"

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// A system tray on the test's X server: owns the tray selection, announces
// itself on the root window and records the windows it is asked to dock.
class TestTray {
public:
    TestTray() : display_(XOpenDisplay(nullptr))
    {
        selection_ = XInternAtom(display_, "_NET_SYSTEM_TRAY_S0", False);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XSetSelectionOwner(display_, selection_, window_, CurrentTime);
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = DefaultRootWindow(display_);
        event.xclient.message_type = XInternAtom(display_, "MANAGER", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = CurrentTime;
        event.xclient.data.l[1] = static_cast<long>(selection_);
        event.xclient.data.l[2] = static_cast<long>(window_);
        XSendEvent(display_, DefaultRootWindow(display_), False, StructureNotifyMask, &event);
        XFlush(display_);
    }
    ~TestTray()
    {
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }

    // The windows asked to dock so far.
    const std::vector<unsigned long>& docks()
    {
        const Atom opcode = XInternAtom(display_, "_NET_SYSTEM_TRAY_OPCODE", False);
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            if (event.type == ClientMessage && event.xclient.message_type == opcode && event.xclient.data.l[1] == 0)
                docks_.push_back(static_cast<unsigned long>(event.xclient.data.l[2]));
        }
        return docks_;
    }

    // A press on the icon as the server delivers it.
    void press(unsigned long icon, unsigned button, unsigned long time)
    {
        XEvent event{};
        event.xbutton.type = ButtonPress;
        event.xbutton.window = icon;
        event.xbutton.button = button;
        event.xbutton.time = time;
        event.xbutton.same_screen = True;
        XSendEvent(display_, icon, False, ButtonPressMask, &event);
        XFlush(display_);
    }

private:
    Display* display_;
    Atom selection_ = 0;
    Window window_ = 0;
    std::vector<unsigned long> docks_;
};

bool pollUntil(os::TrayIcon& icon, const std::function<bool()>& condition)
{
    for (int i = 0; i < 200; ++i) {
        icon.poll();
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(TrayIconTest, WithoutATrayTheIconWaitsAndDocksWithEachTrayThatStarts)
{
    os::TrayIcon icon;
    ASSERT_TRUE(icon.add("Quorvan浮动报价", 0xFB7419, nullptr));
    EXPECT_FALSE(icon.isDocked());

    for (int restart = 0; restart < 2; ++restart) {
        TestTray tray;
        ASSERT_TRUE(pollUntil(icon, [&] { return tray.docks().size() == 1; })) << restart;
        EXPECT_EQ(tray.docks()[0], icon.window());
        EXPECT_TRUE(icon.isDocked());
    }
}

TEST(TrayIconTest, AnIconAddedWhileATrayRunsDocksAtOnceAndReportsItsPresses)
{
    TestTray tray;
    std::vector<int> messages;
    os::TrayIcon icon;
    ASSERT_TRUE(icon.add("Quorvan浮动报价", 0xFB7419, [&](int message) { messages.push_back(message); }));
    EXPECT_TRUE(icon.isDocked());
    ASSERT_TRUE(pollUntil(icon, [&] { return tray.docks().size() == 1; }));

    // Two presses 600 ms apart are no double click; the next within 500 is.
    tray.press(icon.window(), Button1, 1000);
    tray.press(icon.window(), Button1, 1600);
    tray.press(icon.window(), Button1, 2000);
    tray.press(icon.window(), Button3, 2100);
    ASSERT_TRUE(pollUntil(icon, [&] { return messages.size() == 2; }));
    EXPECT_EQ(messages, (std::vector<int>{os::TrayIcon::DOUBLE_CLICK, os::TrayIcon::RIGHT_PRESS}));
}

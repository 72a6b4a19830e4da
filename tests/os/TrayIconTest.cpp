// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/TrayIcon.h"
#include "peers/tray/TestTray.h"
#include "support/PrivateXServer.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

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

// Left half orange, right half half-transparent white.
os::TrayPicture twoHalves()
{
    os::TrayPicture picture{2, 1, {0xFFFB7419, 0x80FFFFFF}};
    return picture;
}

// The pixel of the window as the server shows it (0xRRGGBB).
unsigned long pixelAt(unsigned long window, int x, int y)
{
    Display* display = XOpenDisplay(nullptr);
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image)
        XDestroyImage(image);
    XCloseDisplay(display);
    return pixel;
}

struct Press {
    int message;
    int x;
    int y;
};

// Each case on an X server of its own: only one tray may own the
// selection, and other programs' tests share the usual server.
class TrayIconTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()); }

    PrivateXServer server;
};

} // namespace

TEST_F(TrayIconTest, WithoutATrayTheIconWaitsAndDocksWithEachTrayThatStarts)
{
    os::TrayIcon icon;
    ASSERT_TRUE(icon.add("Quorvan浮动报价", twoHalves(), nullptr));
    EXPECT_FALSE(icon.isDocked());

    peers::TestTray tray;
    for (int restart = 0; restart < 2; ++restart) {
        if (restart > 0) {
            tray.stop();
            ASSERT_TRUE(tray.start());
        }
        ASSERT_TRUE(pollUntil(icon, [&] { return tray.docks().size() == static_cast<size_t>(restart + 1); }))
            << restart;
        EXPECT_EQ(tray.docks().back(), icon.window());
        EXPECT_TRUE(icon.isDocked());
    }
}

TEST_F(TrayIconTest, AnIconAddedWhileATrayRunsDocksAtOnceAndReportsItsPressesWithThePointer)
{
    peers::TestTray tray;
    std::vector<Press> presses;
    os::TrayIcon icon;
    ASSERT_TRUE(icon.add("Quorvan浮动报价", twoHalves(),
                         [&](int message, int x, int y) { presses.push_back({message, x, y}); }));
    EXPECT_TRUE(icon.isDocked());
    ASSERT_TRUE(pollUntil(icon, [&] { return tray.docks().size() == 1; }));
    int x = 0;
    int y = 0;
    ASSERT_TRUE(tray.iconPosition(icon.window(), &x, &y));

    // Two presses 600 ms apart are no double click; the next within 500 is.
    tray.press(icon.window(), Button1, 1000);
    tray.press(icon.window(), Button1, 1600);
    tray.press(icon.window(), Button1, 2000);
    tray.press(icon.window(), Button3, 2100);
    ASSERT_TRUE(pollUntil(icon, [&] { return presses.size() == 2; }));
    EXPECT_EQ(presses[0].message, os::TrayIcon::DOUBLE_CLICK);
    EXPECT_EQ(presses[1].message, os::TrayIcon::RIGHT_PRESS);
    EXPECT_EQ(presses[1].x, x);
    EXPECT_EQ(presses[1].y, y);
}

TEST_F(TrayIconTest, ThePictureFillsTheSizeTheTrayGivesOverTheTraysGrey)
{
    peers::TestTray tray;
    os::TrayIcon icon;
    ASSERT_TRUE(icon.add("Quorvan浮动报价", twoHalves(), nullptr));
    ASSERT_TRUE(pollUntil(icon, [&] { return tray.docks().size() == 1; }));
    // The picture is scaled to the embedded size: its halves stay halves.
    ASSERT_TRUE(pollUntil(icon, [&] { return pixelAt(icon.window(), 2, 10) == 0xFB7419; }));
    const int right = peers::TestTray::kIconSize - 2;
    // Half of white over the grey 0x3C3C3C.
    EXPECT_EQ(pixelAt(icon.window(), right, 10), 0x9E9E9Eu);
}

namespace {

// The 32-bit items of the window's property; empty when it has none.
std::vector<long> property(Display* display, Window window, const char* name, Atom type)
{
    std::vector<long> items;
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False, type, &actual, &format,
                           &count, &after, &data) == Success &&
        data != nullptr && format == 32)
        items.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    if (data)
        XFree(data);
    return items;
}

} // namespace

// The strip is a managed dock that reserves the bottom edge's height under
// it, as a desktop's panel does: a window manager then keeps maximised
// windows above it, so it never hides the buttons in a maximised window's
// bottom right corner (an override-redirect strip did, in the local run).
TEST_F(TrayIconTest, TheStripIsADockThatReservesItsPartOfTheBottomEdge)
{
    peers::TestTray tray;
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window strip = XGetSelectionOwner(display, XInternAtom(display, "_NET_SYSTEM_TRAY_S0", False));
    ASSERT_NE(strip, 0u);
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, strip, &attributes));
    EXPECT_FALSE(attributes.override_redirect) << "a window manager must see it";
    const int width = DisplayWidth(display, DefaultScreen(display));
    const int height = DisplayHeight(display, DefaultScreen(display));
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, strip, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    EXPECT_EQ(x + attributes.width, width);
    EXPECT_EQ(y + attributes.height, height);
    EXPECT_EQ(property(display, strip, "_NET_WM_WINDOW_TYPE", XA_ATOM),
              std::vector<long>{long(XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False))});
    // left, right, top, bottom, then each edge's reserved part.
    const std::vector<long> strut = property(display, strip, "_NET_WM_STRUT_PARTIAL", XA_CARDINAL);
    const std::vector<long> reserved{0, 0, 0, attributes.height, 0, 0, 0, 0, 0, 0, x, x + attributes.width - 1};
    EXPECT_EQ(strut, reserved);
    EXPECT_EQ(property(display, strip, "_NET_WM_STRUT", XA_CARDINAL),
              std::vector<long>(reserved.begin(), reserved.begin() + 4));
    XCloseDisplay(display);
}

// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "engine/platform/DesktopHelpers.h"
#include "support/PrivateXServer.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

namespace {

// Gives each test an X server of its own, started with the fixture before SetUp runs, and one
// window that is not yet mapped.
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server_.running());
        display_ = XOpenDisplay(nullptr);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 100, 100, 0, 0, 0);
        // Xlib buffers requests, and the helpers are not handed this display. The round trip makes
        // sure the server knows the window before they name it.
        XSync(display_, False);
    }
    void TearDown() override { XCloseDisplay(display_); }

    bool skipsTaskbar()
    {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 64 atoms without deleting the property. Xlib hands back 32-bit items as
        // longs, which is why the data can be read as Atoms. A window without the property leaves
        // data null and counts as not skipping.
        XGetWindowProperty(display_, window_, XInternAtom(display_, "_NET_WM_STATE", False), 0, 64, False, XA_ATOM,
                           &type, &format, &count, &after, &data);
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        const Atom skip = XInternAtom(display_, "_NET_WM_STATE_SKIP_TASKBAR", False);
        const bool found = data && std::find(atoms, atoms + count, skip) != atoms + count;
        if (data)
            XFree(data);
        return found;
    }

    // Waits (a bounded while) for the window manager to take up a request;
    // on a busy machine it may still be starting.
    bool eventually(bool wanted)
    {
        // 4000 rounds with 5 milliseconds of sleep allow at least 20 seconds.
        for (int round = 0; round < 4000; ++round) {
            if (skipsTaskbar() == wanted)
                return true;
            usleep(5000);
        }
        return false;
    }

    PrivateXServer server_;
    Display* display_ = nullptr;
    Window window_ = 0;
};

} // namespace

TEST_F(DesktopTest, WithoutAWindowManagerTheWindowStatesItself)
{
    EXPECT_TRUE(showInTaskbar(window_, false));
    // Checked at once, without waiting: with no manager to ask, the property must be in place when
    // the call returns.
    EXPECT_TRUE(skipsTaskbar());
    XMapWindow(display_, window_);
    XSync(display_, False);
    EXPECT_TRUE(showInTaskbar(window_, true));
    EXPECT_FALSE(skipsTaskbar());
}

TEST_F(DesktopTest, WithAWindowManagerTheManagerIsAsked)
{
    ASSERT_TRUE(server_.startWindowManager());
    XMapWindow(display_, window_);
    XSync(display_, False);
    EXPECT_TRUE(showInTaskbar(window_, false));
    // The manager is another process and answers in its own time, so the state is polled for.
    EXPECT_TRUE(eventually(true));
    EXPECT_TRUE(showInTaskbar(window_, true));
    EXPECT_TRUE(eventually(false));
}

TEST_F(DesktopTest, UnknownWindowFails)
{
    EXPECT_FALSE(showInTaskbar(0, false));
    // An id that no window here has. The call must return false; Xlib's default error handler
    // would end the whole process.
    EXPECT_FALSE(showInTaskbar(window_ + 1000, false));
}

TEST_F(DesktopTest, ClipboardRoundTrip)
{
    EXPECT_TRUE(setClipboardText(u"XAUUSD 黄金"));
    // The Chinese characters show that the text survives any change of encoding, and an empty
    // optional would fail the comparison.
    EXPECT_EQ(getClipboardText(), std::optional<std::u16string>(u"XAUUSD 黄金"));
}

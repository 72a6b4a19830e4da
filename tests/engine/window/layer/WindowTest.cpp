/*
 * Exercises the window layer against a live X display. Cases create windows through the wnd calls,
 * then compare two views: what the layer reports itself (return values, attributes, and the errors
 * and events gathered in the shared recorded object) and what the X server holds, read through
 * XClient. Changes made on the server show up with a delay, so many checks wait in pumpUntil,
 * which tests a condition repeatedly while events are handled. The first two cases use plain TEST
 * and so have to reset recorded and install the error callback themselves.
 */
#include "LayerFixture.h"

TEST(LayerStart, OperationsBeforeStartReportNotInitialized)
{
    recorded = Recorded{};
    // The callback is set before any successful start, and it must still receive the errors of the
    // two calls below.
    wndSetErrorCallback(recordError);
    EXPECT_EQ(wndCreateWindow(100, 100, "x", nullptr, nullptr), nullptr);
    EXPECT_EQ(wndGetPrimaryMonitor(), nullptr);
    // One error per refused call. The ASSERT stops the case here on a wrong count, so the indexing
    // below cannot run past the end.
    ASSERT_EQ(recorded.errors.size(), 2u);
    EXPECT_EQ(recorded.errors[0].first, WND_NOT_INITIALIZED);
    EXPECT_EQ(recorded.errors[0].second, "The MORVIK library is not initialized");
}

TEST(LayerStart, FailsWithoutDisplay)
{
    recorded = Recorded{};
    wndSetErrorCallback(recordError);
    // The value is copied into a string because the pointer from getenv may no longer be valid
    // once setenv changes the variable.
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":9999", 1);
    EXPECT_FALSE(wndInit());
    // Put back before the checks, since a failing ASSERT leaves the function at once and later
    // cases need the real display.
    setenv("DISPLAY", display.c_str(), 1);
    ASSERT_EQ(recorded.errors.size(), 1u);
    EXPECT_EQ(recorded.errors[0].first, WND_PLATFORM_ERROR);
}

TEST_F(LayerTest, FirstWindowIsQuorvanAndLaterOnesAreSubWindowsEvenAfterAFailedAttempt)
{
    XClient client;
    // The failed attempt (no stereo frame buffer here) uses up the main class.
    wndWindowHint(WND_STEREO, 1);
    EXPECT_EQ(wndCreateWindow(200, 100, "failed", nullptr, nullptr), nullptr);
    ASSERT_FALSE(recorded.errors.empty());
    EXPECT_EQ(recorded.errors.back().first, WND_FORMAT_UNAVAILABLE);
    // Hints stay in force from one creation to the next, so without this reset the stereo request
    // would make the next window fail as well.
    wndDefaultWindowHints();

    WndWindow* first = wndCreateWindow(200, 100, "first", nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    WndWindow* second = wndCreateWindow(200, 100, "second", nullptr, first);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(client.windowClass(wndGetNativeWindow(first)), "QuorvanSubWindow/QuorvanSubWindow");
    EXPECT_EQ(client.windowClass(wndGetNativeWindow(second)), "QuorvanSubWindow/QuorvanSubWindow");
}

// Destroying the first window does not hand its class back: the second one gets the sub-window
// class although no other window made by this case is alive.
TEST_F(LayerTest, ClassesFollowTheOrderOfCreationNotOfLife)
{
    XClient client;
    WndWindow* first = plainWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(client.windowClass(wndGetNativeWindow(first)), "Quorvan/Quorvan");
    wndDestroyWindow(first);
    WndWindow* next = plainWindow();
    EXPECT_EQ(client.windowClass(wndGetNativeWindow(next)), "QuorvanSubWindow/QuorvanSubWindow");
}

TEST_F(LayerTest, ChecksWindowSizeBeforeCreating)
{
    EXPECT_EQ(wndCreateWindow(0, 10, "x", nullptr, nullptr), nullptr);
    ASSERT_EQ(recorded.errors.size(), 1u);
    // The text is width, "x", height, so "0x10" means 0 by 10 and is not a hexadecimal number.
    EXPECT_EQ(recorded.errors[0], std::make_pair(WND_INVALID_VALUE, std::string("Invalid window size 0x10")));
    // A size failure comes before the class is chosen.
    XClient client;
    EXPECT_EQ(client.windowClass(wndGetNativeWindow(plainWindow())), "Quorvan/Quorvan");
}

TEST_F(LayerTest, UnknownHintAndAttributeAreReported)
{
    wndWindowHint(0x12345, 1);
    WndWindow* window = plainWindow();
    EXPECT_EQ(wndGetWindowAttrib(window, 0x20009), 0);
    ASSERT_EQ(recorded.errors.size(), 2u);
    // The messages print the number in decimal: 0x12345 is 65536 + 8192 + 768 + 64 + 5 = 74565,
    // and 0x20009 below is 131072 + 9 = 131081.
    EXPECT_EQ(recorded.errors[0].second, "Invalid window hint 74565");
    EXPECT_EQ(recorded.errors[1].second, "Invalid window attribute 131081");
}

TEST_F(LayerTest, UndecoratedWindowAsksForNoDecorations)
{
    XClient client;
    WndWindow* window = plainWindow();
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // Offset 0 and length 5 are counted in 32-bit units, which covers the five fields of the
    // property. False leaves the property in place.
    XGetWindowProperty(client.display(), wndGetNativeWindow(window), client.atom("_MOTIF_WM_HINTS"), 0, 5, False,
                       AnyPropertyType, &type, &format, &count, &after, &data);
    ASSERT_EQ(count, 5u);
    // Xlib returns the items of a 32-bit property as an array of long, even where long has 64
    // bits, so a cast to a 32-bit type would read the wrong fields.
    const long* hints = reinterpret_cast<const long*>(data);
    EXPECT_EQ(hints[0], 2); // decorations given
    EXPECT_EQ(hints[2], 0); // none
    XFree(data);
    EXPECT_EQ(wndGetWindowAttrib(window, WND_DECORATED), 0);
}

TEST_F(LayerTest, CloseRequestOnlyRaisesTheFlag)
{
    WndWindow* window = plainWindow();
    pump();
    recordInput(window);
    XClient client;
    // Sends the request a window manager makes when the user presses the close button.
    client.protocol(wndGetNativeWindow(window), "WM_DELETE_WINDOW");
    ASSERT_TRUE(pumpUntil([&] { return wndWindowShouldClose(window) != 0; }));
    // (Other tests' windows on this server may take the focus meanwhile.)
    EXPECT_EQ(std::count(recorded.events.begin(), recorded.events.end(), "close"), 1);
    XWindowAttributes attribs;
    // A nonzero status means the server still knows the window: the request sets a flag and leaves
    // destruction to the program.
    EXPECT_NE(XGetWindowAttributes(client.display(), wndGetNativeWindow(window), &attribs), 0);
    wndSetWindowShouldClose(window, 0);
    EXPECT_EQ(wndWindowShouldClose(window), 0);
}

// One call to wndSetWindowSizeLimits with its expected outcome; -1 stands for a side without a
// limit.
struct LimitCase {
    int minW, minH, maxW, maxH;
    const char* error; // null: accepted
};

TEST_F(LayerTest, SizeLimitsAreCheckedAndReachTheWindowManagerHints)
{
    WndWindow* window = plainWindow();
    // A pair with -1 on either side counts as unset, while other negative numbers are errors. Thus
    // -1x10 passes as no minimum, but -5x10 is refused, and so is 800x-3. A maximum below the
    // minimum is refused too, as with 50 against 100. Zero is accepted, and a maximum may equal
    // the minimum.
    const LimitCase cases[] = {
        {100, 80, 800, 600, nullptr},
        {-1, -1, -1, -1, nullptr},
        {-5, 10, -1, -1, "Invalid window minimum size -5x10"},
        {-1, 10, -1, -1, nullptr}, // a half-set minimum is no minimum
        {100, 80, 50, 600, "Invalid window maximum size 50x600"},
        {100, 80, 800, -1, nullptr}, // a half-set maximum is no maximum
        {100, 80, 800, -3, "Invalid window maximum size 800x-3"},
        {-1, -1, -2, -2, "Invalid window maximum size -2x-2"},
        {0, 0, 0, 0, nullptr},
    };
    XClient client;
    for (const LimitCase& c : cases) {
        recorded.errors.clear();
        // Starting from 300x200 to 900x700 lets a refused call be told from one that took effect,
        // whatever the previous case left behind.
        wndSetWindowSizeLimits(window, 300, 200, 900, 700); // a known state
        wndSetWindowSizeLimits(window, c.minW, c.minH, c.maxW, c.maxH);
        const XSizeHints hints = client.normalHints(wndGetNativeWindow(window));
        if (c.error) {
            ASSERT_EQ(recorded.errors.size(), 1u) << c.error;
            EXPECT_EQ(recorded.errors[0].second, c.error);
            // A refused call changes neither limit. With 100x80 and 50x600 the minimum alone would
            // be valid, yet min_width stays 300.
            EXPECT_EQ(hints.min_width, 300); // unchanged
            EXPECT_EQ(hints.max_width, 900);
            continue;
        }
        EXPECT_TRUE(recorded.errors.empty()) << c.minW << " " << c.maxW;
        // Mirrors the rule for half-set pairs: 800x-1 gives hasMax false, so PMaxSize must be
        // missing from the flags.
        const bool hasMin = c.minW != -1 && c.minH != -1;
        const bool hasMax = c.maxW != -1 && c.maxH != -1;
        EXPECT_EQ((hints.flags & PMinSize) != 0, hasMin);
        EXPECT_EQ((hints.flags & PMaxSize) != 0, hasMax);
        if (hasMin) {
            EXPECT_EQ(hints.min_width, c.minW);
        }
        if (hasMax) {
            EXPECT_EQ(hints.max_height, c.maxH);
        }
    }
}

TEST_F(LayerTest, FixedSizeWindowKeepsItsSizeInTheHints)
{
    wndWindowHint(WND_RESIZABLE, 0);
    WndWindow* window = plainWindow(320, 240);
    // Not being resizable binds the user, not the program. The call has to move minimum and
    // maximum together to 500x400, or the hints would still demand the old 320x240.
    wndSetWindowSize(window, 500, 400);
    XClient client;
    const XSizeHints hints = client.normalHints(wndGetNativeWindow(window));
    EXPECT_EQ(hints.min_width, 500);
    EXPECT_EQ(hints.max_width, 500);
    EXPECT_EQ(hints.min_height, 400);
    int width, height;
    wndGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 400);
}

TEST_F(LayerTest, PositionAndSizeReachTheirCallbacks)
{
    WndWindow* window = plainWindow(300, 200);
    std::vector<std::string>& events = recorded.events;
    // The lambdas capture nothing and reach recorded directly, which works because it has static
    // storage.
    wndSetWindowPosCallback(window, [](WndWindow*, int x, int y) { recorded.events.push_back(format("pos %d %d", x, y)); });
    wndSetWindowSizeCallback(window, [](WndWindow*, int w, int h) { recorded.events.push_back(format("size %d %d", w, h)); });
    pump();
    // Drops what the window's creation produced, so that the wait below ends only on a new event.
    events.clear();
    wndSetWindowPos(window, 40, 30);
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events.back(), "pos 40 30");
    wndSetWindowSize(window, 350, 250);
    // Calling back() is allowed here because the wait above has already seen at least one event.
    ASSERT_TRUE(pumpUntil([&] { return events.back() == "size 350 250"; }));
    int x, y;
    wndGetWindowPos(window, &x, &y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 30);
}

TEST_F(LayerTest, WindowedPlacementStaysOnTheDesktop)
{
    WndWindow* window = plainWindow(300, 200);
    // Position and width lie outside the desktop on purpose: -50 and -20 are raised to 0, and 5000
    // is cut to the width of the video mode. The height of 150 fits and stays.
    wndSetWindowMonitor(window, nullptr, -50, -20, 5000, 150, -1);
    XClient client;
    int x, y, width, height;
    ASSERT_TRUE(pumpUntil([&] {
        client.geometry(wndGetNativeWindow(window), x, y, width, height);
        // The width starts at 300, so any other value shows that the new placement has reached the
        // server.
        return width != 300;
    }));
    const WndVideoMode mode = wndGetVideoMode(wndGetPrimaryMonitor());
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, mode.width);
    EXPECT_EQ(height, 150);

    recorded.errors.clear();
    // Two refused calls, each with one error, in call order. The rate -1 was accepted above, but
    // -7 is not.
    wndSetWindowMonitor(window, nullptr, 0, 0, 0, 100, -1);
    wndSetWindowMonitor(window, nullptr, 0, 0, 100, 100, -7);
    ASSERT_EQ(recorded.errors.size(), 2u);
    EXPECT_EQ(recorded.errors[0].second, "Invalid window size 0x100");
    EXPECT_EQ(recorded.errors[1].second, "Invalid refresh rate -7");
}

TEST_F(PrivateLayerTest, FullScreenCoversTheMonitorAndLeavesIt)
{
    WndWindow* window = plainWindow(300, 200);
    WndMonitor* monitor = wndGetPrimaryMonitor();
    ASSERT_NE(monitor, nullptr);
    const WndVideoMode mode = wndGetVideoMode(monitor);
    wndSetWindowMonitor(window, monitor, 0, 0, mode.width, mode.height, mode.refreshRate);
    XClient client;
    int x, y, width, height;
    ASSERT_TRUE(pumpUntil([&] {
        client.geometry(wndGetNativeWindow(window), x, y, width, height);
        return width == mode.width && height == mode.height;
    }));
    EXPECT_TRUE(client.hasAtom(wndGetNativeWindow(window), "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
    // Leaving full screen takes an explicit place and size, and the window must land exactly there
    // with the full-screen state removed.
    wndSetWindowMonitor(window, nullptr, 10, 20, 300, 200, -1);
    ASSERT_TRUE(pumpUntil([&] {
        client.geometry(wndGetNativeWindow(window), x, y, width, height);
        return width == 300;
    }));
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
    EXPECT_FALSE(client.hasAtom(wndGetNativeWindow(window), "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"));
}

TEST_F(LayerTest, CopyDataReachesOnlyAWindowWithTheCallback)
{
    WndWindow* main = plainWindow();
    WndWindow* other = plainWindow();
    // Static because a lambda without captures can use only such variables; cleared at once since
    // it would survive a repeated run of the case.
    static std::string received;
    received.clear();
    wndSetCopyDataCallback(main, [](WndWindow*, unsigned long word, unsigned int size, const void* data) {
        // The length is passed separately, so the string is built from exactly size bytes and does
        // not depend on a terminating zero.
        received = std::to_string(word) + ":" + std::string(static_cast<const char*>(data), size);
    });
    // A window without the callback drops the data silently. Both results are read straight after
    // the call, so delivery has to happen within it.
    wndDeliverCopyData(other, 66, 6, "XAUUSD");
    EXPECT_EQ(received, "");
    wndDeliverCopyData(main, 66, 6, "XAUUSD");
    EXPECT_EQ(received, "66:XAUUSD");
}

TEST_F(LayerTest, PaintCallbackServesWindowsThatAreNotLayerWindows)
{
    static std::vector<os::NativeWindow> painted;
    painted.clear();
    wndSetPaintCallback([](os::NativeWindow window) { painted.push_back(window); });
    // The window is made on the layer's own connection, because X sends events to the client that
    // selected them and the layer must see the exposure.
    Display* display = wndGetNativeDisplay();
    XSetWindowAttributes attribs{};
    attribs.event_mask = ExposureMask;
    // CWEventMask tells Xlib which member of attribs to use; without it the event mask would be
    // ignored and no exposure reported.
    Window plain = XCreateWindow(display, DefaultRootWindow(display), 0, 0, 50, 50, 0, CopyFromParent,
                                 InputOutput, CopyFromParent, CWEventMask, &attribs);
    XMapWindow(display, plain);
    ASSERT_TRUE(pumpUntil([&] { return !painted.empty(); }));
    EXPECT_EQ(painted[0], plain);
    // Created here with plain Xlib, so it is also destroyed here.
    XDestroyWindow(display, plain);
}

TEST_F(LayerTest, FloatingWindowStaysAboveUntilReleased)
{
    WndWindow* window = plainWindow();
    XClient client;
    const Window handle = wndGetNativeWindow(window);
    wndSetWindowFloating(window, true);
    // Checks the server's state property first and then the layer's attribute, so the two cannot
    // drift apart unnoticed.
    ASSERT_TRUE(pumpUntil([&] { return client.hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
    EXPECT_EQ(wndGetWindowAttrib(window, WND_FLOATING), 1);
    wndSetWindowFloating(window, false);
    ASSERT_TRUE(pumpUntil([&] { return !client.hasAtom(handle, "_NET_WM_STATE", "_NET_WM_STATE_ABOVE"); }));
    EXPECT_EQ(wndGetWindowAttrib(window, WND_FLOATING), 0);
}

// A window manager places a new window by its own rules unless the window
// says where it goes: a window placed before it first shows (the floater's
// corner, say) carries that place in its hints, as the program's and the
// user's choice, fixed size or not; a window placed only once it shows
// leaves the hints alone.
TEST_F(LayerTest, AWindowPlacedBeforeItShowsAsksTheWindowManagerForThatPlace)
{
    for (const bool resizable : {false, true}) {
        SCOPED_TRACE(resizable ? "resizable" : "fixed size");
        wndWindowHint(WND_RESIZABLE, resizable ? 1 : 0);
        wndWindowHint(WND_VISIBLE, 0);
        WndWindow* window = plainWindow(320, 73);
        ASSERT_NE(window, nullptr);
        wndSetWindowPos(window, 930, 30);
        XClient client;
        // Reads the hints anew at each call, so it reflects the moment it is used.
        const auto hints = [&] { return client.normalHints(wndGetNativeWindow(window)); };
        XSizeHints placed = hints();
        EXPECT_EQ(placed.flags & (USPosition | PPosition), USPosition | PPosition);
        EXPECT_EQ(placed.x, 930);
        EXPECT_EQ(placed.y, 30);
        // Size limits and position share one hints property, so writing the place must not lose
        // the fixed size of 320x73.
        if (!resizable) {
            EXPECT_EQ(placed.min_width, 320);
            EXPECT_EQ(placed.max_height, 73);
        }
        wndShowWindow(window);
        int x = 0, y = 0, width = 0, height = 0;
        // Showing must not move the window: it has to turn up at 930,30, and the message gives the
        // last place seen if it does not.
        ASSERT_TRUE(pumpUntil([&] {
            client.geometry(wndGetNativeWindow(window), x, y, width, height);
            return x == 930 && y == 30;
        })) << x << "," << y;
        wndDestroyWindow(window);
    }
    WndWindow* shown = plainWindow(200, 100);
    ASSERT_NE(shown, nullptr);
    wndSetWindowPos(shown, 40, 50);
    XClient client;
    const XSizeHints read = client.normalHints(wndGetNativeWindow(shown));
    EXPECT_EQ(read.flags & (USPosition | PPosition), 0);
}

#include "LayerFixture.h"

namespace {

using Events = std::vector<std::string>;

// A 400 x 300 borderless window whose top 25 pixels are caption and whose
// 5-pixel edges resize it.
int hitTest(WndWindow*, int x, int y)
{
    if (x < 5)
        return y < 5 ? WND_HIT_TOP_LEFT : WND_HIT_LEFT;
    if (x >= 395)
        return y >= 295 ? WND_HIT_BOTTOM_RIGHT : WND_HIT_RIGHT;
    if (y < 25)
        return WND_HIT_CAPTION;
    return 0;
}

class NonClientTest : public PrivateLayerTest {
protected:
    void SetUp() override
    {
        PrivateLayerTest::SetUp();
        window_ = plainWindow(400, 300);
        ASSERT_NE(window_, nullptr);
        wndSetWindowPos(window_, 100, 100);
        wndSetHitTestCallback(window_, hitTest);
        client = std::make_unique<XClient>();
        ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({100, 100, 400, 300}); }));
        recordInput(window_);
        recorded.events.clear();
        handle_ = wndGetNativeWindow(window_);
    }

    void TearDown() override
    {
        client.reset();
        PrivateLayerTest::TearDown();
    }

    std::vector<int> geometry()
    {
        int x, y, width, height;
        XClient probe;
        probe.geometry(wndGetNativeWindow(window_), x, y, width, height);
        return {x, y, width, height};
    }

    // Drags from the window point (x, y) by (dx, dy) with the left button.
    void drag(int x, int y, int dx, int dy, Time time)
    {
        const int rootX = 100 + x, rootY = 100 + y;
        client->button(handle_, Button1, true, x, y, time, rootX, rootY);
        pump();
        client->motion(handle_, x + dx, y + dy, rootX + dx, rootY + dy, Button1Mask);
        pump();
        client->button(handle_, Button1, false, x + dx, y + dy, time + 10, rootX + dx, rootY + dy);
        pump();
    }

    WndWindow* window_ = nullptr;
    Window handle_ = 0;
    std::unique_ptr<XClient> client;
};

} // namespace

TEST_F(NonClientTest, CaptionDragMovesTheWindowWithoutAWindowManager)
{
    drag(200, 10, 50, 40, 1000);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({150, 140, 400, 300}); }));
    // The drag was no client input.
    for (const std::string& event : recorded.events)
        EXPECT_EQ(event.rfind("button", 0), std::string::npos) << event;
}

TEST_F(NonClientTest, EdgeDragResizesWithinTheLimits)
{
    wndSetWindowSizeLimits(window_, 300, 200, 500, 400);
    drag(398, 150, 300, 0, 1000);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({100, 100, 500, 300}); }));
    // The left edge moves the window's left side; the minimum holds.
    wndSetHitTestCallback(window_, [](WndWindow*, int x, int) { return x < 5 ? WND_HIT_LEFT : 0; });
    drag(2, 150, 400, 0, 2000);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({300, 100, 300, 300}); }));
}

TEST_F(NonClientTest, CaptionDoubleClickCallsTheCallbackOnly)
{
    client->button(handle_, Button1, true, 200, 10, 1000, 300, 110);
    client->button(handle_, Button1, false, 200, 10, 1040, 300, 110);
    client->button(handle_, Button1, true, 201, 10, 1200, 301, 110);
    client->button(handle_, Button1, false, 201, 10, 1240, 301, 110);
    pump();
    EXPECT_EQ(recorded.events, Events{"caption double click"});
    EXPECT_EQ(geometry(), std::vector<int>({100, 100, 400, 300}));
}

TEST_F(NonClientTest, ClientAreaKeepsItsInputAndCaptionMovesAreNotClientMoves)
{
    client->motion(handle_, 200, 10, 300, 110);
    client->motion(handle_, 200, 100, 300, 200);
    client->button(handle_, Button1, true, 200, 100, 1000, 300, 200);
    client->button(handle_, Button1, false, 200, 100, 1010, 300, 200);
    pump();
    EXPECT_EQ(recorded.events, (Events{"cursor 200 100", "button 0 1", "button 0 0"}));
}

TEST_F(NonClientTest, MaximiseCoversTheWorkAreaAndRestoreReturns)
{
    // A panel of 40 pixels at the bottom of the 1280 x 800 screen.
    const long workArea[4] = {0, 0, 1280, 760};
    XChangeProperty(client->display(), DefaultRootWindow(client->display()), client->atom("_NET_WORKAREA"),
                    XA_CARDINAL, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(workArea), 4);
    XSync(client->display(), False);
    wndMaximizeWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({0, 0, 1280, 760}); }));
    EXPECT_EQ(wndGetWindowAttrib(window_, WND_MAXIMIZED), 1);
    // A maximised window keeps its place when its caption is dragged.
    drag(200, 10, 50, 40, 1000);
    EXPECT_EQ(geometry(), std::vector<int>({0, 0, 1280, 760}));
    wndRestoreWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return geometry() == std::vector<int>({100, 100, 400, 300}); }));
    EXPECT_EQ(wndGetWindowAttrib(window_, WND_MAXIMIZED), 0);
}

TEST_F(NonClientTest, IconifyReportsZeroSizeAndRestoreTheRealOne)
{
    wndIconifyWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return recorded.events.size() >= 2; }));
    pump();
    Events events;
    for (const std::string& event : recorded.events) {
        if (event.rfind("focus", 0) != 0) // losing the focus is no concern here
            events.push_back(event);
    }
    EXPECT_EQ(events, (Events{"iconify 1", "size 0 0"}));
    EXPECT_EQ(wndGetWindowAttrib(window_, WND_ICONIFIED), 1);
    EXPECT_EQ(wndGetWindowAttrib(window_, WND_VISIBLE), 1);
    recorded.events.clear();
    wndRestoreWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return recorded.events.size() >= 2; }));
    EXPECT_EQ(recorded.events[0], "iconify 0");
    EXPECT_EQ(recorded.events[1], "size 400 300");
    EXPECT_EQ(wndGetWindowAttrib(window_, WND_ICONIFIED), 0);
}

TEST_F(NonClientTest, WithAWindowManagerTheManagerMaximisesAndIconifies)
{
    ASSERT_TRUE(server_->startWindowManager());
    wndMaximizeWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndGetWindowAttrib(window_, WND_MAXIMIZED) == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return geometry()[2] == 1280; }));
    wndRestoreWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndGetWindowAttrib(window_, WND_MAXIMIZED) == 0; }));
    ASSERT_TRUE(pumpUntil([&] { return geometry()[2] == 400; }));
    recorded.events.clear();
    wndIconifyWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndGetWindowAttrib(window_, WND_ICONIFIED) == 1; }));
    ASSERT_TRUE(pumpUntil([&] {
        return std::find(recorded.events.begin(), recorded.events.end(), "iconify 1") != recorded.events.end();
    }));
}

// What the frame loop asks of a window before drawing: whether it is on the
// screen at all, and whether it lost its picture (uncovered, resized, shown
// again) since it last asked; both without a request to the server.
TEST_F(NonClientTest, TheWindowSaysWhetherItIsOnTheScreenAndWhenItLostItsPicture)
{
    EXPECT_TRUE(wndWindowOnScreen(window_));
    EXPECT_TRUE(wndTakeWindowDamage(window_));
    pump();
    wndTakeWindowDamage(window_);
    EXPECT_FALSE(wndTakeWindowDamage(window_));

    XClearArea(client->display(), handle_, 10, 10, 20, 20, True);
    XSync(client->display(), False);
    ASSERT_TRUE(pumpUntil([&] { return wndTakeWindowDamage(window_); }));

    wndSetWindowSize(window_, 420, 300);
    ASSERT_TRUE(pumpUntil([&] { return geometry()[2] == 420; }));
    EXPECT_TRUE(wndTakeWindowDamage(window_));

    wndIconifyWindow(window_);
    EXPECT_FALSE(wndWindowOnScreen(window_));
    pump();
    EXPECT_FALSE(wndWindowOnScreen(window_));
    wndRestoreWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window_) && wndTakeWindowDamage(window_); }));

    wndHideWindow(window_);
    pump();
    EXPECT_FALSE(wndWindowOnScreen(window_));
    wndShowWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window_) && wndTakeWindowDamage(window_); }));
}

// A window manager minimises the window itself, later.
TEST_F(NonClientTest, WithAWindowManagerAMinimisedWindowIsOffTheScreen)
{
    ASSERT_TRUE(server_->startWindowManager());
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window_); }));
    wndIconifyWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return !wndWindowOnScreen(window_); }));
    wndRestoreWindow(window_);
    ASSERT_TRUE(pumpUntil([&] { return wndWindowOnScreen(window_) && wndTakeWindowDamage(window_); }));
}

TEST_F(NonClientTest, WithAWindowManagerACaptionPressHandsTheDragToIt)
{
    ASSERT_TRUE(server_->startWindowManager());
    pump();
    recorded.events.clear();
    // The manager takes the pointer: the layer neither moves the window nor
    // reports the press, and the release never comes back to it.
    client->button(handle_, Button1, true, 200, 10, 1000, 300, 110);
    client->motion(handle_, 250, 50, 350, 150, Button1Mask);
    pump();
    for (const std::string& event : recorded.events)
        EXPECT_EQ(event.rfind("button", 0), std::string::npos) << event;
    client->button(handle_, Button1, true, 200, 100, 3000, 300, 200);
    pump();
    EXPECT_NE(std::find(recorded.events.begin(), recorded.events.end(), "button 0 1"), recorded.events.end());
}

// A window that asks for the end of its moves keeps its caption drags, with
// or without a window manager, and hears where the pointer was released;
// the size edges still go to the manager.
TEST_F(NonClientTest, WithAMoveEndCallbackTheLayerDragsTheCaptionItselfAndReportsTheEnd)
{
    static std::vector<std::pair<int, int>> ends;
    ends.clear();
    wndSetMoveEndCallback(window_, [](WndWindow*, int x, int y) { ends.emplace_back(x, y); });
    for (const bool manager : {false, true}) {
        if (manager) {
            ASSERT_TRUE(server_->startWindowManager());
            // The manager frames the window a while after it owns the
            // screen, and may place it anew: the drag starts from where it
            // settled.
            ASSERT_TRUE(pumpUntil([&] { return client->managed(handle_); }));
            ASSERT_TRUE(pumpUntil([&] {
                const std::vector<int> before = geometry();
                usleep(100000);
                pump();
                return geometry() == before;
            }));
        }
        pump();
        int x0 = geometry()[0], y0 = geometry()[1];
        client->button(handle_, Button1, true, 200, 10, manager ? 5000 : 4000, x0 + 200, y0 + 10);
        pump();
        client->motion(handle_, 230, 50, x0 + 230, y0 + 50, Button1Mask);
        pump();
        client->button(handle_, Button1, false, 230, 50, manager ? 5010 : 4010, x0 + 230, y0 + 50);
        ASSERT_TRUE(pumpUntil([&] { return geometry()[0] == x0 + 30 && geometry()[1] == y0 + 40; })) << manager;
        ASSERT_EQ(ends.size(), manager ? 2u : 1u);
        EXPECT_EQ(ends.back(), std::make_pair(x0 + 230, y0 + 50));
    }
}

TEST_F(PrivateLayerTest, ClassHintOpacityAndNearestWorkArea)
{
    wndWindowClassHint("NewsDialog");
    WndWindow* window = plainWindow(100, 100);
    ASSERT_NE(window, nullptr);
    XClient client;
    const Window handle = static_cast<Window>(wndGetNativeWindow(window));
    EXPECT_EQ(client.windowClass(handle), "NewsDialog/NewsDialog");

    const Atom opacity = client.atom("_NET_WM_WINDOW_OPACITY");
    auto read = [&]() -> long {
        Atom type;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(client.display(), handle, opacity, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data);
        const long value = data && count == 1 ? static_cast<long>(*reinterpret_cast<unsigned long*>(data)) : -1;
        if (data)
            XFree(data);
        return value;
    };
    wndSetWindowOpacity(window, 0.5f);
    XSync(wndGetNativeDisplay(), False);
    EXPECT_EQ(read(), 0x7FFFFFFF);
    wndSetWindowOpacity(window, 1.0f);
    XSync(wndGetNativeDisplay(), False);
    EXPECT_EQ(read(), -1);

    // The server's one 1280 x 800 screen is nearest to any point.
    int x, y, width, height;
    wndGetNearestWorkArea(5000, -300, &x, &y, &width, &height);
    EXPECT_EQ(std::vector<int>({x, y, width, height}), std::vector<int>({0, 0, 1280, 800}));
    wndDestroyWindow(window);
}

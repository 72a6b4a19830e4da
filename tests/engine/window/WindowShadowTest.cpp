/*
 * Checks the shadow window that accompanies a native view: that it is there only when a compositor
 * runs, lies right below its window, and follows it through moves, resizes, focus changes and
 * hiding. A second X client plays the compositor and the user, and reads back what the server
 * really holds. Its connection is separate from the views' own, so changes show up with a delay
 * and the tests poll with pumpUntil before comparing. Tests that expect a shadow call
 * startCompositor before they make a view.
 */
#include "NativeViewFixture.h"

#include "engine/window/WindowShadow.h"

namespace {

using engine::GLViewImpl;

class WindowShadowTest : public NativeViewTest {
protected:
    // Another client takes the compositing manager's selection, as a
    // compositor would: from then on the desktop blends windows.
    void startCompositor()
    {
        Display* display = client->display();
        // A selection needs a window as its owner; this one is never mapped and so never appears
        // on the screen.
        const Window owner = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display, client->atom("_NET_WM_CM_S0"), owner, CurrentTime);
        // Requests on two connections have no fixed order, so the server must have the new owner
        // before the view's connection can ask for it.
        XSync(display, False);
    }

    // The pixel's top byte, 0 to 255, is its alpha in a 32-bit deep window. A failed read gives
    // 256, which no real alpha can be.
    unsigned alphaAt(Window window, int x, int y)
    {
        XImage* image = XGetImage(client->display(), window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image)
            return 256;
        const unsigned long pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return static_cast<unsigned>(pixel >> 24);
    }

    // The windows of the screen, bottom first.
    std::vector<Window> stacking()
    {
        Window root, parent;
        Window* children = nullptr;
        unsigned int count = 0;
        XQueryTree(client->display(), DefaultRootWindow(client->display()), &root, &parent, &children, &count);
        // Without children the pointer stays null and the count is 0, which makes an empty list.
        std::vector<Window> list(children, children + count);
        if (children)
            XFree(children);
        return list;
    }

    // Whether `lower` lies directly below `upper` in the stacking order.
    bool rightBelow(Window lower, Window upper)
    {
        const std::vector<Window> order = stacking();
        const auto at = std::find(order.begin(), order.end(), lower);
        // A window that is missing or topmost has nothing above it to compare, so both are ruled
        // out before the next entry is read.
        return at != order.end() && at + 1 != order.end() && *(at + 1) == upper;
    }

    XWindowAttributes attributes(Window window)
    {
        XWindowAttributes result{};
        XGetWindowAttributes(client->display(), window, &result);
        return result;
    }
};

} // namespace

TEST_F(WindowShadowTest, WithoutACompositorTheProgramRunsWithoutShadow)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getShadow()->getWindow(), 0u);
    const Window handle = view->getNativeWindow();
    wndSetWindowPos(view->getWindow(), 100, 80);
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({100, 80, 400, 300}); }));
    // The resize comes from the other client, so the view can learn of it only through the
    // server's events.
    XResizeWindow(client->display(), handle, 500, 350);
    XSync(client->display(), False);
    ASSERT_TRUE(pumpUntil([&] { return view->getFrameSize().equals(engine::Size(500, 350)); }));
    // A shadow needs an alpha channel and so a depth of 32; no window on the whole screen may have
    // it.
    for (Window window : stacking())
        EXPECT_NE(attributes(window).depth, 32) << window;
}

TEST_F(WindowShadowTest, TheShadowFollowsItsWindowWhereACompositorRuns)
{
    startCompositor();
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    const Window shadow = view->getShadow()->getWindow();
    ASSERT_NE(shadow, 0u);
    const Window handle = view->getNativeWindow();
    EXPECT_EQ(client->windowClass(shadow), "QuorvanSubWindow/QuorvanSubWindow");
    EXPECT_EQ(attributes(shadow).depth, 32);
    // Override-redirect keeps a window manager from placing or framing the shadow.
    EXPECT_TRUE(attributes(shadow).override_redirect);

    // Centred window, shadow 10 pixels beyond it on every side.
    ASSERT_TRUE(pumpUntil([&] { return geometry(shadow) == std::vector<int>({430, 240, 420, 320}); }));
    EXPECT_EQ(geometry(handle), std::vector<int>({440, 250, 400, 300}));
    EXPECT_TRUE(rightBelow(shadow, handle));

    wndSetWindowPos(view->getWindow(), 100, 80);
    // Position less 10, size plus 20: (100 - 10, 80 - 10), and 400 x 300 becomes 420 x 320. After
    // the resize below, 500 x 350 becomes 520 x 370 at the same place.
    ASSERT_TRUE(pumpUntil([&] { return geometry(shadow) == std::vector<int>({90, 70, 420, 320}); }));
    XResizeWindow(client->display(), handle, 500, 350);
    XSync(client->display(), False);
    ASSERT_TRUE(pumpUntil([&] { return geometry(shadow) == std::vector<int>({90, 70, 520, 370}); }));
}

TEST_F(WindowShadowTest, ShadowIsDarkerWhileItsWindowHasTheFocus)
{
    startCompositor();
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    const Window shadow = view->getShadow()->getWindow();
    const Window handle = view->getNativeWindow();
    client->focus(handle, true);
    // (5, 160) is the middle of the left border, which is 10 pixels wide, at half the shadow's
    // height of 320. Above 0 means it has been drawn, below 256 that it could be read.
    ASSERT_TRUE(pumpUntil([&] { return alphaAt(shadow, 5, 160) > 0 && alphaAt(shadow, 5, 160) < 256; }));
    const unsigned focused = alphaAt(shadow, 5, 160);
    // The shadow fades outwards and leaves its window's place empty.
    EXPECT_LT(alphaAt(shadow, 1, 160), focused);
    // At the same distance from the edge, a corner is fainter than the middle of a side.
    EXPECT_LT(alphaAt(shadow, 2, 2), alphaAt(shadow, 2, 160));
    // The shadow's centre, then a point 5 pixels inside the window's left edge; the next two lie
    // in the right and bottom borders.
    EXPECT_EQ(alphaAt(shadow, 210, 160), 0u);
    EXPECT_EQ(alphaAt(shadow, 15, 160), 0u);
    EXPECT_GT(alphaAt(shadow, 414, 160), 0u);
    EXPECT_GT(alphaAt(shadow, 210, 315), 0u);

    client->focus(handle, false);
    // A failed read cannot pass for a fainter shadow, as 256 is above any focused value.
    ASSERT_TRUE(pumpUntil([&] { return alphaAt(shadow, 5, 160) < focused; }));
    EXPECT_GT(alphaAt(shadow, 5, 160), 0u);
    client->focus(handle, true);
    ASSERT_TRUE(pumpUntil([&] { return alphaAt(shadow, 5, 160) == focused; }));
}

TEST_F(WindowShadowTest, AFurtherWindowsShadowStartsHidden)
{
    startCompositor();
    GLViewImpl* main = createView(400, 300);
    GLViewImpl* sub = createView(300, 200);
    ASSERT_NE(sub, nullptr);
    const Window mainShadow = main->getShadow()->getWindow();
    const Window subShadow = sub->getShadow()->getWindow();
    ASSERT_NE(subShadow, 0u);
    // Waiting for the main shadow first gives the views' requests time to take effect, so the
    // other one is found unmapped because it is hidden, not because it is late.
    ASSERT_TRUE(pumpUntil([&] { return attributes(mainShadow).map_state == IsViewable; }));
    EXPECT_EQ(attributes(subShadow).map_state, IsUnmapped);
    sub->getShadow()->show();
    ASSERT_TRUE(pumpUntil([&] { return attributes(subShadow).map_state == IsViewable; }));
}

// The main window taken off the screen while the program runs on (mini-window
// mode) takes its shadow along, and both come back together.
TEST_F(WindowShadowTest, AWindowTakenOffTheScreenTakesItsShadowAndBringsItBack)
{
    startCompositor();
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    const Window handle = view->getNativeWindow();
    const Window shadow = view->getShadow()->getWindow();
    ASSERT_NE(shadow, 0u);
    ASSERT_TRUE(pumpUntil([&] { return attributes(shadow).map_state == IsViewable; }));

    view->setWindowShown(false);
    EXPECT_FALSE(view->isWindowShown());
    ASSERT_TRUE(pumpUntil(
        [&] { return attributes(handle).map_state == IsUnmapped && attributes(shadow).map_state == IsUnmapped; }));

    // Brought forward (as another start of the program does), it counts as
    // shown again.
    view->bringForward();
    // The view's own flag changes at once, while the server's state has to be waited for.
    EXPECT_TRUE(view->isWindowShown());
    // Mapping and stacking may reach the server in separate steps, so all three conditions must
    // hold in the same round.
    ASSERT_TRUE(pumpUntil([&] {
        return attributes(handle).map_state == IsViewable && attributes(shadow).map_state == IsViewable &&
               rightBelow(shadow, handle);
    }));
}

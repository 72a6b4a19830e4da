/*
 * Drives real X11 windows through the engine's view class and checks what the engine, the
 * listeners and other programs get to see. A typical case makes a view with createView, registers
 * listeners for it with the director's dispatcher, and has the fixture's X client send input,
 * resizes or protocol messages to the native window. These arrive asynchronously, so a case pumps
 * events until a condition holds and only then compares its log of strings with the expected one.
 * The first view a case creates is the main window; a later one is a sub window that reports under
 * event names of its own. Names passed to listen() end up in the shared events list, which a case
 * clears between its steps.
 */
#include "NativeViewFixture.h"

#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/IMEDelegate.h"
#include "engine/platform/DesktopHelpers.h"
#include "engine/window/GLViewLayer.h"
#include "engine/window/layer/LayerState.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/EventListenerMouse.h"
#include "engine/core/EventListenerTouchAllAtOnce.h"
#include "engine/core/EventMouse.h"
#include "engine/core/Touch.h"
#include "engine/window/CopyDataRecord.h"
#include "support/SpawnedProgram.h"
#include "support/TestApplication.h"

#include <GL/gl.h>

#include <cfloat>

namespace {

using engine::GLViewImpl;

// %g prints whole floats without a fraction, so a position reads "(100,250)" and can be compared
// as text. The buffer bounds the line: anything beyond 95 characters is cut off, not written past
// the end.
std::string describe(const char* what, int button, float x, float y)
{
    char line[96];
    std::snprintf(line, sizeof line, "%s %d (%g,%g)", what, button, x, y);
    return line;
}

} // namespace

// A case of another fixture (GL windows on the program's shared X server)
// can leave the window layer connected there.
TEST(NativeViewFixtureTest, TheViewsGoOnTheTestsOwnServerWhereverTheLayerWasLeft)
{
    // Connects the layer before the fixture's SetUp runs, to whatever server is named at that
    // moment. The fixture then has to bring it over to its own server.
    ASSERT_TRUE(wndInit());
    // The fixture is run by hand inside a plain TEST, because with TEST_F its SetUp would come
    // before the wndInit above. TestBody has to be supplied since it is pure virtual in the test
    // base class.
    struct Case : NativeViewTest {
        void TestBody() override
        {
            ASSERT_NE(createView(64, 64), nullptr);
            EXPECT_STREQ(DisplayString(wndGetNativeDisplay()), server.display().c_str());
        }
        void run()
        {
            SetUp();
            // A failed ASSERT in SetUp only returns from SetUp, so the body must be held back
            // here. TearDown still runs, to give back what SetUp had already made.
            if (!HasFatalFailure())
                TestBody();
            TearDown();
        }
    } fixture;
    fixture.run();
}

// The view is 1000 x 700. The points lie closely on both sides of the limits: at x = 500, y = 25
// still answers 2 (caption) and y = 26 answers 0 (plain content).
TEST_F(NativeViewTest, HitTestMakesCaptionBandAndResizeBorders)
{
    GLViewImpl* view = createView(1000, 700);
    ASSERT_NE(view, nullptr);
    struct Point {
        int x, y, code;
    };
    // Corners go before edges: (3,3) answers 13, though (3,300) alone is 10 and (500,3) alone is
    // 12. At y = 15 the left edge belongs to the caption band (2), while the right edge lies past
    // the band's end and answers 11.
    const Point points[] = {
        {3, 3, 13},   {3, 15, 2},    {997, 15, 11}, {500, 3, 12},  {500, 26, 0}, {870, 20, 0},
        {500, 698, 15}, {3, 698, 16}, {997, 3, 14}, {997, 698, 17}, {3, 300, 10}, {500, 25, 2},
    };
    // Asked on every pointer motion: answered from what the window layer
    // knows, without a request to the server.
    const unsigned long nextRequest = XNextRequest(wndGetNativeDisplay());
    for (const Point& point : points)
        EXPECT_EQ(view->hitTest(point.x, point.y), point.code) << point.x << "," << point.y;
    // Xlib numbers its requests in sequence, so an unchanged next number proves that none was
    // issued on this connection by the twelve calls.
    EXPECT_EQ(XNextRequest(wndGetNativeDisplay()), nextRequest);

    // Wider caption buttons take more of the band's right end.
    view->setCaptionRightMargin(180);
    // The band now ends at 1000 - 180 = 820: x = 830 is past it, x = 810 still inside.
    EXPECT_EQ(view->hitTest(830, 20), 0);
    EXPECT_EQ(view->hitTest(810, 20), 2);

    // Maximised, only the caption band remains.
    view->maximize();
    ASSERT_TRUE(pumpUntil([&] { return view->isMaximized(); }));
    EXPECT_EQ(view->hitTest(500, 30), 0);
    EXPECT_EQ(view->hitTest(500, 20), 2);
    // The same point answered 13 before; a maximised window has no corner to resize by, so the
    // band reaches into it.
    EXPECT_EQ(view->hitTest(3, 3), 2);
}

class CaptionDoubleClickTest : public NativeViewTest {
protected:
    void doubleClicksToggleMaximise();

    // A press on the caption hands the drag to the window manager, which
    // then waits for the pointer's button to come up. The test's presses
    // are no pointer's: the drag is called off as the release would end it.
    // Whether the window manager (if one runs) has taken the window in: it
    // has put it into a frame of its own.
    bool managed(Window handle)
    {
        // Without a window manager no frame is ever made, and waiting for one would never end.
        if (!withWindowManager)
            return true;
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Xlib allocates the list of children, which is freed although only the parent is of
        // interest. If the query fails, parent and root both stay 0 and the window counts as not
        // yet managed, so the caller simply asks again.
        XQueryTree(client->display(), handle, &root, &parent, &children, &count);
        if (children)
            XFree(children);
        return parent != root;
    }

    // Sends the _NET_WM_MOVERESIZE cancel message that a program uses to end a move it has asked
    // the window manager for.
    void endWindowManagerDrag(Window handle)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = handle;
        event.xclient.message_type = client->atom("_NET_WM_MOVERESIZE");
        event.xclient.format = 32;
        event.xclient.data.l[2] = 11; // cancel
        // The message goes to the root window with the substructure masks, since that is where a
        // window manager listens; sent to the window itself it would not reach the manager.
        XSendEvent(client->display(), DefaultRootWindow(client->display()), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &event);
        // Makes sure the server has handled the message before the test sends the release and the
        // second click.
        XSync(client->display(), False);
    }

    // Must be set before doubleClicksToggleMaximise() is called: it decides both whether a manager
    // is started and whether managed() waits for a frame.
    bool withWindowManager = false;
};

TEST_F(CaptionDoubleClickTest, TogglesMaximiseWithoutWindowManager)
{
    doubleClicksToggleMaximise();
}

TEST_F(CaptionDoubleClickTest, TogglesMaximiseWithWindowManager)
{
    withWindowManager = true;
    doubleClicksToggleMaximise();
}

// The common body of both cases. It waits until the window has settled, then maximises and
// restores it with two separate double clicks on the caption.
void CaptionDoubleClickTest::doubleClicksToggleMaximise()
{
    GLViewImpl* view = createView(600, 400);
    ASSERT_NE(view, nullptr);
    // A window manager started now takes in the window that is there.
    if (withWindowManager) {
        ASSERT_TRUE(server.startWindowManager());
    }
    const Window handle = view->getNativeWindow();
    // The frame can move the window, so the geometry is noted only after the manager has taken it
    // in.
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle)[2] == 600 && managed(handle); }));
    const std::vector<int> before = geometry(handle);
    Time time = 1000;
    // Event times are made up, in milliseconds: the first pair presses at 1000 and 1200, near
    // enough to count as one double click. Adding 5000 starts the next pair at 6000, so its first
    // press cannot be joined to the click before it.
    const auto doubleClick = [&] {
        const int x = 300, y = 15;
        // Read anew for each double click, because maximising moves the window and with it the
        // root position of the same caption point.
        const int rootX = geometry(handle)[0] + x, rootY = geometry(handle)[1] + y;
        client->button(handle, Button1, true, x, y, time, rootX, rootY);
        // The view must have handled the press, and so have started the drag, before the drag can
        // be cancelled.
        pump();
        endWindowManagerDrag(handle);
        client->button(handle, Button1, false, x, y, time + 30, rootX, rootY);
        client->button(handle, Button1, true, x, y, time + 200, rootX, rootY);
        client->button(handle, Button1, false, x, y, time + 230, rootX, rootY);
        time += 5000;
    };
    doubleClick();
    // The state flag and the new size arrive as separate events, so both are awaited; the flag
    // alone could be set while the window is still 600 wide.
    ASSERT_TRUE(pumpUntil([&] { return view->isMaximized() && geometry(handle)[2] > 600; }));
    doubleClick();
    ASSERT_TRUE(pumpUntil([&] { return !view->isMaximized() && geometry(handle)[2] == 600; }));
    // The width was part of the wait above; the height shows that the window came back to its old
    // size in both directions.
    EXPECT_EQ(geometry(handle)[3], before[3]);
}

// A window manager forgets the state of a window taken off the screen (the
// main window while the mini window stands in for it): a maximised window
// comes back maximised, an ordinary one at its size.
TEST_F(NativeViewTest, AWindowTakenOffTheScreenComesBackAsItWas)
{
    GLViewImpl* view = createView(600, 400);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(server.startWindowManager());
    const Window handle = view->getNativeWindow();
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle)[2] == 600; }));
    view->maximize();
    ASSERT_TRUE(pumpUntil([&] { return view->isMaximized() && geometry(handle)[2] > 600; }));
    // Position and size together, so that a window of the right size in the wrong place would not
    // pass as maximised.
    const std::vector<int> maximised = geometry(handle);
    // The first pass hides and shows the maximised window and ends with restore(), which leaves an
    // ordinary window for the second pass.
    for (const bool wasMaximised : {true, false}) {
        view->setWindowShown(false);
        // The manager has let the window go, as it has long since when a
        // user closes the mini window.
        ASSERT_TRUE(pumpUntil([&] {
            // Three views of the same thing: the view's own flag, the window on the screen, and
            // the WM_STATE property the manager sets to withdrawn when it has let go. A window
            // shown again before that last step could still be treated with its old state.
            return !view->isWindowShown() && !wndWindowOnScreen(view->getWindow()) &&
                   wndGetWmState(view->getWindow()) == WithdrawnState;
        }));
        view->setWindowShown(true);
        if (wasMaximised) {
            ASSERT_TRUE(pumpUntil([&] { return view->isMaximized() && geometry(handle) == maximised; }))
                << geometry(handle)[2] << " x " << geometry(handle)[3];
            view->restore();
        }
        // In the first pass this waits for restore() to take effect, in the second it checks that
        // the ordinary window did not come back maximised.
        ASSERT_TRUE(pumpUntil([&] { return !view->isMaximized() && geometry(handle)[2] == 600; }))
            << wasMaximised << ": " << geometry(handle)[2];
        EXPECT_EQ(geometry(handle)[3], 400);
    }
}

TEST_F(NativeViewTest, ResizeAndCloseReachTheListenersAndTheWindowStays)
{
    GLViewImpl* view = createView(600, 400);
    ASSERT_NE(view, nullptr);
    // The sub window names are listened to as well, so that their absence from events proves the
    // main window reports under its own names only.
    for (const char* name : {"glview_window_resized", "glview_window_resized_connect", "glview_window_onClose",
                             "glview_sub_window_resized", "glview_sub_window_onClose"})
        listen(view, name);
    const Window handle = view->getNativeWindow();
    XResizeWindow(client->display(), handle, 800, 500);
    XSync(client->display(), False);
    // One resize is announced twice, first as resized and then as resized_connect, hence the wait
    // for two entries.
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"glview_window_resized", "glview_window_resized_connect"}));
    // The frame size, the design resolution and the director's size for this view must all follow
    // the window, or drawing and pointer positions would no longer agree with it.
    EXPECT_TRUE(view->getFrameSize().equals(engine::Size(800, 500)));
    EXPECT_TRUE(view->getDesignResolutionSize().equals(engine::Size(800, 500)));
    EXPECT_TRUE(director->getWinSizeForView(view).equals(engine::Size(800, 500)));

    events.clear();
    // Asks for closing the way a window manager does when the user presses the close button.
    client->protocol(handle, "WM_DELETE_WINDOW");
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"glview_window_onClose"});
    // A close request only notifies the listeners. The window and its GL context stay until the
    // application decides to end them.
    EXPECT_FALSE(view->windowShouldClose());
    EXPECT_TRUE(view->isOpenGLReady());

    // The application's close button asks the same way.
    events.clear();
    view->onClose();
    EXPECT_EQ(events, std::vector<std::string>{"glview_window_onClose"});
}

// Notes what the engine tells the application of the main window.
class NotedApplication : public TestApplication {
public:
    void applicationDidEnterBackground() override { log.push_back("background"); }
    void applicationWillEnterForeground() override { log.push_back("foreground"); }
    std::vector<std::string> log;
};

TEST_F(NativeViewTest, MinimisingAndRestoringTheMainWindowReachTheApplication)
{
    NotedApplication application;
    GLViewImpl* main = createView(600, 400);
    GLViewImpl* further = createView(300, 200);
    ASSERT_NE(further, nullptr);
    // Both views are listened to under the sub window names. The main window's minimise and
    // restore must reach the application alone and leave events empty.
    for (const char* name : {"glview_sub_window_min", "glview_sub_window_max"}) {
        listen(main, name);
        listen(further, name);
    }
    main->minimize();
    ASSERT_TRUE(pumpUntil([&] { return !application.log.empty(); }));
    main->restore();
    ASSERT_TRUE(pumpUntil([&] { return application.log.size() >= 2; }));
    EXPECT_EQ(application.log, (std::vector<std::string>{"background", "foreground"}));
    EXPECT_TRUE(events.empty());

    // A further window's minimise stays with its own view.
    further->minimize();
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"glview_sub_window_min"});
    // Still the two entries of the main window: the further window's minimise did not put the
    // application into the background.
    EXPECT_EQ(application.log.size(), 2u);
}

TEST_F(NativeViewTest, AFurtherWindowsCloseAndResizeReachOnlyItsView)
{
    GLViewImpl* main = createView(600, 400);
    GLViewImpl* sub = createView(300, 200);
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(main->isSubWindow());
    EXPECT_TRUE(sub->isSubWindow());
    std::vector<std::string> mainEvents;
    // The same four names are registered on both views. What reaches the sub view goes to events,
    // what reaches the main view to mainEvents, so a wrongly addressed event shows up in either
    // list.
    for (const char* name : {"glview_window_onClose", "glview_sub_window_onClose", "glview_sub_window_resized",
                             "glview_window_resized"}) {
        listen(sub, name);
        director->getEventDispatcher()->addCustomEventListener(
            main, name, [&mainEvents, name](engine::EventCustom*) { mainEvents.push_back(name); });
    }
    wndShowWindow(sub->getWindow());
    const Window handle = sub->getNativeWindow();
    client->protocol(handle, "WM_DELETE_WINDOW");
    // The close has to arrive before the resize is sent, which fixes the order of the two entries
    // compared below.
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    XResizeWindow(client->display(), handle, 350, 250);
    XSync(client->display(), False);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"glview_sub_window_onClose", "glview_sub_window_resized"}));
    EXPECT_TRUE(mainEvents.empty());
    EXPECT_TRUE(sub->isOpenGLReady());
}

TEST_F(NativeViewTest, CopyDataFromAnotherProgramReachesOnlyTheMainView)
{
    GLViewImpl* main = createView(400, 300);
    GLViewImpl* sub = createView(300, 200);
    ASSERT_NE(sub, nullptr);
    std::vector<std::string> received;
    // Both views get the same listener with their own prefix, so an entry tells which view
    // received the data as well as what it was.
    for (GLViewImpl* view : {main, sub}) {
        const std::string who = view == main ? "main" : "sub";
        director->getEventDispatcher()->addCustomEventListener(
            view, "glview_window_onCopyData", [&received, who](engine::EventCustom* event) {
                const auto* record = static_cast<const engine::CopyDataRecord*>(event->getUserData());
                // The text is built from pointer and size; a record need not end with a zero.
                received.push_back(who + " " + std::to_string(record->dataWord) + " " +
                                   std::string(static_cast<const char*>(record->data), record->dataSize));
            });
    }
    SpawnedProgram floater({CHANNEL_SENDER, "Quorvan", "send", "copy", "66", "XAUUSD.GOODS"});
    // The sender gets its answer from this process, so the main view's events have to be polled
    // while the sender runs. It prints 1 for a message that was taken and 0, as further below, for
    // one that was not.
    ASSERT_TRUE(floater.waitServing([&] { main->pollEvents(); }));
    EXPECT_EQ(floater.exitCode(), 0);
    EXPECT_EQ(floater.output(), "1\n");
    EXPECT_EQ(received, std::vector<std::string>{"main 66 XAUUSD.GOODS"});

    // Handed to the further window, copy data goes nowhere.
    received.clear();
    // Delivery happens within the call, so the result can be checked at once without pumping.
    wndDeliverCopyData(sub->getWindow(), 67, 4, "1234");
    EXPECT_TRUE(received.empty());
    // The program's own lines reach the main view the same way.
    wndDeliverCopyData(main->getWindow(), 1, 4, "line");
    EXPECT_EQ(received, std::vector<std::string>{"main 1 line"});

    // Window messages mean nothing to the main program.
    SpawnedProgram stray({CHANNEL_SENDER, "Quorvan", "send", "window", "1026"});
    ASSERT_TRUE(stray.waitServing([&] { main->pollEvents(); }));
    EXPECT_EQ(stray.output(), "0\n");
    // The one entry is the line delivered just before; the stray message added nothing.
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(NativeViewTest, EngineLogLinesReachTheMainViewAsCopyDataOne)
{
    GLViewImpl* main = createView(400, 300);
    ASSERT_NE(main, nullptr);
    std::vector<std::string> lines;
    director->getEventDispatcher()->addCustomEventListener(
        main, "glview_window_onCopyData", [&lines](engine::EventCustom* event) {
            const auto* record = static_cast<const engine::CopyDataRecord*>(event->getUserData());
            // Other data words are not log lines and are left out.
            if (record->dataWord == 1)
                lines.emplace_back(static_cast<const char*>(record->data), record->dataSize);
        });
    director->getScheduler()->update(0);  // lines the view itself logged at start
    lines.clear();
    engine::log("engine line %d", 7);
    EXPECT_TRUE(lines.empty());  // handed over on the main thread's next step
    director->getScheduler()->update(0);
    ASSERT_EQ(lines.size(), 1u);
    // The text has 14 characters with its line feed, and the record counts the closing zero as
    // well: 14 + 1 = 15. The expected string takes its last byte from the literal's own
    // terminator.
    EXPECT_EQ(lines[0], std::string("engine line 7\n", 15));  // zero-terminated UTF-8
}

TEST_F(NativeViewTest, TheMainWindowExistsForOtherProgramsWhileItsViewLives)
{
    SpawnedProgram before({CHANNEL_SENDER, "Quorvan", "exists"});
    // There is no view yet whose events could be polled, so nothing is done while waiting.
    ASSERT_TRUE(before.waitServing([] {}));
    EXPECT_EQ(before.exitCode(), 1);
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    SpawnedProgram during({CHANNEL_SENDER, "Quorvan", "exists"});
    ASSERT_TRUE(during.waitServing([&] { view->pollEvents(); }));
    EXPECT_EQ(during.exitCode(), 0);
}

TEST_F(NativeViewTest, MouseButtonsMakeTouchesAndMouseEvents)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> log;
    auto* touches = engine::EventListenerTouchAllAtOnce::create(view);
    // Returns a handler that carries its label, so began, moved and ended share one body. The log
    // is held by reference and has to outlive the handlers' use.
    const auto recordTouches = [&log](const char* what) {
        return [&log, what](const std::vector<engine::Touch*>& list, engine::Event* event) {
            const engine::Vec2 at = list.front()->getLocationInView();
            log.push_back(describe(what, event->getMouseButton(), at.x, at.y));
        };
    };
    touches->onTouchesBegan = recordTouches("touch began");
    touches->onTouchesMoved = recordTouches("touch moved");
    touches->onTouchesEnded = recordTouches("touch ended");
    director->getEventDispatcher()->addEventListenerWithFixedPriority(view, touches, 1);
    auto* mouse = engine::EventListenerMouse::create(view);
    const auto recordMouse = [&log](const char* what) {
        return [&log, what](engine::EventMouse* event) {
            log.push_back(describe(what, event->getMouseButton(), event->getCursorX(), event->getCursorY()));
        };
    };
    mouse->onMouseDown = recordMouse("mouse down");
    mouse->onMouseUp = recordMouse("mouse up");
    mouse->onMouseMove = recordMouse("mouse move");
    mouse->onMouseScroll = [&log](engine::EventMouse* event) {
        log.push_back(describe("scroll", 0, event->getScrollX(), event->getScrollY()));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(view, mouse, 2);

    const Window handle = view->getNativeWindow();
    // The first pair of numbers is the position in the window, the second the one on the screen.
    // With no button held this makes a mouse move with button -1 and no touch. In the 300 high
    // view, y = 50 from the top becomes 300 - 50 = 250.
    client->motion(handle, 100, 50, 100, 50);
    client->button(handle, Button3, true, 100, 50, 1000);
    // The mask tells that the button is held, which turns the motion into a touch move besides the
    // mouse move.
    client->motion(handle, 120, 60, 120, 60, Button3Mask);
    client->button(handle, Button3, false, 120, 60, 1100);
    // X reports a turn of the wheel as a press of button 4. It must give one scroll event and
    // neither a touch nor a mouse down.
    client->button(handle, Button4, true, 120, 60, 1200);
    ASSERT_TRUE(pumpUntil([&] { return log.size() >= 8; }));
    // Touches in the view's coordinates (y down), mouse events in design
    // points (y up); touches report the button on began and ended only.
    EXPECT_EQ(log, (std::vector<std::string>{
                       "mouse move -1 (100,250)",
                       "touch began 1 (100,50)",
                       "mouse down 1 (100,250)",
                       "touch moved 0 (120,60)",
                       "mouse move 1 (120,240)",
                       "touch ended 1 (120,60)",
                       "mouse up 1 (120,240)",
                       "scroll 0 (0,-1)",
                   }));
    EXPECT_TRUE(view->getLastCursorPosition().equals(engine::Vec2(120, 240)));
}

TEST_F(NativeViewTest, ThePointerLeavingTheWindowMovesItOutsideEveryNode)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> log;
    auto* mouse = engine::EventListenerMouse::create(view);
    mouse->onMouseMove = [&log](engine::EventMouse* event) {
        log.push_back(describe("mouse move", event->getMouseButton(), event->getCursorX(), event->getCursorY()));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(view, mouse, 1);
    const Window handle = view->getNativeWindow();
    client->motion(handle, 100, 50, 100, 50);
    client->crossing(handle, false);
    // Out of a child window the pointer stays inside.
    client->crossing(handle, false, NotifyInferior);
    ASSERT_TRUE(pumpUntil([&] { return log.size() >= 2; }));
    // The wait ended as soon as two lines were there; one more pump gives a wrong third line, from
    // the inferior crossing, the chance to appear.
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"mouse move -1 (100,250)", "mouse move -1 (-9999,-9999)"}));

    // A press dragged out of the window keeps its moves; the pointer is
    // gone once the button comes up outside.
    log.clear();
    client->crossing(handle, true);
    client->motion(handle, 100, 50, 100, 50);
    client->button(handle, Button1, true, 100, 50, 1000);
    client->crossing(handle, false);
    // x = 500 lies beyond the 400 wide window, and the move still counts because the button is
    // held.
    client->motion(handle, 500, 50, 500, 50, Button1Mask);
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"mouse move 0 (500,250)"}));
    client->button(handle, Button1, false, 500, 50, 1100);
    ASSERT_TRUE(pumpUntil([&] { return log.size() >= 2; }));
    EXPECT_EQ(log.back(), "mouse move -1 (-9999,-9999)");
}

TEST_F(NativeViewTest, KeysReachTheViewsListeners)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    std::vector<std::string> log;
    auto* keyboard = engine::EventListenerKeyboard::create(view);
    keyboard->onKeyPressed = [&log](engine::EventKeyboard::KeyCode code, engine::Event*) {
        log.push_back("pressed " + std::to_string(int(code)));
    };
    keyboard->onKeyReleased = [&log](engine::EventKeyboard::KeyCode code, engine::Event*) {
        log.push_back("released " + std::to_string(int(code)));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(view, keyboard, 1);
    const Window handle = view->getNativeWindow();
    // Keys are named by their place on the keyboard, as XKB does, not by the character they give.
    client->key(handle, "AC01", true);
    client->key(handle, "AC01", true); // held: a repeat makes no second event
    client->key(handle, "AC01", false);
    client->key(handle, "KP7", true);
    client->key(handle, "KP7", false);
    ASSERT_TRUE(pumpUntil([&] { return log.size() >= 4; }));
    EXPECT_EQ(log, (std::vector<std::string>{"pressed 124", "released 124", "pressed 83", "released 83"}));
}

// An attached text field that notes what the input-method dispatcher gives
// it.
class NotedField : public engine::IMEDelegate {
public:
    // Both answers are yes, so that attaching and detaching are never refused by the field itself.
    bool canAttachWithIME() override { return true; }
    bool canDetachWithIME() override { return true; }
    void insertText(const char* text, size_t length) override
    {
        const std::string typed(text, length);
        // Line feed and tab are written as visible escapes, which keeps them readable in a failure
        // message.
        log.push_back(typed == "\n" ? "text \\n" : typed == "\t" ? "text \\t" : "text " + typed);
    }
    void deleteBackward() override { log.push_back("backspace"); }
    void controlKey(engine::EventKeyboard::KeyCode code) override
    {
        log.push_back("control " + std::to_string(int(code)));
    }
    std::vector<std::string> log;
};

TEST_F(NativeViewTest, KeysBecomeTextAndEditingForTheAttachedField)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    NotedField field;
    ASSERT_TRUE(field.attachWithIME());
    const Window handle = view->getNativeWindow();
    // An empty list means that the key must leave the field alone, as UP and FK01 do.
    const struct {
        const char* key;
        std::vector<std::string> typed;
    } cases[] = {
        {"RTRN", {"text \\n"}},
        {"KPEN", {"text \\n"}},
        {"TAB", {"text \\t"}},
        {"BKSP", {"backspace"}},
        {"ESC", {"control 6"}},
        {"HOME", {"control 21"}},
        {"DELE", {"control 23"}},
        {"END", {"control 24"}},
        {"LEFT", {"control 26"}},
        {"RGHT", {"control 27"}},
        {"AC01", {"text a"}},
        {"UP", {}},
        {"FK01", {}},
    };
    for (const auto& c : cases) {
        field.log.clear();
        client->key(handle, c.key, true);
        // The release matters: without it the key would still count as held when the next one is
        // pressed.
        client->key(handle, c.key, false);
        // A plain pump instead of a wait for entries, because some keys are expected to produce
        // none.
        pump();
        EXPECT_EQ(field.log, c.typed) << c.key;
    }
    // A held key repeats into the field; listeners see one press.
    field.log.clear();
    client->key(handle, "BKSP", true);
    client->key(handle, "BKSP", true);
    client->key(handle, "BKSP", true);
    client->key(handle, "BKSP", false);
    pump();
    // Three presses without a release in between delete three times, unlike the listeners' key
    // events, where a repeat is dropped.
    EXPECT_EQ(field.log, (std::vector<std::string>{"backspace", "backspace", "backspace"}));
    field.detachWithIME();
}

TEST_F(NativeViewTest, FocusGainedAndLostReachTheViewsListeners)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    listen(view, "glview_window_focused");
    listen(view, "glview_window_unfocused");
    const Window handle = view->getNativeWindow();
    XSetInputFocus(client->display(), handle, RevertToParent, CurrentTime);
    XSync(client->display(), False);
    // The focus must have arrived before it is taken away again; otherwise the two changes might
    // not be seen one after the other.
    ASSERT_TRUE(pumpUntil([&] { return !events.empty(); }));
    XSetInputFocus(client->display(), DefaultRootWindow(client->display()), RevertToNone, CurrentTime);
    XSync(client->display(), False);
    ASSERT_TRUE(pumpUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"glview_window_focused", "glview_window_unfocused"}));
}

TEST_F(NativeViewTest, InputHandlersRunWithTheirOwnViewCurrent)
{
    GLViewImpl* main = createView(400, 300);
    GLViewImpl* further = createView(200, 150);
    ASSERT_NE(further, nullptr);
    // With main current, the further view can only turn up in the list if handling its input
    // switches to it.
    engine::GLView::setCurrentGLView(main);
    std::vector<engine::GLView*> current;
    auto* mouse = engine::EventListenerMouse::create(further);
    // Notes the current view from inside the handler, the only moment at which the switch can be
    // seen.
    mouse->onMouseDown = [&current](engine::EventMouse*) { current.push_back(engine::GLView::getCurrentGLView()); };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(further, mouse, 1);
    // In the client area, away from the caption band.
    client->button(further->getNativeWindow(), Button1, true, 100, 100, 1000);
    ASSERT_TRUE(pumpUntil([&] { return !current.empty(); }));
    EXPECT_EQ(current, std::vector<engine::GLView*>{further});
    // The view that was current before is current again.
    EXPECT_EQ(engine::GLView::getCurrentGLView(), main);
    // The touch the press began ends (touches are counted process-wide).
    client->button(further->getNativeWindow(), Button1, false, 100, 100, 1100);
    pump();
}

TEST_F(NativeViewTest, TheFrameZoomScalesTheWindowAndThePointer)
{
    GLViewImpl* view = createView(200, 100);
    ASSERT_NE(view, nullptr);
    view->setFrameZoomFactor(2.0f);
    XSync(wndGetNativeDisplay(), False);
    // The view stays 200 x 100 in its own pixels while the window becomes 200 * 2 by 100 * 2.
    EXPECT_TRUE(view->getWindowSize().equals(engine::Size(400, 200)));
    EXPECT_EQ(view->getFrameZoomFactor(), 2.0f);
    // A change too small to count changes nothing.
    view->setFrameZoomFactor(2.0f + FLT_EPSILON / 2);
    EXPECT_EQ(view->getFrameZoomFactor(), 2.0f);

    std::vector<engine::Vec2> moves;
    auto* mouse = engine::EventListenerMouse::create(view);
    mouse->onMouseMove = [&moves](engine::EventMouse* event) {
        moves.push_back(engine::Vec2(event->getCursorX(), event->getCursorY()));
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(view, mouse, 1);
    // Divided by the zoom of 2, (100,50) becomes (50,25). Counted from the bottom of the 100 high
    // view, y is 100 - 25 = 75.
    client->motion(view->getNativeWindow(), 100, 50, 100, 50);
    ASSERT_TRUE(pumpUntil([&] { return !moves.empty(); }));
    // Window pixels over the zoom give the view's own pixels (y up).
    EXPECT_TRUE(moves[0].equals(engine::Vec2(50, 75))) << moves[0].x << "," << moves[0].y;
}

TEST_F(NativeViewTest, CursorShapesAreMadeOnceAndTheCursorCanHide)
{
    GLViewImpl* view = createView(200, 100);
    ASSERT_NE(view, nullptr);
    WndCursor* hand = engine::GLViewLayer::standardCursor(WND_HAND_CURSOR);
    ASSERT_NE(hand, nullptr);
    // The same pointer for a second request shows that the cursor is kept and not made anew;
    // another shape must give another cursor.
    EXPECT_EQ(engine::GLViewLayer::standardCursor(WND_HAND_CURSOR), hand);
    EXPECT_NE(engine::GLViewLayer::standardCursor(WND_IBEAM_CURSOR), hand);
    view->setCursorShape(WND_HAND_CURSOR);
    view->setCursorVisible(false);
    // Asked of the layer itself, so that it is the window's real input mode that is checked and
    // not a flag in the view.
    EXPECT_EQ(wndGetInputMode(view->getWindow(), WND_CURSOR), WND_CURSOR_HIDDEN);
    view->setCursorVisible(true);
    EXPECT_EQ(wndGetInputMode(view->getWindow(), WND_CURSOR), WND_CURSOR_NORMAL);
}

TEST_F(NativeViewTest, LayerErrorsAreKeptForTheFailureBox)
{
    GLViewImpl* view = createView(200, 100);
    ASSERT_NE(view, nullptr);
    // An unknown hint makes the layer report an error without harming the window, and the view has
    // to keep its text.
    wndWindowHint(0x7FFF0001, 1);  // no such hint
    // rfind with position 0 looks only at the very start, so this tests that the text begins with
    // the prefix.
    EXPECT_EQ(view->getLastError().rfind("MORVIKError #", 0), 0u) << view->getLastError();
    EXPECT_NE(view->getLastError().find("Happen, "), std::string::npos);
    // Hints stay set for the windows created later, so the defaults are put back.
    wndDefaultWindowHints();

    // The texts of the boxes a failed start-up shows.
    EXPECT_EQ(engine::GLViewLayer::noWindowText(""), "无法创建窗口:\n");
    // With a reason given, the heading changes and the reason follows on its own line; the empty
    // one above has just the short heading.
    EXPECT_EQ(engine::GLViewLayer::noWindowText("MORVIKError #65544 Happen, no display\n"),
              "无法创建窗口!因为:\nMORVIKError #65544 Happen, no display\n");
    EXPECT_EQ(engine::GLViewLayer::oldGLText("1.4 Mesa"),
              "本程序需要 OpenGL 1.5 或以上版本才能运行 (当前显卡 OpenGL 版本是 1.4 Mesa). 请尝试升级显卡驱动后以解决此问题.");
}

TEST_F(NativeViewTest, TheMainWindowHasItsShadowAndIsNoWindowsXP)
{
    // Every desktop the program runs on is of the current generation: the
    // main window gets a drop shadow and the application's XP handling stays
    // off.
    GLViewImpl* view = createView(200, 100);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(getWindowsVersionKind(), 7);
    EXPECT_NE(view->getShadow(), nullptr);
    EXPECT_FALSE(director->isWindowsXP());
}

TEST_F(NativeViewTest, ScissorInPointsReadsBack)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    view->setScissorInPoints(10.5f, 20, 30, 40.7f);
    const engine::Rect scissor = view->getScissorRect();
    // Fractions are dropped, not rounded: 10.5 gives 10, and 40.7 gives 40 where rounding would
    // give 41.
    EXPECT_TRUE(scissor.equals(engine::Rect(10, 20, 30, 40))) << scissor.origin.x << " " << scissor.size.height;
    // Setting the rectangle does not turn the test on. The answer follows the GL state, as the
    // plain glEnable below shows.
    EXPECT_FALSE(view->isScissorEnabled());
    glEnable(GL_SCISSOR_TEST);
    EXPECT_TRUE(view->isScissorEnabled());
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(NativeViewTest, WindowOperationsPlaceTheWindow)
{
    GLViewImpl* view = createView(400, 300);
    ASSERT_NE(view, nullptr);
    const Window handle = view->getNativeWindow();
    // Centred on the 1280 x 800 screen from the start.
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({440, 250, 400, 300}); }));
    EXPECT_TRUE(GLViewImpl::getMonitorSize().equals(engine::Size(1280, 800)));

    view->resizeCentered(700, 600, true);
    // Centred again for the new size: (1280 - 700) / 2 = 290 and (800 - 600) / 2 = 100.
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({290, 100, 700, 600}); }));
    EXPECT_TRUE(view->getWindowSize().equals(engine::Size(700, 600)));

    view->setWindowRect(engine::Rect(20, 30, 500, 400), false);
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({20, 30, 500, 400}); }));

    view->enterFullMonitor();
    EXPECT_TRUE(view->isFullMonitor());
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({0, 0, 1280, 800}); }));
    view->exitFullMonitor();
    EXPECT_FALSE(view->isFullMonitor());
    // Leaving the full monitor must bring back the rectangle set last, position included, not the
    // centred one from the start.
    ASSERT_TRUE(pumpUntil([&] { return geometry(handle) == std::vector<int>({20, 30, 500, 400}); }));

    view->minimizeAndHide();
    ASSERT_TRUE(pumpUntil([&] {
        XWindowAttributes attributes;
        // Asks the server through the test's own connection, so the answer does not depend on what
        // the view believes.
        XGetWindowAttributes(client->display(), handle, &attributes);
        return attributes.map_state == IsUnmapped;
    }));
}

// A plain TEST, because the fixture would provide a server and this case needs there to be none.
TEST(NativeViewWithoutDisplay, CreationFailsWithAnswerNull)
{
    // No server answers at this display, so the connection fails and creation has to return null
    // instead of ending the program.
    ScopedEnv display("DISPLAY", ":65000");
    EXPECT_EQ(engine::GLViewImpl::createWithRect("test", engine::Rect(0, 0, 400, 300)), nullptr);
    // The director is a process-wide singleton; it is dropped here so that no state of this case
    // reaches the next.
    engine::Director::destroyInstance();
}

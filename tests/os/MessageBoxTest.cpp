// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include "os/MessageBox.h"
#include "support/PressEnter.h"
#include "support/PrivateXServer.h"
#include "support/TempHome.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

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
        XWindowAttributes attributes{};
        XGetWindowProperty(display, children[i], netWmName, 0, 256, False, AnyPropertyType, &type, &format, &items,
                           &after, &name);
        if (name) {
            if (std::string(reinterpret_cast<char*>(name), items) == title &&
                XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// A box shown on a thread of its own, on an X server of the tests' own. The
// boxes keep their connection to the server for the life of the process, so
// every box test, in every repeat, shares one server.
class MessageBoxTest : public testing::Test {
protected:
    // Made once and kept to the end of the process: a second server for a
    // repeated run would meet the boxes' connection to the first.
    static void SetUpTestSuite()
    {
        static const std::unique_ptr<PrivateXServer> shared = std::make_unique<PrivateXServer>();
        server = shared.get();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server->running());
        setenv("DISPLAY", server->display().c_str(), 1);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        // The test looks at windows that a box may take down meanwhile; the
        // boxes' own errors still end the process.
        testDisplay = display;
        previousHandler = XSetErrorHandler([](Display* from, XErrorEvent* error) {
            return from == testDisplay ? 0 : previousHandler(from, error);
        });
    }

    void TearDown() override
    {
        if (box.joinable())
            box.join();
        if (display)
            XCloseDisplay(display);
        XSetErrorHandler(previousHandler);
    }

    // Shows the box and waits until it is on the screen; 0 when it never
    // comes (the thread is then left to itself: the test is lost).
    Window show(const std::string& text, const std::string& caption)
    {
        answered = false;
        box = std::thread([this, text, caption] {
            shown = os::showMessageBox(text, caption);
            answered = true;
        });
        Window window = 0;
        for (int round = 0; round < 5000 && !window && !answered; ++round) {
            window = findByTitle(display, caption);
            if (!window)
                usleep(2000);
        }
        if (!window && !answered)
            box.detach();
        return window;
    }

    // Presses Enter in the box and waits until it has returned.
    void answer(Window window)
    {
        pressEnter(display, window);
        box.join();
    }

    // The box's pixels, row by row.
    std::vector<uint32_t> pixels(Window window)
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        XImage* image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        std::vector<uint32_t> all;
        if (image == nullptr)
            return all;
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                all.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return all;
    }

    // The box's pixels once it has drawn its text and settled.
    std::vector<uint32_t> settledPixels(Window window)
    {
        std::vector<uint32_t> last = pixels(window);
        for (int round = 0; round < 500; ++round) {
            usleep(20000);
            std::vector<uint32_t> now = pixels(window);
            const bool inked = std::any_of(now.begin(), now.end(), [](uint32_t pixel) { return pixel != 0xFFFFFF; });
            if (inked && now == last)
                return now;
            last = now;
        }
        return last;
    }

    static PrivateXServer* server;
    static Display* testDisplay;
    static XErrorHandler previousHandler;
    ScopedEnv interactive{"QUORVAN_HEADLESS", nullptr};
    Display* display = nullptr;
    std::thread box;
    std::atomic<bool> answered{false};
    bool shown = false;
};

PrivateXServer* MessageBoxTest::server = nullptr;
Display* MessageBoxTest::testDisplay = nullptr;
XErrorHandler MessageBoxTest::previousHandler = nullptr;

} // namespace

TEST(MessageBox, HeadlessBoxesReturnAtOnce)
{
    ScopedEnv headless("QUORVAN_HEADLESS", "1");
    EXPECT_TRUE(os::headless());
    EXPECT_FALSE(os::showMessageBox("text", "caption"));
}

TEST_F(MessageBoxTest, ABoxWaitsForItsAnswer)
{
    const Window window = show("无法创建窗口:\nsecond line", "启动程序失败");
    ASSERT_NE(window, 0u) << "no box";
    usleep(50000);
    EXPECT_FALSE(answered);
    answer(window);
    EXPECT_TRUE(shown);
}

// A failed start may tell the user two things, one box after the other: the
// second box comes up and is answered like the first.
TEST_F(MessageBoxTest, ABoxAfterABox)
{
    for (const char* caption : {"Loading failed", "Quorvan"}) {
        const Window window = show(std::string(caption) + ": some text", caption);
        ASSERT_NE(window, 0u) << "no box " << caption;
        answer(window);
        EXPECT_TRUE(shown) << caption;
    }
}

// Uncovering part of the box repaints it: its text is drawn once, not over
// itself (smoothed letters would darken with every paint).
TEST_F(MessageBoxTest, ExposuresDrawTheTextOnce)
{
    const Window window = show("数据文件夹无法写入 / The data folder cannot be written:\n/home/user/.local/share/Quorvan/",
                               "Quorvan");
    ASSERT_NE(window, 0u) << "no box";
    const std::vector<uint32_t> first = settledPixels(window);
    for (int i = 0; i < 8; ++i)
        XClearArea(display, window, 0, 0, 4, 4, True);
    XSync(display, False);
    EXPECT_EQ(settledPixels(window), first);
    answer(window);
}

// A box of several buttons answers with the one clicked, the first for
// Enter and the last for Escape.
TEST_F(MessageBoxTest, AChoiceBoxAnswersWithTheButtonPressed)
{
    const std::vector<std::string> buttons = {"重试", "取消"};
    struct Case {
        const char* how;
        int expected;
    };
    for (const Case& c : {Case{"click first", 0}, Case{"click last", 1}, Case{"enter", 0}, Case{"escape", 1}}) {
        SCOPED_TRACE(c.how);
        std::atomic<int> chosen{-2};
        answered = false;
        box = std::thread([&] {
            chosen = os::showChoiceBox("text", "choice", buttons);
            answered = true;
        });
        Window window = 0;
        for (int round = 0; round < 5000 && !window; ++round) {
            window = findByTitle(display, "choice");
            if (!window)
                usleep(2000);
        }
        ASSERT_NE(window, 0u) << "no box";
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, window, &attributes);
        XEvent event{};
        const std::string how = c.how;
        if (how.rfind("click", 0) == 0) {
            // Two 80-pixel buttons 10 apart, centred, 20 pixels above the bottom.
            const int left = (attributes.width - 170) / 2 + (c.expected ? 90 : 0);
            event.xbutton.type = ButtonRelease;
            event.xbutton.window = window;
            event.xbutton.button = Button1;
            event.xbutton.x = left + 40;
            event.xbutton.y = attributes.height - 20 - 13;
            event.xbutton.same_screen = True;
            XSendEvent(display, window, False, NoEventMask, &event);
        } else {
            event.xkey.type = KeyPress;
            event.xkey.window = window;
            event.xkey.root = DefaultRootWindow(display);
            event.xkey.keycode = XKeysymToKeycode(display, how == "enter" ? XK_Return : XK_Escape);
            event.xkey.same_screen = True;
            XSendEvent(display, window, False, NoEventMask, &event);
        }
        XSync(display, False);
        box.join();
        EXPECT_EQ(chosen, c.expected);
        // The next box of the same title must not be mistaken for this one.
        for (int round = 0; round < 500 && findByTitle(display, "choice"); ++round)
            usleep(2000);
    }
}

TEST(MessageBox, HeadlessChoiceBoxesReturnAtOnce)
{
    ScopedEnv headless("QUORVAN_HEADLESS", "1");
    EXPECT_EQ(os::showChoiceBox("text", "caption", {"是", "否"}), -1);
}

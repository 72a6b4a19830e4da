// GoogleTest before Xlib, whose macros clash with it.
#include <gtest/gtest.h>

#include "Classes/ShellServices/FloaterControl.h"
#include "os/MessageChannel.h"
#include "support/PrivateXServer.h"
#include "support/TempHome.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

class FloaterControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The channel's sockets go to the test's own runtime folder.
        const std::string runtime = std::getenv("XDG_RUNTIME_DIR");
        std::filesystem::create_directories(runtime);
        ASSERT_EQ(chmod(runtime.c_str(), 0700), 0);
        record = runtime + "/floater-started";
        // An earlier case's stand-in floater leaves its record behind.
        std::filesystem::remove(record);
        setenv("QUORVAN_STUB_RECORD", record.c_str(), 1);
    }

    // Plays the running floater: its window's channel, recording what arrives.
    void openFloaterChannel()
    {
        ASSERT_TRUE(channel.open("QuorvanFloater", [this](const os::ChannelMessage& message) {
            received.push_back(message);
            return std::int64_t(0);
        }));
    }

    // Whether the stand-in floater ran, within a bounded wait generous
    // enough for a sanitized start on a loaded machine. The stand-in renames
    // its record into place whole: once it exists it can be read.
    bool floaterStarted()
    {
        for (int round = 0; round < 3000 && !std::filesystem::exists(record); ++round)
            usleep(10000);
        return std::filesystem::exists(record);
    }

    std::string record;
    os::MessageChannel channel;
    std::vector<os::ChannelMessage> received;
};

// Not running, the floater is started from the program's folder by its path,
// with no arguments, whether or not it is to be raised.
TEST_F(FloaterControlTest, NotRunningItIsStarted)
{
    for (bool raise : {false, true}) {
        std::filesystem::remove(record);
        EXPECT_TRUE(floaterShow(raise));
        ASSERT_TRUE(floaterStarted());
        EXPECT_EQ(readWholeFile(record), "0\n");
    }
    EXPECT_FALSE(floaterIsRunning());
}

// Running, a show without raising is a toggle: the floater is asked to close.
TEST_F(FloaterControlTest, RunningItIsAskedToClose)
{
    openFloaterChannel();
    EXPECT_TRUE(floaterIsRunning());
    EXPECT_FALSE(floaterShow(false));
    for (int round = 0; round < 500 && received.empty(); ++round) {
        channel.poll();
        usleep(2000);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, os::ChannelMessage::Kind::Window);
    EXPECT_EQ(received[0].id, 1027u);
    EXPECT_FALSE(std::filesystem::exists(record));
}

// Running and raised: its window goes on top and stays where it is; no
// second copy starts and nothing is sent.
TEST_F(FloaterControlTest, RunningItIsRaisedWithoutASecondCopy)
{
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window root = DefaultRootWindow(display);
    const Window floater = XCreateSimpleWindow(display, root, 30, 40, 200, 100, 0, 0, 0);
    XClassHint hint{const_cast<char*>("floater"), const_cast<char*>("QuorvanFloater")};
    XSetClassHint(display, floater, &hint);
    const Window other = XCreateSimpleWindow(display, root, 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(display, floater);
    XMapWindow(display, other);  // above the floater
    XSync(display, False);
    openFloaterChannel();

    EXPECT_TRUE(floaterShow(true));
    XSync(display, False);

    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, floater, XInternAtom(display, "_NET_WM_STATE", False), 0, 16, False, XA_ATOM, &type,
                       &format, &count, &after, &data);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(reinterpret_cast<Atom*>(data)[0], XInternAtom(display, "_NET_WM_STATE_ABOVE", False));
    XFree(data);
    // Topmost among the root's children, at its old place and size.
    Window rootReturn = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    ASSERT_TRUE(XQueryTree(display, root, &rootReturn, &parent, &children, &childCount));
    ASSERT_GT(childCount, 0u);
    EXPECT_EQ(children[childCount - 1], floater);
    XFree(children);
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, floater, &attributes);
    EXPECT_EQ(attributes.x, 30);
    EXPECT_EQ(attributes.y, 40);
    EXPECT_EQ(attributes.width, 200);
    EXPECT_EQ(attributes.height, 100);

    channel.poll();
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(std::filesystem::exists(record));
    XCloseDisplay(display);
}

// Closing waits until the floater has taken the request.
TEST_F(FloaterControlTest, CloseWaitsForTheFloater)
{
    openFloaterChannel();
    std::atomic<bool> stop{false};
    std::atomic<int> handled{0};
    os::MessageChannel floater;
    channel.close();
    ASSERT_TRUE(floater.open("QuorvanFloater", [&](const os::ChannelMessage& message) {
        if (message.kind == os::ChannelMessage::Kind::Window && message.id == 1027)
            ++handled;
        return std::int64_t(0);
    }));
    std::thread pump([&] {
        while (!stop) {
            floater.poll();
            usleep(1000);
        }
    });
    floaterClose();
    const int afterClose = handled;
    stop = true;
    pump.join();
    EXPECT_EQ(afterClose, 1);
}

// Without a floater, closing does nothing.
TEST_F(FloaterControlTest, CloseWithoutAFloaterDoesNothing)
{
    floaterClose();
    EXPECT_FALSE(floaterIsRunning());
    EXPECT_FALSE(std::filesystem::exists(record));
}

}  // namespace

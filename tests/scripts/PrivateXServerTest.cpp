// An X server of a test's own: it keeps what its last client left, and when
// it goes away under the test the test says so instead of crashing later.
#include "support/PrivateXServer.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>

#include <string>

namespace {

// Kills the server and waits until it has ended, leaving it uncollected.
void killServer(const PrivateXServer& server)
{
    kill(server.process(), SIGKILL);
    siginfo_t info{};
    waitid(P_PID, id_t(server.process()), &info, WEXITED | WNOWAIT);
}

// A window property on the root that one client leaves and a later one reads.
TEST(PrivateXServer, KeepsWhatItsLastClientLeft)
{
    PrivateXServer server;
    ASSERT_TRUE(server.running());
    Display* first = XOpenDisplay(nullptr);
    ASSERT_NE(first, nullptr);
    const Atom mark = XInternAtom(first, "QUORVAN_TEST_MARK", False);
    const unsigned char value[] = "kept";
    XChangeProperty(first, DefaultRootWindow(first), mark, XA_STRING, 8, PropModeReplace, value, 4);
    XCloseDisplay(first);

    Display* next = XOpenDisplay(nullptr);
    ASSERT_NE(next, nullptr);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(next, DefaultRootWindow(next), XInternAtom(next, "QUORVAN_TEST_MARK", False), 0, 4, False,
                       XA_STRING, &type, &format, &count, &after, &data);
    EXPECT_EQ(data ? std::string(reinterpret_cast<char*>(data), count) : std::string(), "kept");
    if (data)
        XFree(data);
    XCloseDisplay(next);
}

TEST(PrivateXServerDeathTest, ARequestToAServerThatWentAwayEndsTheProgramNamingIt)
{
    EXPECT_EXIT(
        {
            PrivateXServer server;
            Display* display = XOpenDisplay(nullptr);
            if (display == nullptr)
                _exit(2);
            killServer(server);
            XSync(display, False);
        },
        testing::ExitedWithCode(1),
        "the test's X server :[0-9]+ was killed by signal 9 .* in "
        "PrivateXServerDeathTest.ARequestToAServerThatWentAwayEndsTheProgramNamingIt");
}

void serverKilledUnderTheTest()
{
    PrivateXServer server;
    killServer(server);
}

TEST(PrivateXServer, AServerEndedBeforeTheTestIsOverFailsIt)
{
    EXPECT_NONFATAL_FAILURE(serverKilledUnderTheTest(), "was killed by signal 9");
}

}  // namespace

#include "os/DescriptorWait.h"
#include "os/WakeSignal.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

namespace {

// A pipe closed with the test.
struct Pipe {
    Pipe() { EXPECT_EQ(pipe(fds), 0); }
    ~Pipe()
    {
        for (int fd : fds) {
            if (fd >= 0)
                close(fd);
        }
    }
    int fds[2] = {-1, -1};
};

TEST(DescriptorWaitTest, NothingReadyTimesOutAndNegativeDescriptorsAreSkipped)
{
    Pipe quiet;
    EXPECT_FALSE(os::waitForDescriptors({-1, quiet.fds[0]}, 0));
    EXPECT_FALSE(os::waitForDescriptors({}, 0));
}

TEST(DescriptorWaitTest, BytesOrAClosedPeerMakeADescriptorReady)
{
    Pipe written;
    ASSERT_EQ(write(written.fds[1], "x", 1), 1);
    EXPECT_TRUE(os::waitForDescriptors({-1, written.fds[0]}, -1));

    Pipe closed;
    close(closed.fds[1]);
    closed.fds[1] = -1;
    EXPECT_TRUE(os::waitForDescriptors({closed.fds[0]}, -1));
}

// Raised on another thread, the signal ends a wait without a time limit;
// drained, it reads quiet again, however often it was raised.
TEST(DescriptorWaitTest, ASignalRaisedElsewhereEndsAnUnlimitedWaitUntilDrained)
{
    os::WakeSignal signal;
    ASSERT_GE(signal.descriptor(), 0);
    EXPECT_FALSE(signal.drain());
    std::thread raiser([&signal] {
        signal.raise();
        signal.raise();
    });
    EXPECT_TRUE(os::waitForDescriptors({signal.descriptor()}, -1));
    raiser.join();
    EXPECT_TRUE(signal.drain());
    EXPECT_FALSE(os::waitForDescriptors({signal.descriptor()}, 0));
    EXPECT_FALSE(signal.drain());
}

}  // namespace

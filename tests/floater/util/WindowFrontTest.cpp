/*
 * Checks that bringWindowToFront posts its message to the channel of the named window class, and
 * that it reports success even when nobody listens. The first test plays the window: it opens the
 * channel, sends, and polls until its handler has stored a message.
 */
#include "floater/util/WindowFront.h"
#include "os/MessageChannel.h"
#include "os/WindowClasses.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <vector>

namespace {

TEST(WindowFront, PostsTheBringForwardMessageToTheWindowsChannel)
{
    os::MessageChannel channel;
    std::vector<os::ChannelMessage> received;
    ASSERT_TRUE(channel.open(os::MAIN_WINDOW_CLASS, [&](const os::ChannelMessage& message) {
        received.push_back(message);
        return std::int64_t(0);
    }));
    EXPECT_TRUE(bringWindowToFront(os::MAIN_WINDOW_CLASS));
    // Polls up to 2000 times with a millisecond between, about two seconds, and stops early once a
    // message is in.
    for (int round = 0; round < 2000 && received.empty(); ++round) {
        channel.poll();
        usleep(1000);
    }
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, os::ChannelMessage::Kind::Window);
    EXPECT_EQ(received[0].id, os::BRING_FORWARD_MESSAGE);
}

TEST(WindowFront, IsTrueWhenNoWindowListens)
{
    // So a true result does not tell the caller that a window was reached.
    EXPECT_TRUE(bringWindowToFront(os::MAIN_WINDOW_CLASS));
}

}  // namespace

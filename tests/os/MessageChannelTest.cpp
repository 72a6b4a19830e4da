/*
 * Checks the message channel between programs, which runs over a Unix socket in a private runtime
 * folder. The fixture's channel is the receiver: it takes messages only while a test calls poll,
 * and its handler records each one and answers 42. Senders are a helper program, direct calls to
 * the static functions, or a raw connection that writes frames byte by byte. A test that waits for
 * a sender must therefore keep polling meanwhile, unless it means to show what happens without it.
 */
#include "os/MessageChannel.h"
#include "support/SpawnedProgram.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cstring>
#include <thread>

namespace {

using os::ChannelMessage;
using os::MessageChannel;

// Names the socket file too: the path ends in QuorvanTest.socket.
constexpr const char* CLASS = "QuorvanTest";

// A runtime folder of the test's own.
class MessageChannelTest : public ::testing::Test {
protected:
    // A runtime folder that others may enter is passed over for another one, so the mode must be
    // set before the first path is asked for.
    void SetUp() override { ASSERT_EQ(chmod(folder.path().c_str(), 0700), 0); }

    // Opens the channel with a handler that records what it gets and
    // answers 42.
    bool openRecording()
    {
        return channel.open(CLASS, [this](const ChannelMessage& message) {
            received.push_back(message);
            return std::int64_t(42);
        });
    }

    // Puts the program and the class first: {"exists"} becomes CHANNEL_SENDER, QuorvanTest,
    // exists.
    static std::vector<std::string> sender(std::vector<std::string> args)
    {
        args.insert(args.begin(), {CHANNEL_SENDER, CLASS});
        return args;
    }

    // A connection of the test's own, for writing raw bytes.
    static int rawConnection()
    {
        // Zeroed first, because the path is copied without its terminator; it has to be shorter
        // than sun_path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = MessageChannel::socketPath(CLASS);
        std::memcpy(address.sun_path, path.data(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }

    // Polls until the receiver has closed the raw connection; true when it
    // answered before closing.
    bool servedAndAnswered(int fd)
    {
        std::int64_t answer = 0;
        ssize_t got = -1;
        // got stays -1 while nothing has come, turns 0 when the receiver closes without an answer,
        // and is 8 for a whole one. With a millisecond between rounds, it gives up after some
        // three seconds.
        for (int round = 0; round < 3000 && got < 0; ++round) {
            channel.poll();
            // Must not block: the receiver is polled on this same thread and could never answer.
            got = recv(fd, &answer, sizeof answer, MSG_DONTWAIT);
            if (got < 0)
                usleep(1000);
        }
        close(fd);
        return got == static_cast<ssize_t>(sizeof answer);
    }

    // The order of these members matters: runtime takes its value from folder, and on destruction
    // the channel goes before the variable and the folder it depends on.
    TempFolder folder;
    ScopedEnv runtime{"XDG_RUNTIME_DIR", folder.path().c_str()};
    MessageChannel channel;
    std::vector<ChannelMessage> received;
};

// Builds the twelve bytes before a message's content: kind, id and byte count, four bytes each in
// the machine's own order. Kind 1 is a window message and 2 is copy data; nothing is checked here,
// so that wrong frames can be made.
std::string header(std::uint32_t kind, std::uint32_t id, std::uint32_t size)
{
    std::string bytes(12, '\0');
    std::memcpy(&bytes[0], &kind, 4);
    std::memcpy(&bytes[4], &id, 4);
    std::memcpy(&bytes[8], &size, 4);
    return bytes;
}

} // namespace

TEST_F(MessageChannelTest, SendFromAnotherProgramWaitsForTheHandlersAnswer)
{
    ASSERT_TRUE(openRecording());
    SpawnedProgram program(sender({"send", "copy", "66", "XAUUSD.GOODS"}));
    ASSERT_TRUE(program.started());
    // The sender waits for its answer, so the channel has to be polled until the program ends.
    ASSERT_TRUE(program.waitServing([&] { channel.poll(); }));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.output(), "42\n");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, ChannelMessage::Kind::CopyData);
    EXPECT_EQ(received[0].id, 66u);
    EXPECT_EQ(received[0].bytes, "XAUUSD.GOODS");
}

TEST_F(MessageChannelTest, PostReturnsBeforeTheReceiverLooks)
{
    ASSERT_TRUE(openRecording());
    SpawnedProgram program(sender({"post", "window", "1027"}));
    // Nothing is polled here, so the program can end only if post does not wait for the receiver.
    ASSERT_TRUE(program.waitServing([] {}));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(received.empty());
    // The message has waited in the socket since the sender ended.
    channel.poll();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, ChannelMessage::Kind::Window);
    EXPECT_EQ(received[0].id, 1027u);
    EXPECT_EQ(received[0].bytes, "");
}

TEST_F(MessageChannelTest, AWindowExistsWhileItsSocketAnswers)
{
    EXPECT_FALSE(MessageChannel::exists(CLASS));
    EXPECT_FALSE(MessageChannel::post(CLASS, ChannelMessage{ChannelMessage::Kind::Window, 1026, ""}));
    ASSERT_TRUE(openRecording());
    EXPECT_TRUE(MessageChannel::exists(CLASS));
    SpawnedProgram program(sender({"exists"}));
    ASSERT_TRUE(program.waitServing([&] { channel.poll(); }));
    EXPECT_EQ(program.exitCode(), 0);
    // Asking sends no message.
    channel.poll();
    EXPECT_TRUE(received.empty());

    // A second receiver of the class is refused while the first answers.
    MessageChannel second;
    EXPECT_FALSE(second.open(CLASS, nullptr));
    // Closing frees the class, so the second receiver can open it now.
    channel.close();
    EXPECT_FALSE(MessageChannel::exists(CLASS));
    EXPECT_TRUE(second.open(CLASS, nullptr));
}

TEST_F(MessageChannelTest, ASocketLeftBehindIsReplacedButNoOtherFile)
{
    const std::string path = MessageChannel::socketPath(CLASS);
    ASSERT_EQ(path, folder.path() + CLASS + ".socket");
    {
        // A receiver that ended without removing its socket.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.data(), path.size());
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // Closing a bound socket leaves its file in place, with nobody listening behind it.
        close(fd);
    }
    EXPECT_FALSE(MessageChannel::exists(CLASS));
    ASSERT_TRUE(openRecording());
    EXPECT_TRUE(MessageChannel::exists(CLASS));
    channel.close();
    EXPECT_FALSE(std::filesystem::exists(path));

    // An ordinary file at the socket's path makes open fail and keeps its content.
    writeWholeFile(path, "not a socket");
    EXPECT_FALSE(openRecording());
    EXPECT_EQ(readWholeFile(path), "not a socket");
}

TEST_F(MessageChannelTest, SendersOfAnotherUserAreRefused)
{
    ASSERT_TRUE(openRecording());
    // The test runs as one user: the receiver trusts another one, so this
    // process's messages come from a stranger.
    channel.setTrustedUser(getuid() + 1);
    SpawnedProgram program(sender({"send", "copy", "66", "XAUUSD.GOODS"}));
    ASSERT_TRUE(program.waitServing([&] { channel.poll(); }));
    // The sender learns of the refusal through its exit code, and the handler is not called.
    EXPECT_EQ(program.exitCode(), 1);
    EXPECT_TRUE(received.empty());

    channel.setTrustedUser(getuid());
    SpawnedProgram trusted(sender({"send", "copy", "67", "1234"}));
    ASSERT_TRUE(trusted.waitServing([&] { channel.poll(); }));
    EXPECT_EQ(trusted.exitCode(), 0);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(MessageChannelTest, EveryLengthIsChecked)
{
    ASSERT_TRUE(openRecording());
    struct Case {
        const char* what;
        std::string bytes;
    };
    // In the second row, 12 header bytes plus 0xFFFFFFFF give 11 in 32 bits, so a check of the
    // wrapped sum would let the frame through.
    const Case refused[] = {
        {"copy data beyond the limit", header(2, 66, MessageChannel::MAX_BYTES + 1)},
        {"a byte count that wraps", header(2, 66, 0xFFFFFFFF) + "abc"},
        {"a window message with bytes", header(1, 1026, 3) + "abc"},
        {"an unknown kind", header(7, 1, 0)},
        {"a header cut short", header(2, 66, 4).substr(0, 7)},
        {"bytes cut short", header(2, 66, 10) + "12345"},
    };
    for (const Case& test : refused) {
        const int fd = rawConnection();
        ASSERT_GE(fd, 0);
        ASSERT_EQ(send(fd, test.bytes.data(), test.bytes.size(), MSG_NOSIGNAL), ssize_t(test.bytes.size()));
        // Ends the sending side alone: the receiver sees that a short frame will get no more
        // bytes, while an answer could still come back.
        shutdown(fd, SHUT_WR);
        EXPECT_FALSE(servedAndAnswered(fd)) << test.what;
    }
    EXPECT_TRUE(received.empty());

    // A message may arrive in pieces; the largest one is taken whole.
    const std::string payload(MessageChannel::MAX_BYTES, 'x');
    const std::string frame = header(2, 66, MessageChannel::MAX_BYTES) + payload;
    const int fd = rawConnection();
    // Writes on its own thread, since send may block until the polling below makes room. The last
    // piece is whatever remains of the frame.
    std::thread writer([&] {
        for (size_t at = 0; at < frame.size(); at += 5000)
            send(fd, frame.data() + at, std::min<size_t>(5000, frame.size() - at), MSG_NOSIGNAL);
    });
    EXPECT_TRUE(servedAndAnswered(fd));
    writer.join();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].bytes, payload);

    // A sender refuses what a receiver would.
    std::int64_t answer = 0;
    // One byte more than MAX_BYTES.
    EXPECT_FALSE(MessageChannel::send(CLASS, ChannelMessage{ChannelMessage::Kind::CopyData, 66, payload + "y"},
                                      &answer, 100));
    EXPECT_FALSE(MessageChannel::post(CLASS, ChannelMessage{ChannelMessage::Kind::Window, 1026, "x"}));
}

TEST_F(MessageChannelTest, SendGivesUpWhenNoAnswerComes)
{
    ASSERT_TRUE(openRecording());
    // A value other than zero, to show that a failed send leaves the answer untouched.
    std::int64_t answer = 7;
    // Nobody polls the receiver.
    EXPECT_FALSE(MessageChannel::send(CLASS, ChannelMessage{ChannelMessage::Kind::Window, 1027, ""}, &answer, 50));
    EXPECT_EQ(answer, 7);
}

TEST_F(MessageChannelTest, WithoutARuntimeFolderAPrivateFolderUnderTheTemporaryOne)
{
    // For the effective user 1000 this is quorvan-1000 inside the test's folder.
    const std::string own = folder.path() + "quorvan-" + std::to_string(geteuid());
    ScopedEnv temporary("TMPDIR", folder.path().c_str());
    for (const char* unusable : {static_cast<const char*>(nullptr), "relative", "/nonexistent/run"}) {
        ScopedEnv noRuntime("XDG_RUNTIME_DIR", unusable);
        EXPECT_EQ(MessageChannel::socketPath(CLASS), own + "/" + CLASS + ".socket");
        struct stat info{};
        // No channel was opened, so asking for the path is what made the folder, with access for
        // its owner alone.
        ASSERT_EQ(stat(own.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0700u);
    }
    // A runtime folder that others may enter is not used either.
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    EXPECT_EQ(MessageChannel::socketPath(CLASS), own + "/" + CLASS + ".socket");
    // Nor a folder of ours that others may enter.
    ASSERT_EQ(chmod(own.c_str(), 0755), 0);
    // With both folders ruled out there is no path at all, and open fails as well.
    EXPECT_EQ(MessageChannel::socketPath(CLASS), "");
    EXPECT_FALSE(openRecording());
    ASSERT_EQ(chmod(own.c_str(), 0700), 0);
    ASSERT_EQ(chmod(folder.path().c_str(), 0700), 0);

    // A class name that would lead out of the folder, or an empty one, gives no path.
    EXPECT_EQ(MessageChannel::socketPath("../Quorvan"), "");
    EXPECT_EQ(MessageChannel::socketPath(""), "");
}

#include "os/ProgramStart.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The signals a process blocks or ignores, from its status file.
uint64_t signalMask(const std::string& status, const std::string& field)
{
    const size_t at = status.find(field + ":\t");
    return at == std::string::npos ? ~uint64_t(0) : std::strtoull(status.c_str() + at + field.size() + 2, nullptr, 16);
}

uint64_t bit(int signalNumber) { return uint64_t(1) << (signalNumber - 1); }

TEST(ProgramStart, ArgumentsPassAsTheyAreWithNothingElseInherited)
{
    TempFolder temp;
    const std::string out = temp.path("argument");
    const std::string status = temp.path("status");
    // A descriptor of this process that a child would inherit by default.
    const int open = ::open(temp.path("open").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(open, 3);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction previous {};
    sigaction(SIGUSR2, &ignore, &previous);

    os::ProgramStarter starter;
    ASSERT_TRUE(starter.ready());
    const std::string descriptor = "/proc/self/fd/" + std::to_string(open);
    // The shell reads its own status with builtins only: while it waits for
    // a child (cat) it blocks every signal itself, which would hide what it
    // was started with.
    std::string script = "printf '%s' \"$1\" > \"$2\"; "
                         "while read -r line; do echo \"$line\"; done < /proc/$$/status > \"$3\"; "
                         "test -e " + descriptor + " && echo inherited >> \"$3\"; exit 7";
    std::string argument = "a b; rm -rf \"$HOME\" $(reboot)";
    char* arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), script.data(), const_cast<char*>("sh"),
                         argument.data(), const_cast<char*>(out.c_str()), const_cast<char*>(status.c_str()), nullptr};
    // Found in PATH.
    const pid_t child = starter.start("sh", arguments);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    sigaction(SIGUSR2, &previous, nullptr);
    close(open);
    ASSERT_GT(child, 0);
    EXPECT_EQ(os::waitForProgram(child), 7);

    EXPECT_EQ(readWholeFile(out), argument);
    const std::string seen = readWholeFile(status);
    EXPECT_EQ(seen.find("inherited"), std::string::npos);
    EXPECT_EQ(signalMask(seen, "SigBlk") & bit(SIGUSR1), 0u);
    EXPECT_EQ(signalMask(seen, "SigIgn") & bit(SIGUSR2), 0u);
}

TEST(ProgramStart, AMissingProgramDoesNotStart)
{
    os::ProgramStarter starter;
    char* arguments[] = {const_cast<char*>("missing"), nullptr};
    EXPECT_EQ(starter.start("/nonexistent/quorvan-missing", arguments), -1);
    EXPECT_EQ(starter.start("quorvan-missing-program", arguments), -1);
    EXPECT_EQ(starter.start(nullptr, arguments), -1);
}

TEST(ProgramStart, EndedProgramsAreCollected)
{
    os::ProgramStarter starter;
    char* arguments[] = {const_cast<char*>("true"), nullptr};
    const pid_t child = starter.start("true", arguments);
    ASSERT_GT(child, 0);
    while (!os::programEnded(child))
        usleep(1000);
    // Collected: it cannot be waited for again.
    EXPECT_EQ(os::waitForProgram(child), -1);
}

}  // namespace

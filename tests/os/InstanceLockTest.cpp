/*
 * Checks that a named lock has one holder at a time, within a process and between processes. The
 * fixture points XDG_RUNTIME_DIR at a temporary folder before each test and puts the old value
 * back afterwards, so locks of a running program do not interfere.
 */
#include "os/InstanceLock.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A runtime folder of the test's own.
class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        chmod(m_folder.path().c_str(), 0700);
        const char* before = std::getenv("XDG_RUNTIME_DIR");
        // Tells an unset variable from an empty one, which TearDown has to restore differently.
        m_had = before != nullptr;
        m_saved = before ? before : "";
        setenv("XDG_RUNTIME_DIR", m_folder.path().c_str(), 1);
    }
    void TearDown() override
    {
        if (m_had)
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }

    TempFolder m_folder;
    std::string m_saved;
    bool m_had = false;
};

TEST_F(InstanceLockTest, OneHolderAtATime)
{
    os::InstanceLock first("quorvan");
    ASSERT_TRUE(first.held());
    os::InstanceLock second("quorvan");
    EXPECT_FALSE(second.held());
    // Another name is another lock.
    EXPECT_TRUE(os::InstanceLock("QuorvanFloater").held());
    first.release();
    EXPECT_TRUE(os::InstanceLock("quorvan").held());
}

TEST_F(InstanceLockTest, ALockDiesWithItsHolder)
{
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        os::InstanceLock lock("quorvan");
        const char held = lock.held() ? 'y' : 'n';
        (void)!write(ready[1], &held, 1);
        // Keeps the lock held until SIGKILL comes, which lets no destructor run: the lock has to
        // go without the holder's help.
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried its lock, so the check below cannot run too early.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_FALSE(os::InstanceLock("quorvan").held());
    kill(holder, SIGKILL);
    // kill does not wait for the process to end; waitpid does, and the lock is tried again only
    // after that.
    waitpid(holder, nullptr, 0);
    EXPECT_TRUE(os::InstanceLock("quorvan").held());
    close(ready[0]);
    close(ready[1]);
}

TEST_F(InstanceLockTest, NamesThatAreNoPlainFileNamesAreRefused)
{
    for (const char* name : {"", "../quorvan", "a/b", "quorvan.lock"})
        EXPECT_FALSE(os::InstanceLock(name).held()) << name;
}

}  // namespace

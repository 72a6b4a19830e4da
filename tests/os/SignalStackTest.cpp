#include "os/SignalStack.h"
#include "support/OverflowProbe.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace {

TEST(SignalStack, AThreadWithOneRunsItsHandlerAfterAnOverflow)
{
    EXPECT_EQ(overflowProbe([] {
                  std::thread([] {
                      os::useSignalStack();
                      useUpTheStack(0);
                  }).detach();
              }),
              kOverflowCaught);
#ifndef __SANITIZE_ADDRESS__
    // The sanitizer gives every thread a stack of its own: only without it
    // does a thread lack one.
    EXPECT_EQ(overflowProbe([] { std::thread([] { useUpTheStack(0); }).detach(); }), -SIGSEGV);
#endif
}

TEST(SignalStack, ASecondCallKeepsTheStack)
{
    std::thread([] {
        ASSERT_TRUE(os::useSignalStack());
        stack_t first{};
        sigaltstack(nullptr, &first);
        ASSERT_TRUE(os::useSignalStack());
        stack_t second{};
        sigaltstack(nullptr, &second);
        EXPECT_FALSE(first.ss_flags & SS_DISABLE);
        EXPECT_EQ(first.ss_sp, second.ss_sp);
#ifndef __SANITIZE_ADDRESS__
        // The sanitizer's own stack, smaller, is kept under it.
        EXPECT_GE(first.ss_size, size_t(64 * 1024));
#endif
    }).join();
}

}  // namespace

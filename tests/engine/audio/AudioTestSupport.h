#pragma once

#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

// Runs the scheduler, as the frame loop would, until `done` holds; false when
// it still does not after `limit`. Sounds play in real time on OpenAL's null
// output, so waiting for them to end takes as long as they last.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        scheduler->update(0.05f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// One run of the scheduler.
inline void pumpOnce()
{
    engine::Director::getInstance()->getScheduler()->update(0.05f);
}

// Runs `body` in a fresh process of this test program, for what must start
// from a process without an audio engine (or may leave sounds playing for
// good). Failures inside are reported through the exit status.
inline void runInOwnProcess(const std::function<void()>& body)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            // The child leaves without the usual clean-up: its sounds may
            // still be playing.
            kTempHome->TearDown();
            std::fflush(nullptr);
            std::quick_exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

// Everything the code under test prints on the standard output and error
// while the object lives.
class OutputCapture {
public:
    OutputCapture()
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
    }
    std::string text()
    {
        std::fflush(nullptr);
        return ::testing::internal::GetCapturedStdout() + ::testing::internal::GetCapturedStderr();
    }
};

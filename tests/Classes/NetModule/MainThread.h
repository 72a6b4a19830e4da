#pragma once

#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"

#include <chrono>
#include <thread>

// Runs the main thread's frames (the scheduler with `step` seconds each)
// until `done` holds; false when it does not within 20 s of real time, which
// is a failed test, never a wait the test relies on.
template <class Done>
bool runFramesUntil(Done done, float step = 0.0f)
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        scheduler->update(step);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

#pragma once

#include "engine/director/Application.h"

// An application whose launch succeeds at once, for tests of what the
// engine asks of the application object.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// A performance counter of ten million ticks a second that stands still
// unless the test moves it, and never sleeps.
class TenMillionClock : public engine::FrameClock {
public:
    int64_t frequency() const override { return 10000000; }
    int64_t counter() override { return now; }
    void sleepOneMillisecond() override {}

    int64_t now = 0;
};

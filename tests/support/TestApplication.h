#pragma once

#include "engine/core/Clock.h"
#include "engine/director/Application.h"
#include "os/DescriptorWait.h"

#include <string>
#include <vector>

// An application whose launch succeeds at once, for tests of what the
// engine asks of the application object.
class TestApplication : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// Opens no browser: the addresses asked for are kept.
struct RecordingApplication : TestApplication {
    bool openURL(const std::string& url) override
    {
        urls.push_back(url);
        return true;
    }
    std::vector<std::string> urls;
};

// A performance counter of ten million ticks a second that stands still
// unless the test moves it, and never sleeps. While one is installed
// (InstalledClock) it is the engine's clock.
class TenMillionClock : public engine::Clock {
public:
    int64_t frequency() const override { return 10000000; }
    int64_t counter() override { return now; }
    void sleepMilliseconds(int) override {}
    // Whether a descriptor is ready now.
    bool waitForInput(const std::vector<int>& descriptors, int) override
    {
        return os::waitForDescriptors(descriptors, 0);
    }

    int64_t now = 0;
};

// Makes the clock the engine's for as long as it lives.
class InstalledClock {
public:
    explicit InstalledClock(engine::Clock& clock) { engine::Clock::set(&clock); }
    ~InstalledClock() { engine::Clock::set(nullptr); }
    InstalledClock(const InstalledClock&) = delete;
    InstalledClock& operator=(const InstalledClock&) = delete;
};

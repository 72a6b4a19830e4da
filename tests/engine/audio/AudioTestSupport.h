#pragma once

#include "engine/audio/AudioEngineImpl.h"
#include "engine/director/Director.h"
#include "engine/core/Scheduler.h"
#include "support/TempHome.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alext.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

// While one lives, audio engines made afterwards play into memory, and time
// passes for their sounds only as the test renders it: a sound lasts as many
// steps as it is long, however busy the machine is.
class RenderedOutput {
public:
    static constexpr int kRate = 44100;

    RenderedOutput() { engine::experimental::AudioEngineImpl::setDeviceOpener(open); }
    ~RenderedOutput()
    {
        engine::experimental::AudioEngineImpl::setDeviceOpener(nullptr);
        device() = nullptr;
    }
    RenderedOutput(const RenderedOutput&) = delete;
    RenderedOutput& operator=(const RenderedOutput&) = delete;

    // Whether an engine plays into memory now.
    static bool active() { return device() != nullptr; }

    // Plays a tenth of a second of every sound, then gives the streamed ones
    // up to `refillLimit` to queue what replaces their played chunks (three
    // of a tenth of a second each are queued); false when one did not.
    static bool step(std::chrono::milliseconds refillLimit)
    {
        std::vector<short> frames(2 * kRate / 10);
        alcRenderSamplesSOFT(device(), frames.data(), kRate / 10);
        const auto end = std::chrono::steady_clock::now() + refillLimit;
        while (playedChunksWaiting()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

private:
    static ALCdevice*& device()
    {
        static ALCdevice* rendered = nullptr;
        return rendered;
    }

    static ALCdevice* open(const ALCint** contextAttributes)
    {
        static const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                            ALC_SHORT_SOFT, ALC_FREQUENCY, kRate, 0};
        *contextAttributes = attributes;
        device() = alcLoopbackOpenDeviceSOFT(nullptr);
        return device();
    }

    // Whether a playing streamed sound has played chunks not yet replaced.
    static bool playedChunksWaiting()
    {
        for (ALuint source = 1; source < 256; ++source) {
            if (!alIsSource(source))
                continue;
            ALint state = AL_INITIAL, processed = 0;
            alGetSourcei(source, AL_SOURCE_STATE, &state);
            alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
            if (state == AL_PLAYING && processed > 0)
                return true;
        }
        return false;
    }
};

// Runs the scheduler, as the frame loop would, until `done` holds; false when
// it still does not after `limit`. Into a rendered output each run plays a
// step of sound; OpenAL's null output plays in real time.
inline bool pumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        scheduler->update(0.05f);
        // A stream at its end has nothing more to queue: its wait is short.
        if (RenderedOutput::active())
            RenderedOutput::step(std::chrono::milliseconds(100));
        else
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

/*
 * Drives one AudioCache at a time through its decoding and checks the state, the frame counts and
 * the callbacks it ends with. Most tests call readDataTask() on their own thread, so the result
 * can be read right after it; load callbacks wait for the scheduler, which pumpOnce() steps.
 * Sounds come either from files in a temporary folder or from FakeDecoder, put in place with
 * setDecoderMaker() and told by g_sound what to report and deliver.
 */
#include "AudioTestSupport.h"
#include "SoundFiles.h"
#include "support/TempFolder.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace engine::experimental;

namespace {

class AudioCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AudioEngine::ensureEngine()); }
    // The maker is shared by all caches: left in place, it would hand fakes to later tests in the
    // same process.
    void TearDown() override { AudioCache::setDecoderMaker(nullptr); }

    TempFolder folder;
};

// A decoder that reports a format and a length of its own choosing and
// delivers another number of frames (each sample its frame's number).
struct FakeSound {
    unsigned rate = 22050;
    unsigned channels = 1;
    unsigned reported = 0;
    unsigned delivered = 0;
};
// make() gets nothing but a path, so the sound is passed through this global. Set it before
// readDataTask() and leave it until the decoder is done, as read() and seek() look at it again.
FakeSound g_sound;

class FakeDecoder : public AudioDecoder {
public:
    bool open(const char*) override
    {
        m_sampleRate = g_sound.rate;
        m_channelCount = g_sound.channels;
        m_bytesPerFrame = 2 * g_sound.channels;
        m_totalFrames = g_sound.reported;
        m_isOpened = true;
        return true;
    }
    void close() override { m_isOpened = false; }
    unsigned read(unsigned frames, char* buffer) override
    {
        // Cannot wrap below zero: seek() refuses positions past delivered and read() advances by
        // count at most. With 1300 delivered and 1000 read, a request for 500 gets 300.
        const unsigned count = std::min(frames, g_sound.delivered - m_position);
        for (unsigned frame = 0; frame < count; ++frame) {
            const int16_t sample = int16_t(m_position + frame);
            for (unsigned channel = 0; channel < g_sound.channels; ++channel)
                std::memcpy(buffer + (size_t(frame) * g_sound.channels + channel) * 2, &sample, 2);
        }
        m_position += count;
        return count;
    }
    bool seek(unsigned frame) override
    {
        // The end itself is a valid position; a read from there returns 0.
        if (frame > g_sound.delivered)
            return false;
        m_position = frame;
        return true;
    }
    unsigned tell() const override { return m_position; }

    static AudioDecoder* make(const char*) { return new FakeDecoder(); }

private:
    unsigned m_position = 0;
};

}  // namespace

TEST_F(AudioCacheTest, OneMebibyteOfPcmIsHeldWholeAndOneFrameMoreIsStreamed)
{
    struct Case {
        long frames;
        unsigned chunkFrames;
    };
    // Stereo 16-bit: 4 bytes a frame, 262,144 frames make 1,048,576 bytes.
    for (Case c : {Case{262144, 0}, Case{262145, 4410}}) {
        const std::string path = folder.path(std::to_string(c.frames) + ".ogg");
        ASSERT_TRUE(writeOggTone(path, 2, 44100, c.frames));
        AudioCache cache(path, engine::Director::getInstance()->getScheduler());
        cache.readDataTask();
        EXPECT_EQ(cache.getState(), AudioCache::State::READY) << c.frames;
        // 0 means held whole; otherwise a chunk is a tenth of a second, 4410 frames at 44100 Hz.
        EXPECT_EQ(cache.getChunkFrames(), c.chunkFrames) << c.frames;
        EXPECT_EQ(cache.getTotalFrames(), static_cast<unsigned>(c.frames));
    }
}

TEST_F(AudioCacheTest, FailedDecodingAnswersEveryLoadCallbackOnceWithFalseOnTheMainThread)
{
    for (const char* name : {"noise.ogg", "noise.wav", "missing.mp3"}) {
        const std::string path = folder.path(name);
        if (std::string(name) != "missing.mp3")
            writeWholeFile(path, std::string(3000, 'n'));
        AudioCache cache(path, engine::Director::getInstance()->getScheduler());
        int calls = 0;
        bool result = true;
        std::thread::id thread;
        cache.addLoadCallback([&](bool ok) {
            ++calls;
            result = ok;
            thread = std::this_thread::get_id();
        });
        bool played = false;
        cache.addPlayCallback([&]() { played = true; });

        // join() makes the worker's writes visible here. The play callback has run by now even
        // though decoding failed, while the load callback still waits for the scheduler.
        std::thread([&cache]() { cache.readDataTask(); }).join();
        EXPECT_EQ(cache.getState(), AudioCache::State::FAILED) << name;
        EXPECT_TRUE(played) << name;
        EXPECT_EQ(calls, 0) << name;

        pumpOnce();
        pumpOnce();
        EXPECT_EQ(calls, 1) << name;
        EXPECT_FALSE(result) << name;
        EXPECT_EQ(thread, std::this_thread::get_id()) << name;

        int lateCalls = 0;
        // A cache that has already failed answers inside addLoadCallback(). The sum tells the
        // cases apart: 1 is a single false, 2 would be two of them, 100 a true.
        cache.addLoadCallback([&](bool ok) { lateCalls += ok ? 100 : 1; });
        EXPECT_EQ(lateCalls, 1) << name;
    }
}

TEST_F(AudioCacheTest, FramesPastTheReportedEndAreKeptAndMissingOnesAreSilent)
{
    AudioCache::setDecoderMaker(FakeDecoder::make);
    // The total is the larger of both lengths: 1000 reported and 1300 delivered give 1300, 1000
    // and 600 give 1000.
    const struct {
        unsigned reported;
        unsigned delivered;
        unsigned total;
    } cases[] = {{1000, 1000, 1000}, {1000, 1300, 1300}, {1000, 600, 1000}, {0, 500, 500}};
    for (const auto& c : cases) {
        g_sound = FakeSound{22050, 2, c.reported, c.delivered};
        AudioCache cache(folder.path("fake.ogg"), engine::Director::getInstance()->getScheduler());
        cache.readDataTask();
        EXPECT_EQ(cache.getState(), AudioCache::State::READY) << c.reported << " " << c.delivered;
        EXPECT_EQ(cache.getTotalFrames(), c.total) << c.reported << " " << c.delivered;
        EXPECT_EQ(cache.getChunkFrames(), 0u);
    }
}

// Rates from 1000 to 192000 Hz with one or two channels are accepted. The first refused row, at
// 510 bytes a frame, has 214,748,364 frames in a tenth of a second, about 109.5 billion bytes.
TEST_F(AudioCacheTest, FormatsOpenALCannotPlayFailTheSoundNotTheProgram)
{
    AudioCache::setDecoderMaker(FakeDecoder::make);
    // The first once asked for 109 GB a chunk and ended the program.
    const FakeSound refused[] = {
        {2147483647, 255, 4000000000u, 10}, {44100, 3, 1000, 1000}, {44100, 0, 1000, 1000},
        {999, 1, 1000, 1000},               {192001, 2, 1000, 1000}, {0, 1, 1000, 1000},
    };
    for (const FakeSound& sound : refused) {
        g_sound = sound;
        AudioCache cache(folder.path("fake.ogg"), engine::Director::getInstance()->getScheduler());
        cache.readDataTask();
        EXPECT_EQ(cache.getState(), AudioCache::State::FAILED) << sound.rate << " Hz " << sound.channels;
    }
    for (const FakeSound& sound : {FakeSound{1000, 1, 100, 100}, FakeSound{192000, 2, 100, 100}}) {
        g_sound = sound;
        AudioCache cache(folder.path("fake.ogg"), engine::Director::getInstance()->getScheduler());
        cache.readDataTask();
        EXPECT_EQ(cache.getState(), AudioCache::State::READY) << sound.rate << " Hz " << sound.channels;
    }
}

TEST_F(AudioCacheTest, LoadCallbacksOfACacheDestroyedBeforeTheyRunAreDropped)
{
    const std::string path = folder.path("tone.ogg");
    ASSERT_TRUE(writeOggTone(path, 1, 22050, 2000));
    int calls = 0;
    {
        AudioCache cache(path, engine::Director::getInstance()->getScheduler());
        cache.addLoadCallback([&](bool) { ++calls; });
        cache.readDataTask();
        // The cache is ready with its load callback still pending when the block ends; the step
        // after it must not call into the destroyed cache.
        EXPECT_EQ(cache.getState(), AudioCache::State::READY);
    }
    pumpOnce();
    EXPECT_EQ(calls, 0);
}

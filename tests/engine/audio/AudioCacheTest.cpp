#include "AudioTestSupport.h"
#include "SoundFiles.h"
#include "support/TempFolder.h"

#include "engine/audio/AudioCache.h"
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

using namespace engine::experimental;

namespace {

class AudioCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(AudioEngine::ensureEngine()); }

    TempFolder folder;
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
        cache.addLoadCallback([&](bool ok) { lateCalls += ok ? 100 : 1; });
        EXPECT_EQ(lateCalls, 1) << name;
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
        EXPECT_EQ(cache.getState(), AudioCache::State::READY);
    }
    pumpOnce();
    EXPECT_EQ(calls, 0);
}

#include "support/TestApplication.h"
#include "AudioTestSupport.h"
#include "SoundFiles.h"
#include "support/TempFolder.h"

#include "engine/audio/AudioEngine.h"

#include <AL/al.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>
#include <vector>

using namespace engine::experimental;

// Every test runs in a process of its own: the engine keeps its tables and
// its device for the life of the process, and looping sounds never end.
// Tests that play sounds render them: their time passes step by step.

namespace {

// A tenth of a second of tone.
std::string shortTone(const TempFolder& folder, const std::string& name = "short.ogg")
{
    std::string path = folder.path(name);
    EXPECT_TRUE(writeOggTone(path, 1, 22050, 2205));
    return path;
}

// A file whose decoding fails, already known to fail: every start of it
// gets an id that the next pass frees.
std::string knownBadFile(const TempFolder& folder)
{
    std::string path = folder.write("bad.ogg", std::string(2000, 'b'));
    bool answered = false;
    AudioEngine::preload(path, [&answered](bool) { answered = true; });
    EXPECT_TRUE(pumpUntil([&answered]() { return answered; }));
    return path;
}

// Lets the periodic pass run at least once: a pass scheduled only now starts
// counting at the next scheduler step.
void runPass()
{
    pumpOnce();
    pumpOnce();
}

// How many more ids the engine takes now, found by filling the table with
// starts of the bad file and letting one pass free them again.
int freeSlots(const std::string& badFile)
{
    int count = 0;
    while (count <= 32 && AudioEngine::play2d(badFile) != AudioEngine::INVALID_AUDIO_ID)
        ++count;
    runPass();
    return count;
}

// Runs the frame loop until the sounds of every id have ended and their ids
// are free again.
bool everyIdFreed(const std::string& badFile)
{
    return pumpUntil([&badFile]() { return freeSlots(badFile) == 32; });
}

// Runs the frame loop while `tenths` tenths of a second of sound are
// rendered, each after the streamed sounds were refilled.
void playFor(int tenths)
{
    ASSERT_TRUE(RenderedOutput::active());
    for (int i = 0; i < tenths; ++i) {
        pumpOnce();
        ASSERT_TRUE(RenderedOutput::step(std::chrono::seconds(5))) << "no refill after " << i << " tenths";
    }
}

// One frame more than is held whole (stereo 16-bit), at a rate high enough
// that it lasts under a second and a half.
std::string streamedTone(const TempFolder& folder)
{
    std::string path = folder.path("long.ogg");
    EXPECT_TRUE(writeOggTone(path, 2, 192000, 262145));
    return path;
}

// Gain of every OpenAL source that is playing now.
std::multiset<float> playingGains()
{
    std::multiset<float> gains;
    for (ALuint source = 1; source < 256; ++source) {
        if (!alIsSource(source))
            continue;
        ALint state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING)
            continue;
        float gain = -1.0f;
        alGetSourcef(source, AL_GAIN, &gain);
        gains.insert(gain);
    }
    return gains;
}

}  // namespace

TEST(AudioEngineTest, PreloadAnswersOnceOnTheMainThreadThenAtOnce)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string path = shortTone(folder);
        std::vector<bool> answers;
        std::thread::id thread;
        AudioEngine::preload(path, [&](bool ok) {
            answers.push_back(ok);
            thread = std::this_thread::get_id();
        });
        AudioEngine::preload(path);
        EXPECT_TRUE(pumpUntil([&]() { return !answers.empty(); }));
        pumpOnce();
        EXPECT_EQ(answers, std::vector<bool>{true});
        EXPECT_EQ(thread, std::this_thread::get_id());

        bool again = false;
        AudioEngine::preload(path, [&again](bool ok) { again = ok; });
        EXPECT_TRUE(again);
    });
}

TEST(AudioEngineTest, PreloadOfAMissingFileAnswersFalseBeforeItReturns)
{
    runInOwnProcess([]() {
        TempFolder folder;
        int calls = 0;
        bool result = true;
        AudioEngine::preload(folder.path("missing.ogg"), [&](bool ok) {
            ++calls;
            result = ok;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(result);
        AudioEngine::preload(folder.path("missing.ogg"));
    });
}

TEST(AudioEngineTest, PreloadOfFilesThatCannotBeDecodedAnswersFalseOncePerCallback)
{
    runInOwnProcess([]() {
        TempFolder folder;
        folder.write("noise.ogg", std::string(4000, 'n'));
        folder.write("tone.wav", std::string(4000, 'w'));
        std::map<std::string, std::vector<bool>> answers;
        for (const char* name : {"noise.ogg", "tone.wav", "noise.ogg"})
            AudioEngine::preload(folder.path(name), [&answers, name](bool ok) { answers[name].push_back(ok); });
        EXPECT_TRUE(pumpUntil([&]() { return answers.size() == 2 && answers["noise.ogg"].size() == 2; }));
        pumpOnce();
        EXPECT_EQ(answers["noise.ogg"], (std::vector<bool>{false, false}));
        EXPECT_EQ(answers["tone.wav"], (std::vector<bool>{false}));
    });
}

TEST(AudioEngineTest, StartOfAMissingFileIsRefusedWithoutAMessage)
{
    runInOwnProcess([]() {
        TempFolder folder;
        ASSERT_TRUE(AudioEngine::ensureEngine());
        OutputCapture output;
        EXPECT_EQ(AudioEngine::play2d(folder.path("missing.ogg")), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(output.text(), "");
    });
}

TEST(AudioEngineTest, ThirtyTwoIdsFillTheEngineUntilAPassFreesThem)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        const std::string path = shortTone(folder);
        std::set<int> ids;
        for (int i = 0; i < 32; ++i)
            ids.insert(AudioEngine::play2d(path));
        EXPECT_EQ(ids.size(), 32u);
        EXPECT_EQ(ids.count(AudioEngine::INVALID_AUDIO_ID), 0u);

        OutputCapture output;
        EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NE(output.text().find("Fail to play " + path + " cause by limited max instance of AudioEngine"),
                  std::string::npos);

        // Ids leave only through the pass, once their sounds have ended.
        int next = AudioEngine::INVALID_AUDIO_ID;
        EXPECT_TRUE(pumpUntil([&]() { return (next = AudioEngine::play2d(path)) != AudioEngine::INVALID_AUDIO_ID; }));
        EXPECT_EQ(ids.count(next), 0u);
    });
}

TEST(AudioEngineTest, ALoopingSoundKeepsItsSlot)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        ASSERT_NE(AudioEngine::play2d(shortTone(folder), true), AudioEngine::INVALID_AUDIO_ID);
        ASSERT_TRUE(pumpUntil([]() { return playingGains().size() == 1; }));
        // Several times the sound's length.
        playFor(5);
        EXPECT_EQ(freeSlots(bad), 31);
        EXPECT_EQ(playingGains().size(), 1u);
    });
}

TEST(AudioEngineTest, ProfilesLimitCountAndDelay)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string path = shortTone(folder);
        // The engine's clock in seconds: ten million ticks make one.
        TenMillionClock clock;
        InstalledClock installed(clock);
        clock.now = 1000000000;

        AudioProfile counted;
        counted.name = "counted";
        counted.maxInstances = 2;
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &counted), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &counted), AudioEngine::INVALID_AUDIO_ID);
        {
            OutputCapture output;
            EXPECT_EQ(AudioEngine::play2d(path, false, 1.0f, &counted), AudioEngine::INVALID_AUDIO_ID);
            EXPECT_NE(output.text().find("Fail to play " + path + " cause by limited max instance of AudioProfile"),
                      std::string::npos);
        }
        // The latest profile of a name holds: 0 means no limit.
        counted.maxInstances = 0;
        for (int i = 0; i < 4; ++i)
            EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &counted), AudioEngine::INVALID_AUDIO_ID);

        AudioProfile paced;
        paced.name = "paced";
        paced.minDelay = 1.0;
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &paced), AudioEngine::INVALID_AUDIO_ID);
        clock.now = 1010000000;
        {
            OutputCapture output;
            EXPECT_EQ(AudioEngine::play2d(path, false, 1.0f, &paced), AudioEngine::INVALID_AUDIO_ID);
            EXPECT_NE(output.text().find("Fail to play " + path + " cause by limited minimum delay"),
                      std::string::npos);
        }
        clock.now = 1010010000;
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &paced), AudioEngine::INVALID_AUDIO_ID);

        // A delay of 0.0001 or less never limits.
        paced.minDelay = 0.0001;
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &paced), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NE(AudioEngine::play2d(path, false, 1.0f, &paced), AudioEngine::INVALID_AUDIO_ID);
    });
}

TEST(AudioEngineTest, ProfileCountFollowsTheSoundsThatAreStillRecorded)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        AudioProfile single;
        single.name = "single";
        single.maxInstances = 1;
        EXPECT_NE(AudioEngine::play2d(bad, false, 1.0f, &single), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(AudioEngine::play2d(bad, false, 1.0f, &single), AudioEngine::INVALID_AUDIO_ID);
        runPass();
        EXPECT_NE(AudioEngine::play2d(bad, false, 1.0f, &single), AudioEngine::INVALID_AUDIO_ID);
    });
}

TEST(AudioEngineTest, VolumeIsClampedToZeroAndOne)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        const std::string path = shortTone(folder);
        ASSERT_NE(AudioEngine::play2d(path, true, -0.5f), AudioEngine::INVALID_AUDIO_ID);
        ASSERT_NE(AudioEngine::play2d(path, true, 2.0f), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(pumpUntil([]() { return playingGains().size() == 2; }));
        EXPECT_EQ(playingGains(), (std::multiset<float>{0.0f, 1.0f}));
    });
}

TEST(AudioEngineTest, SoundsThatEndAreFreedWhetherTheyStartedBeforeOrAfterDecoding)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        const std::string path = shortTone(folder);
        // Both starts come while the file is still being decoded (or just
        // after); the third comes once it is ready.
        int first = AudioEngine::play2d(path);
        int second = AudioEngine::play2d(path);
        EXPECT_NE(first, AudioEngine::INVALID_AUDIO_ID);
        EXPECT_NE(second, first);
        bool ready = false;
        AudioEngine::preload(path, [&ready](bool ok) { ready = ok; });
        EXPECT_TRUE(pumpUntil([&ready]() { return ready; }));
        EXPECT_NE(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);

        EXPECT_TRUE(everyIdFreed(bad));
    });
}

TEST(AudioEngineTest, AFileThatFailsToDecodeStillGetsAnIdThatTheNextPassFrees)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        EXPECT_NE(AudioEngine::play2d(bad), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_EQ(freeSlots(bad), 31);
        EXPECT_EQ(freeSlots(bad), 32);
    });
}

TEST(AudioEngineTest, ThePassRunsAgainAfterTheDirectorUnscheduledEverything)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        EXPECT_NE(AudioEngine::play2d(bad), AudioEngine::INVALID_AUDIO_ID);
        // A reset of the Director drops every timer, the engine's pass too,
        // while a player still waits for it: the next sounds schedule it
        // again, and every id is freed.
        engine::Director::getInstance()->getScheduler()->unscheduleAll();
        EXPECT_EQ(freeSlots(bad), 31);
        EXPECT_EQ(freeSlots(bad), 32);
    });
}

TEST(AudioEngineTest, AVeryShortSoundStartsAndIsFreed)
{
    // In real time: the sound may end before the engine first looks.
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        const std::string path = folder.path("blip.ogg");
        ASSERT_TRUE(writeOggTone(path, 2, 44100, 8));
        for (int i = 0; i < 8; ++i)
            EXPECT_NE(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(everyIdFreed(bad));
    });
}

TEST(AudioEngineTest, AStreamedSoundPlaysToItsEndAndIsFreed)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        EXPECT_NE(AudioEngine::play2d(streamedTone(folder)), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(pumpUntil([]() { return playingGains().size() == 1; }));
        EXPECT_TRUE(everyIdFreed(bad));
    });
}

TEST(AudioEngineTest, ALoopingStreamKeepsPlayingPastItsQueuedChunks)
{
    runInOwnProcess([]() {
        RenderedOutput rendered;
        TempFolder folder;
        EXPECT_NE(AudioEngine::play2d(streamedTone(folder), true), AudioEngine::INVALID_AUDIO_ID);
        EXPECT_TRUE(pumpUntil([]() { return playingGains().size() == 1; }));
        // The three queued chunks last 0.3 s; without refills the source
        // would have stopped long before.
        playFor(10);
        EXPECT_EQ(playingGains().size(), 1u);
    });
}

TEST(AudioEngineTest, WithoutADeviceEverythingIsRefusedQuietlyAndRetried)
{
    runInOwnProcess([]() {
        setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
        TempFolder folder;
        const std::string path = shortTone(folder);
        bool called = false;
        OutputCapture output;
        for (int i = 0; i < 2; ++i) {
            EXPECT_FALSE(AudioEngine::ensureEngine());
            EXPECT_EQ(AudioEngine::play2d(path), AudioEngine::INVALID_AUDIO_ID);
            AudioEngine::preload(path, [&called](bool) { called = true; });
            AudioEngine::preload(folder.path("missing.ogg"), [&called](bool) { called = true; });
            pumpOnce();
        }
        EXPECT_FALSE(called);
        EXPECT_EQ(output.text().find("initialized"), std::string::npos);
    });
}

TEST(AudioEngineTest, FirstUseFromManyThreadsOpensTheDeviceOnce)
{
    runInOwnProcess([]() {
        std::atomic<int> ran{0};
        OutputCapture output;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&ran]() { AudioEngine::queueTask([&ran]() { ++ran; }); });
        for (std::thread& thread : threads)
            thread.join();
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ran < 8 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(ran, 8);
        std::string text = output.text();
        size_t first = text.find("OpenAL was initialized successfully!");
        EXPECT_NE(first, std::string::npos);
        EXPECT_EQ(text.find("OpenAL was initialized successfully!", first + 1), std::string::npos);
    });
}

namespace {

// The seconds the current context's device has mixed: its clock stands
// still while the device does not run.
int64_t deviceClock()
{
    ALCdevice* device = alcGetContextsDevice(alcGetCurrentContext());
    ALCint64SOFT clock = -1;
    if (device != nullptr)
        alcGetInteger64vSOFT(device, ALC_DEVICE_CLOCK_SOFT, 1, &clock);
    return clock;
}

// Whether the device's clock moved over a while of real time.
bool deviceMixes()
{
    const int64_t before = deviceClock();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return deviceClock() != before;
}

}  // namespace

// OpenAL's null output plays in real time: its device mixes (and wakes
// its thread) only from a sound's start until the pass frees it, and plays
// again at the next start.
TEST(AudioEngineTest, TheDeviceMixesOnlyWhileASoundPlays)
{
    runInOwnProcess([]() {
        TempFolder folder;
        const std::string bad = knownBadFile(folder);
        ASSERT_GE(deviceClock(), 0) << "no device clock";
        EXPECT_FALSE(deviceMixes()) << "opened for a preload, nothing playing";

        const std::string path = folder.path("long.ogg");
        ASSERT_TRUE(writeOggTone(path, 2, 44100, 44100));
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const int id = AudioEngine::play2d(path);
            ASSERT_NE(id, AudioEngine::INVALID_AUDIO_ID);
            ASSERT_TRUE(pumpUntil([]() { return !playingGains().empty(); }));
            EXPECT_TRUE(deviceMixes()) << "a sound is playing";
            EXPECT_TRUE(everyIdFreed(bad));
            EXPECT_FALSE(deviceMixes()) << "every sound ended";
        }
    });
}

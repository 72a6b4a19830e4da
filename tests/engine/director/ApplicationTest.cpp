#include "engine/core/Scheduler.h"
#include "engine/director/Director.h"
#include "engine/director/Application.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/scene/Scene.h"
#include "os/DescriptorWait.h"
#include "os/WakeSignal.h"
#include "support/FakeGLView.h"
#include "support/TempHome.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {

using engine::Application;
using engine::FramePacer;
using engine::LanguageType;

// The engine's clock for a run: time passes while the loop sleeps or waits
// (10,000 ticks a millisecond) and while a frame is drawn (50,000 ticks), as
// the frames' polling notes them. A wait without a time limit asks the test
// what comes (onWait); without an answer the window closes.
class SteppingClock : public TenMillionClock {
public:
    void sleepMilliseconds(int milliseconds) override
    {
        events.push_back("sleep " + std::to_string(milliseconds) + " ms at " + std::to_string(now));
        if (onSleep)
            onSleep();
        now += 10000 * milliseconds;
    }
    bool waitForInput(const std::vector<int>& descriptors, int milliseconds) override
    {
        events.push_back((milliseconds < 0 ? std::string("wait") : "wait " + std::to_string(milliseconds) + " ms") +
                         " at " + std::to_string(now));
        ++waits;
        if (milliseconds >= 0) {
            // Input that the test lets come at once ends the wait there.
            if (onTimedWait && onTimedWait(descriptors))
                return true;
            now += 10000 * milliseconds;
            return false;
        }
        if (onWait)
            onWait();
        // What the test did shows on the descriptors the loop waits on.
        return os::waitForDescriptors(descriptors, 0);
    }
    void frame()
    {
        events.push_back("frame at " + std::to_string(now));
        ++frames;
        now += 50000;
    }

    std::vector<std::string> events;
    std::function<void()> onWait;
    // Asked at each wait with a time limit, with what it waits on: true
    // when input comes at once.
    std::function<bool(const std::vector<int>&)> onTimedWait;
    // Runs at the start of each sleep until a frame is due.
    std::function<void()> onSleep;
    int waits = 0;
    int frames = 0;
};

// Launches the way the program does: main view, 1/30 s, first scene; then
// the test's own set-up.
class LaunchingApplication : public Application {
public:
    LaunchingApplication(SteppingClock& clock, FakeGLView* view, bool launches,
                         std::function<void()> afterLaunch = nullptr)
        : m_clock(clock), m_installed(clock), m_view(view), m_launches(launches), m_afterLaunch(std::move(afterLaunch))
    {
    }

    void initGLContextAttrs() override { m_clock.events.push_back("context attributes"); }
    bool applicationDidFinishLaunching() override
    {
        m_clock.events.push_back("launch");
        if (!m_launches)
            return false;
        engine::Director* director = engine::Director::getInstance();
        director->setOpenGLView(m_view);
        m_view->setFrameSize(64, 64);
        director->setAnimationInterval(1 / 30.0f);
        director->runWithScene(engine::Scene::create());
        if (m_afterLaunch)
            m_afterLaunch();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    SteppingClock& m_clock;
    InstalledClock m_installed;
    FakeGLView* m_view;
    bool m_launches;
    std::function<void()> m_afterLaunch;
};

// Counts the firings of a timer.
class Ticker : public engine::Ref {
public:
    void tick(float) { onTick(++ticks); }
    std::function<void(int)> onTick;
    int ticks = 0;
};

class ApplicationRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view->reset();
        view->onPoll = [this] { clock.frame(); };
        clock.onWait = [this] { view->shouldClose = true; };
        os::WakeSignal::ofMainLoop().drain();
    }
    void TearDown() override
    {
        if (engine::Director* director = engine::Director::getInstance())
            director->getScheduler()->unscheduleAllForTarget(&ticker);
        engine::GL::removeStateCacheForView(view);
        engine::RenderState::StateBlock::removeDefaultForView(view);
        engine::Director::destroyInstance();
        os::WakeSignal::ofMainLoop().drain();
    }
    engine::Scheduler* scheduler() { return engine::Director::getInstance()->getScheduler(); }
    // Hands the work to the loop from a thread of its own, as a link's
    // thread does.
    static void handOver(std::function<void()> work)
    {
        engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
        std::thread([scheduler, &work] { scheduler->performFunctionInEngineThread(work); }).join();
    }

    SteppingClock clock;
    FakeGLView* const view = fakeView(0);
    Ticker ticker;
};

// While a per-frame update wants every frame, passes come on the frame
// grid, with one sleep until each.
TEST_F(ApplicationRunTest, FramesFollowTheGridWhileSomethingWantsEveryFrame)
{
    LaunchingApplication application(clock, view, true,
                                     [this] { scheduler()->schedulePerFrame([](float) {}, &ticker, 0, false); });
    view->onPoll = [&] {
        clock.frame();
        view->shouldClose = clock.frames == 3;
    };
    EXPECT_EQ(application.run(), 0);
    // 333333 ticks a frame: a frame comes once the clock has passed the
    // next multiple of the interval after the last frame's, and the loop
    // sleeps once until then, rounded up to whole milliseconds.
    EXPECT_EQ(clock.events,
              (std::vector<std::string>{"context attributes", "launch", "sleep 34 ms at 0", "frame at 340000",
                                        "sleep 28 ms at 390000", "frame at 670000", "sleep 28 ms at 720000",
                                        "frame at 1000000"}));
    // The last pass purged the Director, which ended the main view.
    EXPECT_EQ(view->calls.back(), "end");
    EXPECT_EQ(view->getReferenceCount(), 1u);
    EXPECT_EQ(engine::Director::getInstance()->getOpenGLView(), nullptr);
}

// With nothing scheduled the loop takes the first scene's pass and then
// waits for input without a time limit: no further pass, no periodic wake.
TEST_F(ApplicationRunTest, WithNothingDueTheLoopWaitsWithoutATimeLimit)
{
    LaunchingApplication application(clock, view, true);
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(clock.waits, 1);
    EXPECT_EQ(clock.events.back().rfind("wait at ", 0), 0u) << clock.events.back();
    EXPECT_EQ(application.getWaits(), 1);
    EXPECT_LE(application.getPasses(), 2);
}

// A timer every second over ten seconds: the loop sleeps a second at a
// time and takes a pass for each firing, not thirty a second.
TEST_F(ApplicationRunTest, ATimerWakesTheLoopOnlyWhenItIsDue)
{
    LaunchingApplication application(clock, view, true, [this] {
        scheduler()->scheduleForever(engine::scheduleSelector(&Ticker::tick), &ticker, 1, false);
    });
    ticker.onTick = [this](int ticks) { view->shouldClose = ticks == 10; };
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(ticker.ticks, 10);
    EXPECT_LE(clock.frames, ticker.ticks + 3);
    EXPECT_LE(clock.waits, ticker.ticks + 2);
    EXPECT_GE(clock.now, 10 * 10000000LL);
}

// Whatever ends a wait (another thread's handed-over function, bytes on the
// window's input descriptor, input already queued) is taken in the next
// pass, and the pass sees it.
enum class Arrival { kFunctionFromAnotherThread, kBytesOnTheInputDescriptor, kInputAlreadyQueued };

class ApplicationWakeTest : public ApplicationRunTest, public ::testing::WithParamInterface<Arrival> {
protected:
    void SetUp() override
    {
        ApplicationRunTest::SetUp();
        ASSERT_EQ(pipe2(m_fds, O_NONBLOCK), 0);
        view->inputDescriptors = {m_fds[0]};
    }
    void TearDown() override
    {
        close(m_fds[0]);
        close(m_fds[1]);
        ApplicationRunTest::TearDown();
    }

    void arrive()
    {
        switch (GetParam()) {
        case Arrival::kFunctionFromAnotherThread: handOver([this] { handled = true; }); break;
        case Arrival::kBytesOnTheInputDescriptor: ASSERT_EQ(write(m_fds[1], "k", 1), 1); break;
        case Arrival::kInputAlreadyQueued: view->eventsQueued = true; break;
        }
    }
    // What the window's event poll finds.
    void takeInput()
    {
        char byte;
        if (read(m_fds[0], &byte, 1) == 1 || view->eventsQueued) {
            view->eventsQueued = false;
            handled = true;
        }
    }

    bool handled = false;

private:
    int m_fds[2] = {-1, -1};
};

TEST_P(ApplicationWakeTest, InputAndHandedOverWorkEndTheWaitAndReachTheNextPass)
{
    const bool queued = GetParam() == Arrival::kInputAlreadyQueued;
    bool waited = false;
    LaunchingApplication application(clock, view, true, [&] {
        if (queued)
            arrive();
    });
    clock.onWait = [&] {
        if (waited || queued) {
            view->shouldClose = true;
            return;
        }
        waited = true;
        arrive();
    };
    int passesAfterWait = 0;
    view->onPoll = [&] {
        clock.frame();
        if (waited && !handled)
            ++passesAfterWait;
        takeInput();
    };
    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(handled);
    EXPECT_LE(passesAfterWait, 1) << "the work is taken in the first pass after the wait";
    EXPECT_EQ(application.getWaits(), queued ? 1 : 2) << "the wait the input ended, then the last";
}

// Quotes that a link's thread hands over while the loop waits, and more
// while it sleeps until the frame is due, are all taken in that one pass:
// one frame for them, none dropped, and the value it shows is the last.
TEST_F(ApplicationRunTest, QuotesWithinOneFrameMakeOneFrameThatShowsTheLast)
{
    std::vector<int> handled;
    // The pass each was taken in, by the frames polled so far.
    std::vector<int> passOf;
    const auto handOverPrice = [&](int price) {
        handOver([price, &handled, &passOf, this] {
            handled.push_back(price);
            passOf.push_back(clock.frames);
        });
    };
    LaunchingApplication application(clock, view, true);
    int waits = 0;
    clock.onWait = [&] {
        if (++waits == 1)
            handOverPrice(101);
        else
            view->shouldClose = true;
    };
    bool slept = false;
    clock.onSleep = [&] {
        if (waits == 1 && !slept) {
            slept = true;
            handOverPrice(102);
            handOverPrice(103);
        }
    };
    int framesBefore = -1;
    view->onPoll = [&] {
        if (framesBefore < 0 && waits == 1)
            framesBefore = clock.frames;
        clock.frame();
    };
    EXPECT_EQ(application.run(), 0);
    EXPECT_TRUE(slept) << "the first quote came before the frame was due";
    EXPECT_EQ(handled, (std::vector<int>{101, 102, 103}));
    const int firstPass = framesBefore + 1;
    EXPECT_EQ(passOf, (std::vector<int>{firstPass, firstPass, firstPass})) << "all in the first pass after the wait";
    EXPECT_LE(clock.frames - framesBefore, 2) << "that pass, and the last one that ends the run";
}

// Quotes that a link's thread hands over one at a time, each while the loop
// waits: with the window shown each is taken at the next frame; with every
// window away (minimised, or the main one taken off the screen by the
// program) passes come a quarter of a second apart, and nothing is lost.
struct AwayCase {
    const char* name;
    bool minimised;
    bool takenOff;
    int64_t leastGap; // ticks between the passes that take the quotes
    int64_t mostGap;
};

class ApplicationAwayTest : public ApplicationRunTest, public ::testing::WithParamInterface<AwayCase> {};

TEST_P(ApplicationAwayTest, HandedOverWorkWaitsForThePassesOfItsWindowsState)
{
    const AwayCase& row = GetParam();
    std::vector<int> handled;
    std::vector<int64_t> passAt;
    LaunchingApplication application(clock, view, true, [&] {
        view->minimised = row.minimised;
        view->showing = !row.minimised && !row.takenOff;
        view->onScreen = !row.takenOff;
    });
    int waits = 0;
    clock.onWait = [&] {
        ++waits;
        if (waits > 3) {
            view->shouldClose = true;
            return;
        }
        handOver([waits, &handled, &passAt, this] {
            handled.push_back(waits);
            passAt.push_back(clock.now);
        });
    };
    int64_t lastFrame = 0;
    std::vector<int64_t> gaps;
    view->onPoll = [&] {
        if (!passAt.empty() || waits > 0)
            gaps.push_back(clock.now - lastFrame);
        lastFrame = clock.now;
        clock.frame();
    };
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(handled, (std::vector<int>{1, 2, 3}));
    ASSERT_GE(gaps.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(gaps[i], row.leastGap) << "pass " << i;
        EXPECT_LE(gaps[i], row.mostGap) << "pass " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(States, ApplicationAwayTest,
                         ::testing::Values(AwayCase{"shown", false, false, 0, 400000},
                                           AwayCase{"minimised", true, false, 2500000, 2600000},
                                           AwayCase{"takenOffTheScreen", false, true, 2500000, 2600000}),
                         [](const ::testing::TestParamInfo<AwayCase>& info) { return std::string(info.param.name); });

// While every window is away the loop waits for the next pass on the
// windows' own descriptors only: a restore (input of the window) ends that
// wait and the pass comes at the frame rate, not a quarter second on.
TEST_F(ApplicationRunTest, TheWindowsOwnInputEndsTheWaitOfAnAwayWindow)
{
    int fds[2] = {-1, -1};
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    view->inputDescriptors = {fds[0]};
    LaunchingApplication application(clock, view, true, [&] {
        view->minimised = true;
        view->showing = false;
    });
    std::vector<std::vector<int>> awayWaits;
    const auto restore = [&](const std::vector<int>& descriptors) {
        awayWaits.push_back(descriptors);
        // The window manager restores the window while the loop waits.
        view->minimised = false;
        view->showing = true;
        return write(fds[1], "r", 1) == 1;
    };
    int waits = 0;
    int64_t quoteAt = -1;
    clock.onWait = [&] {
        if (++waits > 1) {
            view->shouldClose = true;
            return;
        }
        quoteAt = clock.now;
        handOver([] {});
        clock.onTimedWait = restore;
    };
    int64_t passAfterQuote = -1;
    view->onPoll = [&] {
        char byte;
        while (read(fds[0], &byte, 1) == 1) {
        }
        if (quoteAt >= 0 && passAfterQuote < 0)
            passAfterQuote = clock.now;
        clock.frame();
    };
    EXPECT_EQ(application.run(), 0);
    close(fds[0]);
    close(fds[1]);
    ASSERT_EQ(awayWaits.size(), 1u);
    EXPECT_EQ(awayWaits[0], std::vector<int>{fds[0]}) << "not the wake-up signal, which work raised";
    ASSERT_GE(passAfterQuote, 0);
    EXPECT_LT(passAfterQuote - quoteAt, 400000) << "within a frame of the restore";
}

INSTANTIATE_TEST_SUITE_P(Arrivals, ApplicationWakeTest,
                         ::testing::Values(Arrival::kFunctionFromAnotherThread, Arrival::kBytesOnTheInputDescriptor,
                                           Arrival::kInputAlreadyQueued));

TEST_F(ApplicationRunTest, EndingTheDirectorEndsTheRun)
{
    LaunchingApplication application(clock, view, true,
                                     [this] { scheduler()->schedulePerFrame([](float) {}, &ticker, 0, false); });
    int frames = 0;
    view->onPoll = [&] {
        if (++frames == 2)
            engine::Director::getInstance()->end();
    };
    EXPECT_EQ(application.run(), 0);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(std::count(view->calls.begin(), view->calls.end(), "end"), 1);
    EXPECT_EQ(view->getReferenceCount(), 1u);
}

TEST_F(ApplicationRunTest, FailedLaunchEndsBeforeAnyFrame)
{
    LaunchingApplication application(clock, view, false);
    EXPECT_EQ(application.run(), 1);
    EXPECT_EQ(clock.events, (std::vector<std::string>{"context attributes", "launch"}));
    EXPECT_TRUE(view->calls.empty());
}

TEST(FramePacer, IntervalOfAThirtiethSecondAtTenMillionTicks)
{
    EXPECT_EQ(FramePacer::intervalInTicks(10000000, 1 / 30.0f), 333333);
    EXPECT_EQ(FramePacer::intervalInTicks(10000000, 0.25f), 2500000);

    TenMillionClock clock;
    InstalledClock installed(clock);
    TestApplication application;
    application.setAnimationInterval(1 / 30.0f);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 333333);
}

TEST(FramePacer, FramesFallOnAFixedGrid)
{
    struct Pass {
        int64_t now;
        int64_t wait;
        bool due;
        int64_t lastFrame;
    };
    struct Case {
        const char* name;
        int64_t interval;
        int64_t start;
        std::vector<Pass> passes;
    };
    const Case cases[] = {
        // Exactly one interval is not enough: one more sleep.
        {"one interval", 100, 1000, {{1099, 2, false, 1000}, {1100, 1, false, 1000}, {1101, 0, true, 1100}}},
        // Two and a half intervals late: one frame counted from the last grid
        // point, not three to catch up; the next comes at the next point.
        {"late pass",
         100,
         1000,
         {{1250, 0, true, 1200}, {1251, 50, false, 1200}, {1300, 1, false, 1200}, {1301, 0, true, 1300}}},
        {"grid from zero", 300, 50, {{351, 0, true, 300}, {601, 0, true, 600}}},
        // Without an interval there is no grid: every new tick draws.
        {"no interval", 0, 5, {{5, 1, false, 5}, {6, 0, true, 6}, {7, 0, true, 7}}},
    };
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.setInterval(c.interval);
        pacer.start(c.start);
        for (const Pass& pass : c.passes) {
            EXPECT_EQ(pacer.ticksUntilDue(pass.now), pass.wait) << c.name << " at " << pass.now;
            EXPECT_EQ(pacer.frameDue(pass.now), pass.due) << c.name << " at " << pass.now;
            EXPECT_EQ(pacer.getLastFrame(), pass.lastFrame) << c.name << " at " << pass.now;
        }
    }
}

TEST(Application, SingleInstanceLivesWithTheObject)
{
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApplication application;
        EXPECT_EQ(Application::getInstance(), &application);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, LanguageComesFromTheUsersLocale)
{
    struct Case {
        const char* locale;
        LanguageType language;
        const char* code;
    };
    const Case cases[] = {
        {"en_US.UTF-8", LanguageType::ENGLISH, "en"},   {"zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        {"zh_TW.Big5", LanguageType::CHINESE, "zh"},    {"fr_FR", LanguageType::FRENCH, "fr"},
        {"it_IT", LanguageType::ITALIAN, "it"},         {"de_DE@euro", LanguageType::GERMAN, "de"},
        {"es_ES", LanguageType::SPANISH, "es"},         {"nl_NL", LanguageType::DUTCH, "nl"},
        {"ru_RU.KOI8-R", LanguageType::RUSSIAN, "ru"},  {"ko_KR", LanguageType::KOREAN, "ko"},
        {"ja_JP.eucJP", LanguageType::JAPANESE, "ja"},  {"hu_HU", LanguageType::HUNGARIAN, "hu"},
        {"pt_BR", LanguageType::PORTUGUESE, "pt"},      {"ar_EG", LanguageType::ARABIC, "ar"},
        {"nb_NO", LanguageType::NORWEGIAN, "nb"},       {"nn_NO", LanguageType::NORWEGIAN, "nn"},
        {"pl_PL", LanguageType::POLISH, "pl"},          {"tr_TR", LanguageType::TURKISH, "tr"},
        {"uk_UA", LanguageType::UKRAINIAN, "uk"},       {"ro_RO", LanguageType::ROMANIAN, "ro"},
        {"bg_BG", LanguageType::BULGARIAN, "bg"},       {"sv_SE.UTF-8", LanguageType::ENGLISH, "sv"},
        {"C", LanguageType::ENGLISH, "en"},             {"C.UTF-8", LanguageType::ENGLISH, "en"},
        {"POSIX", LanguageType::ENGLISH, "en"},         {"fil_PH", LanguageType::ENGLISH, "en"},
    };
    TestApplication application;
    ScopedEnv all("LC_ALL", nullptr);
    ScopedEnv messages("LC_MESSAGES", nullptr);
    for (const Case& c : cases) {
        ScopedEnv lang("LANG", c.locale);
        EXPECT_EQ(application.getCurrentLanguage(), c.language) << c.locale;
        EXPECT_STREQ(application.getCurrentLanguageCode(), c.code) << c.locale;
    }
}

TEST(Application, VersionComesFromTheBuild)
{
    TestApplication application;
    EXPECT_TRUE(std::regex_match(application.getVersion(), std::regex("[0-9]+\\.[0-9]+\\.[0-9]+\\.[0-9]+")))
        << application.getVersion();
}

TEST(Application, OnlyWebAddressesAreOpened)
{
    TestApplication application;
    EXPECT_FALSE(application.openURL("file:///etc/passwd"));
    EXPECT_FALSE(application.openURL("QuorvanFloater"));
}

}  // namespace

/*
 * Exercises the Director without a real window: fake views and fake sub windows note the calls
 * they get, and a clock moved by hand decides the time between frames. A test typically sets a
 * state, runs drawScene or mainLoop, and compares the notes, in order, with an exact list. The
 * Director is a singleton reached through the fixture's pointer, so a test that ends it must fetch
 * the new one. Sub windows are locals handed over by address and have to be removed, or purged
 * with the Director, before they leave scope. The closing tests check the frame rate rules and
 * decode the built-in FPS picture byte by byte.
 */
#include "EngineFixture.h"
#include "engine/core/RefProbe.h"
#include "support/TempFolder.h"
#include "support/TestApplication.h"

#include "engine/core/AsyncTaskPool.h"
#include "engine/core/EventCustom.h"
#include "engine/core/FileUtilsLinux.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/renderer/FrameBuffer.h"
#include "engine/renderer/GLStateCache.h"
#include "engine/renderer/StateBlock.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Scene.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <iterator>

namespace {

using namespace engine;

// A scene that notes its life-cycle notifications.
class ProbeScene : public Scene {
public:
    // Returns an autoreleased scene: a test that looks at it after the pool is drained must retain
    // it. The log is borrowed, is used without a null check and has to outlive the scene.
    static ProbeScene* create(std::vector<std::string>* log)
    {
        auto* scene = new ProbeScene();
        // Set before initWithView, so that a notification arriving from there on would find the
        // log.
        scene->m_log = log;
        scene->initWithView(nullptr);
        scene->autorelease();
        return scene;
    }
    void onEnter() override
    {
        // Noted before the base class runs, so the entry stands ahead of whatever the base call
        // sets off. The exit and cleanup handlers keep the same order.
        m_log->push_back("enter");
        Scene::onEnter();
    }
    void onExit() override
    {
        m_log->push_back("exit");
        Scene::onExit();
    }
    void cleanup() override
    {
        m_log->push_back("cleanup");
        Scene::cleanup();
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

// Compares all elements exactly, with no tolerance. That suits the tests here, which ask whether a
// matrix was left alone or reset, not whether two calculations agree.
bool sameMatrix(const Mat4& a, const Mat4& b)
{
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

// Adds a hand-moved clock and an event log to the engine fixture. One clock tick is 100 ns, as the
// division in advance shows, so steps below 100 ns are lost: 1234567 ns become 12345 ticks.
class DirectorTest : public EngineTest {
protected:
    void SetUp() override
    {
        // Ten million ticks are one second. The time is set before the base class sets up, so code
        // there that reads the clock already sees it, and a test can step back a little without
        // going below zero.
        clock.now = 10000000;
        EngineTest::SetUp();
    }

    // Moves the engine's clock on by that many nanoseconds.
    void advance(int64_t nanoseconds) { clock.now += nanoseconds / 100; }

    // Notes each of the Director's frame events on the main view.
    void listenToFrameEvents()
    {
        // The names are string literals, so the pointer each listener captures by value stays
        // valid after the loop ends.
        for (const char* name : {"director_before_update", "director_after_update", "director_after_visit",
                                 "director_after_draw", "director_projection_changed", "director_reset"}) {
            // Name and user data are pushed together and match by index, as long as a test does
            // not also push entries of its own into the log, as the update callback in the event
            // order test does.
            director->getEventDispatcher()->addCustomEventListener(mainView, name, [this, name](EventCustom* event) {
                log.push_back(name);
                userData.push_back(event->getUserData());
            });
        }
    }

    std::vector<std::string> log;
    std::vector<void*> userData;
    TenMillionClock clock;
    // Declared after the clock because members are built in order and destroyed in reverse: the
    // clock exists before it is installed and outlives the installation.
    InstalledClock installed{clock};
};

TEST_F(DirectorTest, FirstFrameAfterStartHasNoDeltaTime)
{
    // The 5 ms that pass between the start and the first frame must not count, otherwise loading
    // time would make the first update jump.
    director->runWithScene(Scene::create());
    advance(5000000);
    director->drawScene();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);

    // Whole microseconds count.
    advance(1234567);
    director->drawScene();
    // 1234567 ns are 12345 ticks or 1234.5 microseconds; the half is cut off, which leaves
    // 0.001234 s.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.001234f);
    advance(16000000);
    director->drawScene();
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.016f);

    // A clock that steps back gives no negative time.
    advance(-1000000);
    director->drawScene();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    // All four drawScene calls count as frames, also those with a delta time of zero.
    EXPECT_EQ(director->getTotalFrames(), 4u);
}

TEST_F(DirectorTest, PauseSlowsFramesAndResumeRestartsTheDeltaTime)
{
    TestApplication application;
    director->setAnimationInterval(1 / 30.0f);
    // The interval is handed to the application in 100 ns ticks and cut to a whole number:
    // 10,000,000 / 30 gives 333333.
    EXPECT_EQ(application.getAnimationIntervalTicks(), 333333);
    int updates = 0;
    director->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, this, 0, false);
    listenToFrameEvents();

    director->pause();
    // A second pause must not save the slow 0.25 s interval over the 1/30 s kept by the first, or
    // resume would bring back the slow one.
    director->pause();
    EXPECT_TRUE(director->isPaused());
    EXPECT_EQ(director->getAnimationInterval(), 0.25f);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 2500000);
    director->drawScene();
    EXPECT_EQ(updates, 0);
    // A paused frame skips the update and both its events, but still announces its end. There is
    // no visit event because no scene is running.
    EXPECT_EQ(log, std::vector<std::string>{"director_after_draw"});

    advance(7000000);
    director->drawScene();
    // The delta time is still measured while paused; it is just not passed to the scheduler.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.007f);
    director->resume();
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    // The interval saved by the first pause comes back.
    EXPECT_EQ(director->getAnimationInterval(), 1 / 30.0f);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 333333);
    advance(7000000);
    director->drawScene();
    // Although 7 ms went by after resume, the first frame reports zero, so the pause never reaches
    // the update as one long step. That frame does update, hence the count of 1.
    EXPECT_EQ(director->getDeltaTime(), 0.0f);
    EXPECT_EQ(updates, 1);

    // Resuming what is not paused changes nothing.
    advance(7000000);
    director->resume();
    director->drawScene();
    // Had the second resume restarted the delta time, this frame would report 0 instead of 7 ms.
    EXPECT_FLOAT_EQ(director->getDeltaTime(), 0.007f);
    // The callback holds a reference to the local counter, so it has to leave the scheduler before
    // the test returns.
    director->getScheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, IntervalSetWhileStoppedTakesEffectAtTheNextStart)
{
    TestApplication application;
    director->startAnimation();
    EXPECT_EQ(director->getAnimationInterval(), 1 / 60.0f);
    EXPECT_EQ(application.getAnimationIntervalTicks(), 166666);

    director->stopAnimation();
    director->setAnimationInterval(0.5f);
    EXPECT_EQ(director->getAnimationInterval(), 0.5f);
    // While stopped, the new interval is only remembered: the application keeps the 166666 ticks
    // of 1/60 s until startAnimation hands it 0.5 s, which is 5000000 ticks.
    EXPECT_EQ(application.getAnimationIntervalTicks(), 166666);
    director->startAnimation();
    EXPECT_EQ(application.getAnimationIntervalTicks(), 5000000);
    EXPECT_FALSE(director->isInvalid());
}

TEST_F(DirectorTest, FrameEventsComeInOrderAroundTheUpdate)
{
    listenToFrameEvents();
    director->getScheduler()->schedulePerFrame([this](float) { log.push_back("update"); }, this, 0, false);

    director->drawScene();
    EXPECT_EQ(log, (std::vector<std::string>{"director_before_update", "update", "director_after_update",
                                             "director_after_draw"}));
    // The update callback adds to the log only, so the user data holds just the entries of the
    // real events, each the Director itself.
    EXPECT_TRUE(std::all_of(userData.begin(), userData.end(), [this](void* data) { return data == director; }));

    log.clear();
    director->pushScene(Scene::create());
    director->drawScene();
    // A pushed scene already runs in the very next frame, and the visit event appears between the
    // update and the end of drawing.
    EXPECT_EQ(log, (std::vector<std::string>{"director_before_update", "update", "director_after_update",
                                             "director_after_visit", "director_after_draw"}));

    // A stopped animation still updates and announces the end of the frame.
    log.clear();
    director->stopAnimation();
    director->drawScene();
    EXPECT_EQ(log, (std::vector<std::string>{"director_before_update", "update", "director_after_update",
                                             "director_after_visit", "director_after_draw"}));
    director->getScheduler()->unscheduleUpdate(this);
}

TEST_F(DirectorTest, ProjectionWaitsForAWindowSize)
{
    listenToFrameEvents();
    const Mat4 before = director->getProjectionMatrixForView(mainView, 0);
    // One side of zero is enough to refuse: no projection can be built for an empty window. The
    // kind, the matrix and the event log all stay as they were.
    director->setWinSizeInPointsForView(mainView, Size(0, 600));
    director->setProjection(mainView, Director::Projection::_3D);
    EXPECT_EQ(director->getProjectionForView(mainView), Director::Projection::_2D);
    EXPECT_TRUE(sameMatrix(director->getProjectionMatrixForView(mainView, 0), before));
    EXPECT_TRUE(log.empty());

    director->setWinSizeInPointsForView(mainView, Size(800, 600));
    // A null view stands for the main view here, as the checks on mainView show.
    director->setProjection(nullptr, Director::Projection::_3D);
    EXPECT_EQ(director->getProjectionForView(mainView), Director::Projection::_3D);
    EXPECT_FALSE(sameMatrix(director->getProjectionMatrixForView(mainView, 0), before));
    EXPECT_EQ(log, std::vector<std::string>{"director_projection_changed"});
    EXPECT_EQ(userData, std::vector<void*>{director});

    // The custom kind touches no matrix.
    const Mat4 perspective = director->getProjectionMatrixForView(mainView, 0);
    director->setProjection(mainView, Director::Projection::CUSTOM);
    EXPECT_EQ(director->getProjectionForView(mainView), Director::Projection::CUSTOM);
    // Only the kind is recorded; the matrix of the earlier 3D projection stays for the caller to
    // replace.
    EXPECT_TRUE(sameMatrix(director->getProjectionMatrixForView(mainView, 0), perspective));
}

TEST_F(DirectorTest, FurtherWindowsAnswerForTheirViews)
{
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    GLView* stranger = fakeView(2);

    director->setWinSizeForView(sub.view, 300, 200);
    EXPECT_EQ(sub.winSize, Size(300, 200));
    director->setWinSizeInPointsForView(sub.view, Size(310, 210));
    EXPECT_EQ(director->getWinSizeForView(sub.view), Size(310, 210));
    // The sub window answers with its own pixel scale, 2 here, while the Director's content scale
    // factor has not been changed yet.
    EXPECT_EQ(director->getWinSizeInPixelsForView(sub.view), Size(620, 420));
    director->setProjection(sub.view, Director::Projection::_3D);
    EXPECT_EQ(sub.calls, (std::vector<std::string>{"projection 0", "projection 1"}));
    EXPECT_EQ(director->getProjectionForView(sub.view), Director::Projection::_3D);

    director->setContentScaleFactor(2);
    // The Director's factor applies to the main view: 800 x 600 points times 2.
    EXPECT_EQ(director->getWinSizeInPixelsForView(mainView), Size(1600, 1200));
    EXPECT_EQ(director->getWinSizeInPixelsForView(stranger), Size::ZERO);
    // Sizes for an unknown or null view are dropped. Reading with null answers for the main view,
    // so the 800 x 600 below shows that the 5 x 5 did not land there.
    director->setWinSizeForView(stranger, 5, 5);
    director->setWinSizeForView(nullptr, 5, 5);
    EXPECT_EQ(director->getWinSizeForView(nullptr), Size(800, 600));

    EXPECT_EQ(director->getProjectionMatrixStackSizeForView(mainView), 1u);
    EXPECT_EQ(director->getProjectionMatrixStackSizeForView(sub.view), 1u);
    EXPECT_EQ(director->getProjectionMatrixStackSizeForView(stranger), 0u);
    Mat4 moved;
    Mat4::createTranslation(1, 2, 3, &moved);
    // Pushes and overwrites a matrix so that the following init has something to undo; a stack
    // that was already identity would prove nothing.
    sub.stacks.pushMatrix(MatrixStackType::MATRIX_STACK_TEXTURE);
    sub.stacks.loadMatrix(MatrixStackType::MATRIX_STACK_TEXTURE, moved);
    director->initMatrixStackForView(sub.view);
    EXPECT_TRUE(sameMatrix(sub.stacks.getMatrix(MatrixStackType::MATRIX_STACK_TEXTURE), Mat4::IDENTITY));
    director->removeSubWindow(&sub);
}

// Nothing can be seen only when every window is minimised or kept off the
// screen: a further window shown (a chart window, the mini window) keeps
// the program in sight while the main window is away.
TEST_F(DirectorTest, EveryWindowIsAwayOnlyWhenNoneCanBeSeen)
{
    enum State { kShown, kMinimised, kTakenOff };
    const auto put = [](FakeGLView* view, State state) {
        view->minimised = state == kMinimised;
        view->onScreen = state != kTakenOff;
        view->showing = state == kShown;
    };
    struct Row {
        State main;
        int further; // -1: no further window
        bool away;
    };
    // The main window alone decides when there is no further one; with one, a single shown window
    // makes the answer false. Minimised and taken off the screen count alike.
    const Row rows[] = {
        {kShown, -1, false},        {kMinimised, -1, true},     {kTakenOff, -1, true},
        {kMinimised, kShown, false}, {kTakenOff, kShown, false}, {kMinimised, kMinimised, true},
        {kTakenOff, kMinimised, true}, {kShown, kMinimised, false},
    };
    FakeSubWindow sub(fakeView(1));
    for (const Row& row : rows) {
        put(fakeView(0), row.main);
        if (row.further >= 0) {
            put(fakeView(1), State(row.further));
            director->addSubWindow(&sub);
        }
        EXPECT_EQ(director->everyWindowAway(), row.away) << "main " << row.main << ", further " << row.further;
        // Runs in every round, also when the row added no window, so no row inherits the window of
        // the one before.
        director->removeSubWindow(&sub);
    }
}

TEST_F(DirectorTest, EveryFurtherWindowGetsOneStepPerPass)
{
    FakeSubWindow first(fakeView(1)), second(fakeView(2)), third(fakeView(3)), late(fakeView(4));
    for (FakeSubWindow* window : {&first, &second, &third})
        director->addSubWindow(window);
    // The first closes during its step; the second opens another window.
    first.onTick = [&] { director->removeSubWindow(&first); };
    // Both callbacks change the list of windows while the pass walks through it. Removing the
    // first must not make the pass skip the second, and the window added on the way gets its step
    // in the same pass.
    second.onTick = [&] { director->addSubWindow(&late); };

    director->mainLoop();
    for (FakeSubWindow* window : {&first, &second, &third, &late})
        EXPECT_EQ(window->calls, std::vector<std::string>{"tick"});
    EXPECT_EQ(director->getAllViews(), (std::vector<GLView*>{mainView, second.view, third.view, late.view}));

    // Without this the second pass would add the late window again.
    second.onTick = nullptr;
    director->mainLoop();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_EQ(late.calls.size(), 2u);
    for (FakeSubWindow* window : {&second, &third, &late})
        director->removeSubWindow(window);
}

TEST_F(DirectorTest, PassEndsTheFramesAutoreleasedObjects)
{
    std::vector<std::string> deaths;
    (new RefProbe(&deaths, "frame object"))->autorelease();
    director->mainLoop();
    EXPECT_EQ(deaths, std::vector<std::string>{"frame object"});
}

TEST_F(DirectorTest, EndPurgesTheDirectorInTheNextPass)
{
    std::vector<std::string> sceneLog;
    ProbeScene* scene = ProbeScene::create(&sceneLog);
    RefProbe* keeper = new RefProbe(nullptr, "");
    // The scene is autoreleased and the purge drops the Director's hold on it, so the test needs
    // its own reference to count what is left afterwards.
    scene->retain();
    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    director->runWithScene(scene);
    director->mainLoop();
    EXPECT_EQ(sceneLog, std::vector<std::string>{"enter"});
    listenToFrameEvents();
    int updates = 0;
    director->getScheduler()->schedulePerFrame([&updates](float) { ++updates; }, keeper, 0, false);
    sub.calls.clear();

    director->end();
    // The call only asks for the end: the same Director stays in place until the next pass of the
    // main loop does the purge.
    EXPECT_EQ(Director::getInstance(), director);
    director->mainLoop();

    EXPECT_EQ(sceneLog, (std::vector<std::string>{"enter", "exit", "cleanup"}));
    EXPECT_EQ(log, std::vector<std::string>{"director_reset"});
    EXPECT_EQ(userData, std::vector<void*>{nullptr});
    // The pass that purges runs no frame, so neither the update nor any frame event comes before
    // the reset event.
    EXPECT_EQ(updates, 0);
    // Asked to close and closed at once: no further pass would close it.
    EXPECT_EQ(sub.calls, (std::vector<std::string>{"close", "closed now"}));
    // The main view ended, which took the Director's reference.
    EXPECT_EQ(mainView->calls.back(), "end");
    EXPECT_EQ(mainView->getReferenceCount(), 1u);
    EXPECT_EQ(RenderState::StateBlock::getDefaultForView(mainView), nullptr);
    // Only the test's own reference is left on the scene.
    EXPECT_EQ(scene->getReferenceCount(), 1u);
    scene->release();
    keeper->release();

    // A new Director starts from nothing.
    director = Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_TRUE(director->getAllViews().empty());
}

// File utilities whose reads wait until the Director's reset has begun, then
// give the reset time to free them; they note a free that comes while a read
// is still running.
class SlowFiles : public FileUtilsLinux {
public:
    // Replaces the shared file utilities. The new object then belongs to that singleton, whose
    // destruction deletes it and so runs the destructor below.
    static SlowFiles* install()
    {
        FileUtils::destroyInstance();
        auto* files = new SlowFiles();
        files->init();
        s_sharedFileUtils = files;
        return files;
    }
    ~SlowFiles() override
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        // Whether a read is running is taken under the lock at the moment of the free; this is the
        // fact the test checks.
        s_freedDuringRead = s_reading;
        s_freed = true;
        s_changed.notify_all();
        // Waits for the read to return before the object's memory goes, so that the wrong order
        // shows up as a failed check and not as a crash.
        s_changed.wait(lock, [] { return !s_reading; });
    }
    // Blocks the calling worker thread, opens no file and returns empty data. With the right order
    // nobody frees the files during the 300 ms, the wait runs out and the read ends first. With
    // the wrong order the destructor sets its flag inside that time and wakes the read early.
    Data getDataFromFile(const std::string&) override
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        s_reading = true;
        s_changed.notify_all();
        s_changed.wait(lock, [] { return s_resetBegun; });
        // A reset that frees the files before ending this read does so now.
        s_changed.wait_for(lock, std::chrono::milliseconds(300), [] { return s_freed; });
        s_reading = false;
        s_changed.notify_all();
        return Data();
    }
    // Holds the test until a worker is inside the read; ending the Director earlier could purge
    // before the task had begun. There is no time limit, so a reader that never reads would hang
    // the test.
    static void waitUntilReading()
    {
        std::unique_lock<std::mutex> lock(s_mutex);
        s_changed.wait(lock, [] { return s_reading; });
    }
    static void resetBegins()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        s_resetBegun = true;
        s_changed.notify_all();
    }

    // Static because the destructor's findings are read after the object is gone, and because the
    // worker, the destructor and the test all meet here.
    static std::mutex s_mutex;
    static std::condition_variable s_changed;
    static bool s_reading, s_resetBegun, s_freed, s_freedDuringRead;
};

std::mutex SlowFiles::s_mutex;
std::condition_variable SlowFiles::s_changed;
bool SlowFiles::s_reading, SlowFiles::s_resetBegun, SlowFiles::s_freed, SlowFiles::s_freedDuringRead;

TEST_F(DirectorTest, ResetLetsBackgroundReadsEndBeforeTheFilesGo)
{
    // A texture loading in the background and a task of the pool, each in
    // the middle of a read when the purge comes.
    TempFolder folder;
    // The content does not matter, since the replaced read never looks at the file.
    const std::string picture = folder.write("picture.png", "not read yet");
    const std::vector<std::function<void()>> readers = {
        [&] { director->getTextureCache()->addImageAsync(picture, [](Texture2D*) {}); },
        [] {
            AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, [](void*) {}, nullptr,
                                                  [] { FileUtils::getInstance()->getDataFromFile("/any/file"); });
        },
    };
    for (size_t i = 0; i < readers.size(); ++i) {
        // Cleared while no read is running, before the new files are installed; a flag left from
        // the first round would let the second pass its waits at once.
        SlowFiles::s_reading = SlowFiles::s_resetBegun = SlowFiles::s_freed = SlowFiles::s_freedDuringRead = false;
        SlowFiles::install();
        // Added again in each round, because the purge ends the Director that held the listener.
        // The event marks the start of the reset, the point from which the files may be freed.
        director->getEventDispatcher()->addCustomEventListener(mainView, "director_reset",
                                                               [](EventCustom*) { SlowFiles::resetBegins(); });
        readers[i]();
        SlowFiles::waitUntilReading();
        director->end();
        director->mainLoop();
        EXPECT_TRUE(SlowFiles::s_freed) << i;
        EXPECT_FALSE(SlowFiles::s_freedDuringRead) << i;
        director = Director::getInstance();
        // Gives the new Director the main view in the state the fixture had, both for the next
        // round and for what runs after the test.
        mainView->reset();
        director->setOpenGLView(mainView);
        mainView->setFrameSize(800, 600);
    }
}

TEST(DirectorFrameRate, RatesThatAreNoPositiveNumberTakeTheDefault)
{
    // NaN fails every comparison, so a check for "zero or less" alone would let it through, and an
    // infinite rate would give an interval of zero. Both must take the default rate, 30 here.
    const struct {
        double fps;
        float interval;
    } cases[] = {{60, 1 / 60.0f}, {120, 1 / 120.0f}, {0, 1 / 30.0f}, {-5, 1 / 30.0f},
                 {std::nan(""), 1 / 30.0f}, {HUGE_VAL, 1 / 30.0f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(Director::animationIntervalForRate(c.fps, 30), c.interval) << c.fps;
    // Without a configured rate each kind of window takes its own default.
    EXPECT_FLOAT_EQ(Director::configuredAnimationInterval(30), 1 / 30.0f);
}

TEST_F(DirectorTest, MainViewIsSetUpOnce)
{
    EXPECT_EQ(director->getAllViews(), std::vector<GLView*>{mainView});
    EXPECT_NE(RenderState::StateBlock::getDefaultForView(mainView), nullptr);
    EXPECT_TRUE(director->getEventDispatcher()->isEnabled());

    director->setOpenGLView(mainView);
    EXPECT_EQ(director->getAllViews(), std::vector<GLView*>{mainView});

    FakeSubWindow sub(fakeView(1));
    director->addSubWindow(&sub);
    director->setOpenGLView(fakeView(2));
    EXPECT_EQ(director->getOpenGLView(), fakeView(2));
    // Replacing the main view keeps the sub windows, and the main view stays first in the list.
    EXPECT_EQ(director->getAllViews(), (std::vector<GLView*>{fakeView(2), sub.view}));
    director->removeSubWindow(&sub);
    // Both are kept per view outside the Director, so the entries made for this extra view are
    // removed by hand.
    GL::removeStateCacheForView(fakeView(2));
    RenderState::StateBlock::removeDefaultForView(fakeView(2));
}

TEST_F(DirectorTest, FrameIsDrawnThroughTheMainView)
{
    director->drawScene();
    director->drawScene();
    // Its window becomes current once; events are polled every frame, and
    // the picture shown when it is new: the second frame repeats the first.
    EXPECT_EQ(mainView->calls, (std::vector<std::string>{"current", "poll", "swap", "poll"}));

    // A window that lost its picture is shown it again.
    mainView->calls.clear();
    // Nothing in the scene has changed, so the swap comes from this request alone. The window is
    // still current and is not made so again.
    mainView->redrawRequested = true;
    director->drawScene();
    EXPECT_EQ(mainView->calls, (std::vector<std::string>{"poll", "swap"}));
}

TEST_F(DirectorTest, SwitchingWindowsRemembersThePreviousOne)
{
    FakeGLView* sub = fakeView(1);
    FakeGLView* other = fakeView(2);
    director->makeViewCurrent(mainView);
    mainView->calls.clear();

    director->makeViewCurrent(sub);
    EXPECT_EQ(getCurrentGLView(), sub);
    EXPECT_EQ(sub->calls, std::vector<std::string>{"current"});
    // The same window again changes nothing and forgets nothing.
    director->makeViewCurrent(sub);
    // Null is ignored. If this call or the repeated one above had counted as a switch, the main
    // view would no longer be the one remembered.
    director->makeViewCurrent(nullptr);
    EXPECT_EQ(sub->calls.size(), 1u);
    director->restorePreviousView();
    EXPECT_EQ(getCurrentGLView(), mainView);
    EXPECT_EQ(mainView->calls, std::vector<std::string>{"current"});

    // The pair stays remembered.
    director->makeViewCurrent(other);
    director->restorePreviousView();
    director->restorePreviousView();
    EXPECT_EQ(getCurrentGLView(), mainView);
    // One call from the restore after the first switch and two from the pair after the second:
    // restoring again makes the main view current once more, even though it already is.
    EXPECT_EQ(mainView->calls.size(), 3u);
}

TEST_F(DirectorTest, ARemovedWindowsViewIsNeitherCurrentNorRemembered)
{
    FakeSubWindow current(fakeView(1)), previous(fakeView(2));
    director->addSubWindow(&current);
    director->addSubWindow(&previous);
    director->makeViewCurrent(previous.view);
    director->makeViewCurrent(current.view);

    // The current window goes: the main window takes its place.
    director->removeSubWindow(&current);
    EXPECT_EQ(getCurrentGLView(), mainView);
    EXPECT_EQ(mainView->calls.back(), "current");

    // The remembered window goes: there is nothing to return to.
    director->removeSubWindow(&previous);
    director->restorePreviousView();
    EXPECT_EQ(getCurrentGLView(), mainView);
    // The single entry is from its own makeViewCurrent above: after its removal, restoring does
    // not touch it.
    EXPECT_EQ(fakeView(2)->calls, std::vector<std::string>{"current"});
}

TEST_F(DirectorTest, MainViewGivesWindowSizeViewportAndVisibleArea)
{
    // One reference is the test's, the other the Director's. Changing the main view moves the
    // Director's reference to the new one.
    EXPECT_EQ(mainView->getReferenceCount(), 2u);
    FakeGLView* next = fakeView(3);
    next->setFrameSize(300, 200);
    director->setOpenGLView(next);
    EXPECT_EQ(director->getWinSize(), Size(300, 200));
    EXPECT_EQ(mainView->getReferenceCount(), 1u);
    EXPECT_EQ(next->getReferenceCount(), 2u);

    // Each projection covers the whole window.
    director->setWinSizeForView(next, 120, 90);
    const Viewport& viewport = Camera::getDefaultViewport(next);
    EXPECT_EQ(viewport.width, 120);
    EXPECT_EQ(viewport.height, 90);

    next->setFrameSize(1200, 900);
    next->setDesignResolutionSize(600, 600, ResolutionPolicy::FitCover);
    // The frame is 1200 x 900 and the design 600 x 600. Covering takes the larger scale, max(2,
    // 1.5) = 2, so 600 x 450 points are visible, and the cut 150 points split into 75 below and 75
    // above.
    EXPECT_EQ(director->getVisibleSize(), Size(600, 450));
    EXPECT_EQ(director->getVisibleOrigin(), Vec2(0, 75));
    // Window points map through the design size.
    director->setProjection(next, Director::Projection::_2D);
    const Vec2 point = director->convertToGLForView(Vec2(150, 150), next);
    // Window points count down from the top and GL points up from the bottom: x stays 150, and y
    // becomes 600 - 150 = 450.
    EXPECT_NEAR(point.x, 150, 1e-3);
    EXPECT_NEAR(point.y, 450, 1e-3);

    GL::removeStateCacheForView(next);
    RenderState::StateBlock::removeDefaultForView(next);
}

TEST_F(DirectorTest, ClearColourIsTheMainViewsDefaultFrameBuffers)
{
    director->setClearColor(Color4F(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(experimental::FrameBuffer::getOrCreateDefaultFBO(mainView)->getClearColor(),
              Color4F(0.25f, 0.5f, 0.75f, 1));
    EXPECT_EQ(director->getRendererForView(mainView)->getClearColor(), Color4F(0.25f, 0.5f, 0.75f, 1));
}

TEST_F(DirectorTest, WindowsXPFlagAndPushIdStartEmpty)
{
    EXPECT_FALSE(director->isWindowsXP());
    director->setWindowsXP(true);
    EXPECT_TRUE(director->isWindowsXP());
    EXPECT_EQ(director->getPushId(), "");
}

// Reads four bytes, which the caller must know are there. The casts come before the shifts because
// a byte of 128 or more, promoted to int, would not fit when shifted by 24. The bytes 0, 0, 1, 230
// give 486.
uint32_t bigEndian(const unsigned char* bytes)
{
    return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
}

TEST(DirectorFpsImage, IsAPictureOfEightyOneCharacterCells)
{
    const unsigned char* data = nullptr;
    size_t length = 0;
    Director::getFpsImageData(&data, &length);
    ASSERT_EQ(length, 1549u);
    ASSERT_EQ(std::memcmp(data, "\x89PNG\r\n\x1a\n", 8), 0);

    // Every chunk is whole and its check sum holds.
    std::string compressed;
    const unsigned char* header = nullptr;
    size_t at = 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte check sum, so 12 bytes is
    // the smallest. The loop starts behind the 8-byte signature.
    while (at + 12 <= length) {
        const uint32_t size = bigEndian(data + at);
        // Has to stop the test before the size is used: the check sum below reads that many bytes.
        ASSERT_LE(at + 12 + size, length);
        const std::string type(reinterpret_cast<const char*>(data + at + 4), 4);
        // The check sum covers the type and the data but not the length, hence the start at offset
        // 4 and the 4 extra bytes.
        EXPECT_EQ(crc32(0, data + at + 4, size + 4), bigEndian(data + at + 8 + size)) << type;
        if (type == "IHDR")
            header = data + at + 8;
        // The picture may be split over several such chunks; joined in order they form one zlib
        // stream.
        if (type == "IDAT")
            compressed.append(reinterpret_cast<const char*>(data + at + 8), size);
        at += 12 + size;
    }
    // The chunks fill the data exactly, with no stray bytes after the last.
    EXPECT_EQ(at, length);
    ASSERT_NE(header, nullptr);
    // 81 cells of 6 pixels make 486, and the cells are 12 pixels high.
    EXPECT_EQ(bigEndian(header), 486u);
    EXPECT_EQ(bigEndian(header + 4), 12u);
    // 8 bits a channel, grey with alpha, standard compression and filtering, not interlaced. The
    // length is given because the string contains zero bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + 8), 5), std::string("\x08\x04\x00\x00\x00", 5));

    // Rows of a filter byte and grey-alpha pairs; every digit's cell shows.
    std::vector<unsigned char> rows(12 * (1 + 486 * 2));
    // Goes in as the room available and comes back as the bytes written; a row is 1 + 486 * 2 =
    // 973 bytes, 12 rows are 11676.
    uLongf rowsLength = uLongf(rows.size());
    ASSERT_EQ(uncompress(rows.data(), &rowsLength, reinterpret_cast<const Bytef*>(compressed.data()),
                         uLong(compressed.size())),
              Z_OK);
    ASSERT_EQ(rowsLength, rows.size());
    for (char digit = '0'; digit <= '9'; ++digit) {
        int opaque = 0;
        for (int y = 0; y < 12; ++y) {
            // Filter 0 means the row is stored as it is. With another filter the bytes would be
            // differences, and the alpha test below would mean nothing.
            EXPECT_EQ(rows[size_t(y) * 973], 0);
            // Cells start at the character '.', so '0' is cell 2 with columns 12 to 17, and '9' is
            // cell 11 with columns 66 to 71. Alpha is the second byte of a pair, behind the row's
            // filter byte.
            for (int x = (digit - '.') * 6; x < (digit - '.' + 1) * 6; ++x)
                opaque += rows[size_t(y) * 973 + 1 + size_t(x) * 2 + 1] != 0;
        }
        EXPECT_GT(opaque, 5) << digit;
    }
}

}  // namespace

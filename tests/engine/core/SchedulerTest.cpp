/*
 * Drives a scheduler by hand with chosen step lengths and checks which timers, per-frame updates
 * and handed-over functions run, in what order and with what time. A test schedules on the
 * fixture's scheduler, feeds steps through update and compares what the callbacks logged. A
 * timer's first step only starts its clock, so many tests begin with a step of 0. Later tests ask
 * the scheduler how long the frame loop may sleep. The change mark and the main loop's wake signal
 * are shared beyond one test, so tests using them first take a count or drain.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/ChangeMark.h"
#include "os/DescriptorWait.h"
#include "os/WakeSignal.h"

#include <gtest/gtest.h>

#include <functional>

#include <atomic>
#include <cmath>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using engine::Scheduler;
using engine::scheduleSelector;

namespace {

// A target that logs each firing of its selectors with the time it got.
class Clock : public engine::Ref {
public:
    void tick(float dt) { ticks.push_back(dt); }
    void tock(float dt) { tocks.push_back(dt); }
    // Removes its own timer while that timer is still calling it, then goes on using the target,
    // so both must survive the unscheduling until the callback returns.
    void tickAndStop(float dt)
    {
        tick(dt);
        scheduler->unscheduleSelector(scheduleSelector(&Clock::tickAndStop), this);
        countDuringCallback = getReferenceCount();
    }

    std::vector<float> ticks;
    std::vector<float> tocks;
    // Must be set before tickAndStop can fire, since that callback unschedules through it; the
    // other callbacks do not need it.
    Scheduler* scheduler = nullptr;
    unsigned int countDuringCallback = 0;
};

// Its tock finds something to hand over: it marks a change.
class MarkingClock : public Clock {
public:
    // Hides Clock::tock rather than overriding it, as the base method is not virtual. Which of the
    // two runs depends on whether the selector names Clock::tock or MarkingClock::tock.
    void tock(float dt)
    {
        engine::ChangeMark::mark();
        Clock::tock(dt);
    }
};

// Each test gets a fresh scheduler and clock, so neither timers nor a changed time scale carry
// over to the next one.
class SchedulerTest : public ::testing::Test {
protected:
    // Runs the steps and returns how many times the clock ticked in each.
    std::vector<size_t> run(const std::vector<float>& steps)
    {
        std::vector<size_t> fired;
        for (float dt : steps) {
            // The difference in log size gives the firings of this one step. Only ticks are
            // counted; a test interested in tocks reads that log itself.
            const size_t before = clock.ticks.size();
            scheduler.update(dt);
            fired.push_back(clock.ticks.size() - before);
        }
        return fired;
    }

    Scheduler scheduler;
    Clock clock;
};

TEST_F(SchedulerTest, TimerFiresOncePerWholeIntervalAndKeepsTheRest)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1.0f, false);
    // The first step only starts the clock; 0.4 x 3 passes 1 in the fourth.
    EXPECT_EQ(run({0.4f, 0.4f, 0.4f, 0.4f}), (std::vector<size_t>{0, 0, 0, 1}));
    ASSERT_EQ(clock.ticks.size(), 1u);
    // The callback gets the interval, 1.0, and not the 1.2 seconds that had built up by then.
    EXPECT_FLOAT_EQ(clock.ticks[0], 1.0f);
    // 0.2 was kept: 0.2 + 0.4 + 0.4 reaches the next second.
    EXPECT_EQ(run({0.4f, 0.4f}), (std::vector<size_t>{0, 1}));
}

TEST_F(SchedulerTest, OneLongStepFiresSeveralTimes)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 0.1f, false);
    // After the starting step, 0.35 holds three whole intervals of 0.1, so one update calls the
    // selector three times, each with 0.1.
    EXPECT_EQ(run({0, 0.35f}), (std::vector<size_t>{0, 3}));
    for (float dt : clock.ticks)
        EXPECT_FLOAT_EQ(dt, 0.1f);
    // 0.05 was kept: 0.04 more is not enough, 0.02 after it is.
    EXPECT_EQ(run({0.04f, 0.02f}), (std::vector<size_t>{0, 1}));
}

TEST_F(SchedulerTest, IntervalZeroFiresEveryStepWithTheWholeTime)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 0, false);
    // Even with interval 0 the first step only starts the clock, so its 0.5 seconds are never
    // handed to the callback.
    EXPECT_EQ(run({0.5f, 0.25f, 0.125f}), (std::vector<size_t>{0, 1, 1}));
    EXPECT_EQ(clock.ticks, (std::vector<float>{0.25f, 0.125f}));
}

TEST_F(SchedulerTest, RepeatCountsFiringsAfterTheFirst)
{
    struct Case {
        unsigned int repeat;
        size_t firings;
    };
    // Repeat 0 means one firing and repeat 2 means three. The ten steps below leave nine chances
    // to fire after the starting one, so it is the repeat limit that stops the timer.
    for (const Case& c : {Case{0, 1}, Case{2, 3}}) {
        Clock target;
        scheduler.schedule(scheduleSelector(&Clock::tick), &target, 1.0f, c.repeat, 0, false);
        for (int step = 0; step < 10; ++step)
            scheduler.update(1.0f);
        EXPECT_EQ(target.ticks.size(), c.firings) << "repeat " << c.repeat;
        // The spent timer is gone: scheduling again adds a fresh one.
        scheduler.schedule(scheduleSelector(&Clock::tick), &target, 1.0f, 0, 0, false);
        // The first of these two steps starts the new timer's clock and the second fires it, which
        // adds exactly one to the count.
        scheduler.update(1.0f);
        scheduler.update(1.0f);
        EXPECT_EQ(target.ticks.size(), c.firings + 1) << "repeat " << c.repeat;
        // The target is local to this loop pass while the scheduler outlives it, so nothing may
        // stay scheduled on it.
        scheduler.unscheduleAllForTarget(&target);
    }
}

TEST_F(SchedulerTest, DelayHoldsBackTheFirstFiring)
{
    // Time adds up to 0, 1, 2, 3 and 4 over the steps. The delay of 2 replaces the first interval,
    // so the first firing comes in the third step.
    scheduler.schedule(scheduleSelector(&Clock::tick), &clock, 1.0f, Scheduler::kRepeatForever, 2.0f, false);
    EXPECT_EQ(run({0, 1.0f, 1.0f, 1.0f, 1.0f}), (std::vector<size_t>{0, 0, 1, 1, 1}));
    // The first firing reports the 2 seconds of the delay, the later ones the interval of 1.
    EXPECT_EQ(clock.ticks, (std::vector<float>{2.0f, 1.0f, 1.0f}));
}

TEST_F(SchedulerTest, SameSelectorWithNewIntervalChangesTheTimer)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1.0f, false);
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 0.5f, false);
    // Had the second call added a timer instead, the last step would fire twice: the 0.5 timer
    // again and the 1.0 timer for the first time.
    EXPECT_EQ(run({0, 0.5f, 0.5f}), (std::vector<size_t>{0, 1, 1}));
}

TEST_F(SchedulerTest, SameSelectorWithSameIntervalAddsASecondTimer)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1.0f, false);
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1.0f, false);
    EXPECT_EQ(run({0, 1.0f}), (std::vector<size_t>{0, 2}));
    // Unscheduling removes the first only.
    scheduler.unscheduleSelector(scheduleSelector(&Clock::tick), &clock);
    // The timer that is left already has its clock running, so it fires at once without another
    // starting step.
    EXPECT_EQ(run({1.0f}), (std::vector<size_t>{1}));
}

TEST_F(SchedulerTest, TimerRemovedFromItsCallbackLivesUntilItReturnsAndFiresNoMore)
{
    clock.scheduler = &scheduler;
    const unsigned int countBefore = clock.getReferenceCount();
    // The order matters: tickAndStop comes first, so its removal happens while tock on the same
    // target is still waiting for its turn in the step.
    scheduler.scheduleForever(scheduleSelector(&Clock::tickAndStop), &clock, 0.1f, false);
    scheduler.scheduleForever(scheduleSelector(&Clock::tock), &clock, 0.1f, false);
    scheduler.update(0);
    // A step worth three firings: the timer stops after its first.
    scheduler.update(0.35f);
    EXPECT_EQ(clock.ticks.size(), 1u);
    // The next timer of the same target still ran in that step.
    EXPECT_EQ(clock.tocks.size(), 3u);
    // Taken while tock is still scheduled, so neither the removal inside the callback nor the
    // remaining timer leaves an extra reference on the target.
    EXPECT_EQ(clock.getReferenceCount(), countBefore);
    // Tock kept 0.05 from the long step; with 0.25 more that makes 0.3, three further firings and
    // six in all.
    scheduler.update(0.25f);
    EXPECT_EQ(clock.ticks.size(), 1u);
    EXPECT_EQ(clock.tocks.size(), 6u);
}

TEST_F(SchedulerTest, TargetWhoseLastTimerEndsIsDroppedAfterItsTurn)
{
    clock.scheduler = &scheduler;
    // With interval 0 the next step starts the clock and the one after it fires, which removes the
    // target's only timer from inside its callback.
    scheduler.scheduleForever(scheduleSelector(&Clock::tickAndStop), &clock, 0, false);
    scheduler.update(0);
    scheduler.update(0.1f);
    // The target's entry went with its last timer; a new timer starts clean
    // and honours its paused flag again.
    scheduler.scheduleForever(scheduleSelector(&Clock::tock), &clock, 0, true);
    // Two steps are enough for an unpaused timer of interval 0 to start and fire. If the old,
    // unpaused entry had survived, its flag would win over the new one and tock would be logged.
    scheduler.update(0);
    scheduler.update(0.1f);
    EXPECT_TRUE(clock.tocks.empty());
}

TEST_F(SchedulerTest, PerFrameUpdatesRunByPriorityThenRegistration)
{
    std::vector<std::string> order;
    // The values are never read; only the addresses serve, as six distinct targets.
    int targets[6];
    auto add = [&](int index, int priority, const std::string& name) {
        scheduler.schedulePerFrame([&order, name](float) { order.push_back(name); }, &targets[index], priority,
                                   false);
    };
    // Registered out of priority order on purpose. Lower numbers run first, and the pairs at -3
    // and 0 show that equal priorities keep the order of registration.
    add(0, 5, "p5");
    add(1, 0, "z1");
    add(2, -3, "n3a");
    add(3, Scheduler::kPrioritySystem, "system");
    add(4, -3, "n3b");
    add(5, 0, "z2");
    // One step is enough, since a per-frame update runs in its very first step, unlike a timer.
    scheduler.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"system", "n3a", "n3b", "z1", "z2", "p5"}));
}

TEST_F(SchedulerTest, UpdateRemovedDuringTheStepIsSkippedAndGoneAfter)
{
    std::vector<std::string> order;
    int first = 0, second = 0;
    scheduler.schedulePerFrame(
        [&](float) {
            order.push_back("first");
            // Both have priority 0 and this one was registered first, so the other is removed
            // before its turn in the same step.
            scheduler.unscheduleUpdate(&second);
        },
        &first, 0, false);
    scheduler.schedulePerFrame([&](float) { order.push_back("second"); }, &second, 0, false);
    scheduler.update(0.016f);
    // With the remover gone too, this second step would show the other update if it had merely
    // been skipped once.
    scheduler.unscheduleUpdate(&first);
    scheduler.update(0.016f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
}

TEST_F(SchedulerTest, UpdateRegisteredAgainDuringTheStepKeepsItsPriorityAndPlace)
{
    std::vector<std::string> order;
    int remover = 0, late = 0, other = 0;
    scheduler.schedulePerFrame([&](float) { order.push_back("late"); }, &late, -1, false);
    scheduler.schedulePerFrame([&](float) { order.push_back("other"); }, &other, 0, false);
    scheduler.schedulePerFrame(
        [&](float) {
            // The log holds 0 entries when the first step gets here and 2 in the second, so the
            // removal and new registration happen in both.
            if (order.size() < 3) {
                scheduler.unscheduleUpdate(&late);
                // The entry removed a moment ago is still in place during the step, so this call
                // revives it and the new callback and priority 7 are not taken. Otherwise the step
                // would log other and then new.
                scheduler.schedulePerFrame([&](float) { order.push_back("new"); }, &late, 7, false);
            }
        },
        &remover, -5, false);
    scheduler.update(0.016f);
    scheduler.update(0.016f);
    // Revived with its old callback, priority and place, in both steps.
    EXPECT_EQ(order, (std::vector<std::string>{"late", "other", "late", "other"}));
}

TEST_F(SchedulerTest, PausedTargetNeitherFiresNorCountsTime)
{
    int updates = 0;
    scheduler.schedulePerFrame([&](float) { ++updates; }, &clock, 0, false);
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1.0f, false);
    // Starts the timer's clock and runs the per-frame update once, so a pause in the middle of an
    // interval can be tested.
    scheduler.update(0);
    scheduler.pauseTarget(&clock);
    // If paused time counted, these 5 seconds would be worth five firings.
    scheduler.update(5.0f);
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(clock.ticks.empty());
    scheduler.resumeTarget(&clock);
    // Half of the interval has now passed in unpaused time; the second half below makes it fire.
    scheduler.update(0.5f);
    EXPECT_EQ(updates, 2);
    EXPECT_TRUE(clock.ticks.empty());
    scheduler.update(0.5f);
    EXPECT_EQ(clock.ticks.size(), 1u);
}

TEST_F(SchedulerTest, NewTargetTakesThePausedFlagItsFirstTimerAsks)
{
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 0, true);
    // The paused flag belongs to the target and was set by the timer above, so asking for an
    // unpaused one here does not start either of them.
    scheduler.scheduleForever(scheduleSelector(&Clock::tock), &clock, 0, false);
    scheduler.update(0);
    scheduler.update(1.0f);
    EXPECT_TRUE(clock.ticks.empty());
    EXPECT_TRUE(clock.tocks.empty());
}

TEST_F(SchedulerTest, TimeScaleStretchesEveryStep)
{
    float seen = 0;
    scheduler.schedulePerFrame([&](float dt) { seen = dt; }, &clock, 0, false);
    scheduler.setTimeScale(0.5f);
    // The callback sees the scaled step: 0.25 x 0.5 = 0.125.
    scheduler.update(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.125f);
}

TEST_F(SchedulerTest, UnscheduleWithMinimumPriorityKeepsLowerUpdates)
{
    std::vector<int> ran;
    int targets[4];
    const int priorities[4] = {Scheduler::kPrioritySystem, -1, 0, 3};
    for (int i = 0; i < 4; ++i)
        scheduler.schedulePerFrame([&ran, i](float) { ran.push_back(i); }, &targets[i], priorities[i], false);
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 0, false);

    // Removes updates with priority 0 or above, here those at 0 and 3, and keeps the two below.
    // The selector timer has no priority and goes as well.
    scheduler.unscheduleAllWithMinPriority(0);
    scheduler.update(0);
    // The step above would only start the timer's clock, so it takes this second one to show that
    // the timer is really gone.
    scheduler.update(1.0f);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 0, 1}));
    EXPECT_TRUE(clock.ticks.empty());

    // Without a minimum even the update at system priority is removed.
    scheduler.unscheduleAll();
    ran.clear();
    scheduler.update(1.0f);
    EXPECT_TRUE(ran.empty());
}

TEST_F(SchedulerTest, FunctionsFromWorkerThreadsRunOnTheMainThreadInTheNextStep)
{
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 200;
    const std::thread::id mainThread = std::this_thread::get_id();
    // One list per worker and no lock, because the functions that write here run on the main
    // thread inside update, the same thread that reads the sizes.
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> offMainThread{0};

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kCallsPerThread; ++i) {
                // The worker's number and the loop index are captured by value, since the function
                // runs after both may have moved on or ended.
                scheduler.performFunctionInEngineThread([&, t, i] {
                    if (std::this_thread::get_id() != mainThread)
                        ++offMainThread;
                    seen[t].push_back(i);
                });
            }
        });
    }
    // Steps run while the workers queue; nothing is lost or run twice.
    while (true) {
        // The workers are not joined first, so functions are being queued while this call takes
        // them out.
        scheduler.update(0.016f);
        size_t total = 0;
        for (const auto& values : seen)
            total += values.size();
        // The loop ends only when all 4 x 200 = 800 calls have arrived; a lost function would keep
        // it running forever.
        if (total == size_t(kThreads * kCallsPerThread))
            break;
        std::this_thread::yield();
    }
    // A std::thread that is still joinable when destroyed ends the program, so this must come
    // before the checks below, where an ASSERT can leave the test early.
    for (auto& worker : workers)
        worker.join();

    EXPECT_EQ(offMainThread.load(), 0);
    for (const auto& values : seen) {
        ASSERT_EQ(values.size(), size_t(kCallsPerThread));
        // Functions from one thread run in the order that thread queued them. Nothing is checked
        // about the order between threads.
        for (int i = 0; i < kCallsPerThread; ++i)
            EXPECT_EQ(values[size_t(i)], i);
    }
}

TEST_F(SchedulerTest, FunctionQueuedByAQueuedFunctionWaitsForTheNextStep)
{
    std::vector<std::string> order;
    scheduler.performFunctionInEngineThread([&] {
        order.push_back("first");
        // If this ran in the same step, a function that queues itself again could keep that step
        // from ending.
        scheduler.performFunctionInEngineThread([&] { order.push_back("second"); });
    });
    scheduler.schedulePerFrame([&](float) { order.push_back("update"); }, &clock, 0, false);
    scheduler.update(0);
    // Handed-over functions run after the per-frame updates, although this one was queued before
    // the update was scheduled.
    EXPECT_EQ(order, (std::vector<std::string>{"update", "first"}));
    scheduler.update(0);
    EXPECT_EQ(order, (std::vector<std::string>{"update", "first", "update", "second"}));
}

// Which runs count as a change of what the windows show: every timer,
// per-frame update and handed-over function, but a poll or a quiet update
// only when its callback marks one. Each case runs three steps of 0.1 s.
TEST_F(SchedulerTest, OnlyRunsThatMayChangeTheScreenMarkAChange)
{
    struct Case {
        const char* name;
        // Sets up one case. It gets a MarkingClock so that a case can choose between a selector
        // that marks a change and one that does not.
        std::function<void(Scheduler&, MarkingClock&)> arrange;
        bool marks;
    };
    const Case cases[] = {
        {"timer that fires",
         [](Scheduler& s, MarkingClock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 0.1f, false); }, true},
        {"timer not yet due",
         [](Scheduler& s, MarkingClock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 5, false); }, false},
        {"paused timer",
         [](Scheduler& s, MarkingClock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 0, true); }, false},
        {"per-frame update", [](Scheduler& s, MarkingClock& c) { s.schedulePerFrame([](float) {}, &c, 0, false); }, true},
        {"poll finding nothing",
         [](Scheduler& s, MarkingClock& c) { s.schedulePoll(scheduleSelector(&Clock::tick), &c, 0, false); }, false},
        {"poll finding something",
         [](Scheduler& s, MarkingClock& c) { s.schedulePoll(scheduleSelector(&MarkingClock::tock), &c, 0, false); }, true},
        {"quiet update finding nothing",
         [](Scheduler& s, MarkingClock& c) { s.scheduleQuietPerFrame([](float) {}, &c, 0, false); }, false},
        {"quiet update finding something",
         [](Scheduler& s, MarkingClock& c) {
             s.scheduleQuietPerFrame([](float) { engine::ChangeMark::mark(); }, &c, 0, false);
         },
         true},
        {"quiet update scheduled again as a plain one",
         [](Scheduler& s, MarkingClock& c) {
             // The second call is for the same target and replaces the quiet setting, so the empty
             // callback then counts as a change by itself.
             s.scheduleQuietPerFrame([](float) {}, &c, 0, false);
             s.schedulePerFrame([](float) {}, &c, 0, false);
         },
         true},
        {"function from another thread",
         [](Scheduler& s, MarkingClock&) { std::thread([&s] { s.performFunctionInEngineThread([] {}); }).join(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's scheduler, so each case starts without the timers of the one before.
        Scheduler scheduler;
        MarkingClock target;
        c.arrange(scheduler, target);
        // Read after arranging, so only marks made by the steps count. The counter is shared by
        // the whole process, hence a comparison and not a fixed value.
        const uint64_t before = engine::ChangeMark::count();
        // The first step starts the clocks and the other two bring 0.2 seconds, enough for the 0.1
        // timer to fire and far too little for the one of 5.
        for (int step = 0; step < 3; ++step)
            scheduler.update(0.1f);
        EXPECT_EQ(engine::ChangeMark::count() != before, c.marks);
        scheduler.unscheduleAll();
    }
}

}  // namespace

namespace {

// The scheduler's answer when no step is needed at all, so the loop may sleep until something
// wakes it.
constexpr float kForever = std::numeric_limits<float>::infinity();

struct DueCase {
    // Becomes part of the test's name, so it must be unique and may not contain spaces.
    const char* name;
    // Schedules on the clock; the steps then run before the question.
    std::function<void(Scheduler&, Clock&)> arrange;
    std::vector<float> steps;
    // Expected seconds from the last step to the next one needed; 0 asks for a step at once and
    // kForever for none.
    float due;
};

// Adds a case as parameter to the common fixture, so every case has its own scheduler and clock.
class SchedulerDueTest : public SchedulerTest, public ::testing::WithParamInterface<DueCase> {};

}  // namespace

// When the frame loop must step next: what is scheduled decides, and the
// loop sleeps through the rest.
TEST_P(SchedulerDueTest, TheNextDueStepFollowsWhatIsScheduled)
{
    const DueCase& c = GetParam();
    c.arrange(scheduler, clock);
    run(c.steps);
    // Infinity needs an exact comparison, because infinity minus infinity is not a number and so
    // has no distance to check.
    if (c.due == kForever)
        EXPECT_EQ(scheduler.secondsUntilDue(), kForever);
    else
        EXPECT_NEAR(scheduler.secondsUntilDue(), c.due, 1e-4f);
}

// A timer whose clock has not started is due at once, as it needs that starting step. Afterwards
// the rest of the interval counts: 2 - 0.5 = 1.5, or 4 - 1 = 3 while the delay runs. Paused
// targets and watches ask for nothing, and with several entries the earliest decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerDueTest,
    ::testing::Values(
        DueCase{"NothingScheduled", [](Scheduler&, Clock&) {}, {}, kForever},
        DueCase{"ATimerWhoseClockHasNotStarted",
                [](Scheduler& s, Clock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 2, false); },
                {},
                0},
        DueCase{"ATimerPartWayThroughItsInterval",
                [](Scheduler& s, Clock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 2, false); },
                {0, 0.5f},
                1.5f},
        DueCase{"ATimerHeldBackByItsDelay",
                [](Scheduler& s, Clock& c) { s.schedule(scheduleSelector(&Clock::tick), &c, 1, 3, 4, false); },
                {0, 1},
                3},
        DueCase{"ATimerInTimeRunningTwiceAsFast",
                [](Scheduler& s, Clock& c) {
                    // The answer is in real seconds, not scaled ones: at double speed the interval
                    // of 2 passes in 1.
                    s.scheduleForever(scheduleSelector(&Clock::tick), &c, 2, false);
                    s.setTimeScale(2);
                },
                {0},
                1},
        DueCase{"ATimerOfAPausedTarget",
                [](Scheduler& s, Clock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 2, true); },
                {},
                kForever},
        DueCase{"ATimerOfEveryStep",
                [](Scheduler& s, Clock& c) { s.scheduleForever(scheduleSelector(&Clock::tick), &c, 0, false); },
                {0, 1},
                0},
        DueCase{"APollCountsLikeATimer",
                [](Scheduler& s, Clock& c) { s.schedulePoll(scheduleSelector(&Clock::tick), &c, 1, false); },
                {0, 0.25f},
                0.75f},
        DueCase{"AWatchNeverAsksForAStep",
                [](Scheduler& s, Clock& c) { s.scheduleWatch(scheduleSelector(&Clock::tick), &c, false); },
                {0, 1},
                kForever},
        DueCase{"APerFrameUpdate",
                [](Scheduler& s, Clock& c) { s.schedulePerFrame([](float) {}, &c, 0, false); },
                {0},
                0},
        DueCase{"AQuietUpdateThatCannotTell",
                [](Scheduler& s, Clock& c) { s.scheduleQuietPerFrame([](float) {}, &c, 0, false); },
                {0},
                0},
        DueCase{"AQuietUpdateWithWorkLater",
                [](Scheduler& s, Clock& c) {
                    // The last argument tells how long the update has no work. Its 5 seconds come
                    // before the timer's 7, so 5 is the answer.
                    s.scheduleQuietPerFrame([](float) {}, &c, 0, false, [] { return 5.0f; });
                    s.scheduleForever(scheduleSelector(&Clock::tick), &c, 7, false);
                },
                {0},
                5},
        DueCase{"AQuietUpdateWithoutWorkLeavesTheTimer",
                [](Scheduler& s, Clock& c) {
                    // An update that answers infinity drops out of the question, which leaves the
                    // timer's 7 seconds.
                    s.scheduleQuietPerFrame([](float) {}, &c, 0, false, [] { return kForever; });
                    s.scheduleForever(scheduleSelector(&Clock::tick), &c, 7, false);
                },
                {0},
                7},
        DueCase{"APausedUpdate",
                [](Scheduler& s, Clock& c) { s.schedulePerFrame([](float) {}, &c, 0, true); },
                {0},
                kForever},
        DueCase{"AHandedOverFunction",
                [](Scheduler& s, Clock&) { s.performFunctionInEngineThread([] {}); },
                {},
                0}),
    [](const ::testing::TestParamInfo<DueCase>& info) { return info.param.name; });

// A function handed over from another thread wakes the main loop's wait.
TEST_F(SchedulerTest, AFunctionFromAnotherThreadRaisesTheMainLoopsSignal)
{
    os::WakeSignal& signal = os::WakeSignal::ofMainLoop();
    // Another test may have left the signal raised, which would make the check after the hand-over
    // meaningless.
    signal.drain();
    ASSERT_FALSE(os::waitForDescriptors({signal.descriptor()}, 0));
    // Joined at once, so the function is queued and the signal raised before the wait below
    // begins.
    std::thread([this] { scheduler.performFunctionInEngineThread([] {}); }).join();
    EXPECT_TRUE(os::waitForDescriptors({signal.descriptor()}, -1));
    EXPECT_TRUE(signal.drain());
    EXPECT_FALSE(os::waitForDescriptors({signal.descriptor()}, 0));
    // Draining cleared only the signal; the function stays queued until a step runs it, and only
    // then is nothing due any more.
    scheduler.update(0);
    EXPECT_EQ(scheduler.secondsUntilDue(), kForever);
}

namespace {

// Polls of several targets, started at odd moments: the frame loop, stepping
// only when the scheduler says something is due, wakes once per second for
// all of them, and each still fires once per its interval.
TEST_F(SchedulerTest, PollsStartedApartShareOneWakeUpPerInterval)
{
    std::vector<Clock> panes(9);
    Clock second;
    scheduler.update(0);
    for (size_t i = 0; i < panes.size(); ++i) {
        // The steps grow by 0.137 each, so the nine polls start at uneven times up to 6.165 (0.137
        // x 45).
        scheduler.update(0.137f * float(i + 1));
        scheduler.schedulePoll(scheduleSelector(&Clock::tick), &panes[i], 2, false);
    }
    scheduler.schedulePoll(scheduleSelector(&Clock::tick), &second, 1, false);
    // Gives the polls scheduled last their starting step; without it the first answer in the loop
    // would be 0. The time is now 6.215.
    scheduler.update(0.05f);

    // The loop: asleep until due, then one step of what passed (rounded up
    // to the millisecond, as its sleep is).
    const double start = scheduler.getTime();
    // The early panes have fired during the setup, so only the difference from here on counts.
    std::vector<size_t> before;
    for (const Clock& pane : panes)
        before.push_back(pane.ticks.size());
    const size_t secondsBefore = second.ticks.size();
    std::vector<double> wokeAt;
    for (int wakeUp = 0; wakeUp < 20; ++wakeUp) {
        const float due = scheduler.secondsUntilDue();
        // An answer of 0 would make the loop spin, and more than 1 would miss the poll with the
        // one-second interval.
        ASSERT_GT(due, 0.0f);
        ASSERT_LE(due, 1.0f);
        // Rounding up keeps the step from ending just short of the due time. The up to 1 ms too
        // much does not add up, since the next answer again aims at a whole second.
        scheduler.update(std::ceil(due * 1000) / 1000);
        wokeAt.push_back(scheduler.getTime());
    }
    // From 6.215 the first wake-up falls on second 7 and the twentieth on 26: 26 - 6.215 = 19.785.
    EXPECT_NEAR(scheduler.getTime() - start, 19.785, 0.002) << "one wake-up a second, not one per target";
    for (double time : wokeAt)
        EXPECT_NEAR(time, std::round(time), 0.0011) << "off the one-second grid";
    // Twenty wake-ups a second apart make ten firings at an interval of 2, whichever of the
    // seconds a pane fires on.
    for (size_t i = 0; i < panes.size(); ++i)
        EXPECT_EQ(panes[i].ticks.size() - before[i], 10u) << "pane " << i;
    EXPECT_EQ(second.ticks.size() - secondsBefore, 20u);
    // The targets are local and die before the fixture's scheduler, so their timers are removed
    // first.
    scheduler.unscheduleAll();
}

// A plain timer keeps the phase it started with: only polls go on the grid.
TEST_F(SchedulerTest, APlainTimerKeepsItsOwnPhase)
{
    scheduler.update(0.3f);
    scheduler.scheduleForever(scheduleSelector(&Clock::tick), &clock, 1, false);
    Clock poll;
    scheduler.schedulePoll(scheduleSelector(&Clock::tick), &poll, 1, false);
    // Starts both clocks at time 0.3, which puts the plain timer's firing at 1.3 and the poll's at
    // 1.0.
    scheduler.update(0);
    EXPECT_NEAR(scheduler.secondsUntilDue(), 0.7f, 1e-4f) << "the poll's next whole second";
    scheduler.update(0.7f);
    // The poll's first interval is cut short: it fires after 0.7 seconds to get onto the grid.
    EXPECT_EQ(poll.ticks.size(), 1u);
    EXPECT_TRUE(clock.ticks.empty());
    EXPECT_NEAR(scheduler.secondsUntilDue(), 0.3f, 1e-4f) << "the plain timer, a second after its start";
    scheduler.unscheduleAll();
}

// A poll whose target was paused off the grid comes back onto it after its
// next firing, and paused time still does not count.
TEST_F(SchedulerTest, APollPausedOffTheGridComesBackOntoIt)
{
    scheduler.schedulePoll(scheduleSelector(&Clock::tick), &clock, 1, false);
    scheduler.update(0);
    scheduler.update(0.5f);
    scheduler.pauseTarget(&clock);
    // The scheduler's own time moves on to 0.75 while the poll's clock stays at 0.5, which takes
    // the poll off the grid.
    scheduler.update(0.25f);
    scheduler.resumeTarget(&clock);
    // The poll's clock reaches 0.75 and then 1.0, so it fires at time 1.25. From there the next
    // whole second is 2.0, hence the 0.75 expected below.
    EXPECT_EQ(run({0.25f, 0.25f}), (std::vector<size_t>{0, 1})) << "paused time does not count";
    EXPECT_NEAR(scheduler.getTime(), 1.25, 1e-6);
    EXPECT_NEAR(scheduler.secondsUntilDue(), 0.75f, 1e-4f) << "the next whole second again";
    scheduler.unscheduleAll();
}

}  // namespace

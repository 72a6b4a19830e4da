/*
 * Runs tasks on the pool's worker threads and checks where, when and in what order they and their
 * completions run. A task runs on a worker thread; its completion is handed to the director's
 * scheduler and runs when the main thread steps that scheduler. The tests therefore queue work,
 * wait on promises when they need a fixed moment in a worker's progress, and step the scheduler
 * through the fixture to collect completions. Workers and test share the list of run tasks under a
 * mutex.
 */
#include "engine/core/AsyncTaskPool.h"
#include "engine/core/Scheduler.h"

#include "EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

using engine::AsyncTaskPool;
using TaskType = engine::AsyncTaskPool::TaskType;

namespace {

// Tasks and completions record which thread ran them; the workers' records
// are guarded, the completions' are main-thread only.
struct Record {
    int index;
    std::thread::id thread;
};

class AsyncTaskPoolTest : public EngineTest {
protected:
    void TearDown() override
    {
        // The pool goes before the base teardown, while the members that the queued lambdas reach
        // through `this` still exist.
        AsyncTaskPool::destroyInstance();
        EngineTest::TearDown();
    }

    // Steps the scheduler until the condition holds; false when it never
    // does (the workers are stuck).
    template <class Condition>
    bool stepUntil(Condition done)
    {
        // A steady clock keeps the 20 second limit right even when the system time is changed
        // during the run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Completions run inside this call, on the calling thread. The condition may therefore
            // read `completions` without a lock.
            director->getScheduler()->update(0);
        }
        return true;
    }

    // Returns a copy made under the lock, so the caller can read it while a worker is still
    // appending.
    std::vector<Record> taskRecords()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return tasks;
    }

    // The parameter must point to an int that still exists when the completion runs, which can be
    // well after the enqueue call returned.
    AsyncTaskPool::TaskCallBack recordCompletion()
    {
        return [this](void* param) {
            completions.push_back({*static_cast<int*>(param), std::this_thread::get_id()});
        };
    }

    // The index is captured by value, because the worker may run the task after the caller's loop
    // variable has changed or gone.
    AsyncTaskPool::Task recordTask(int index)
    {
        return [this, index] {
            std::lock_guard<std::mutex> lock(mutex);
            tasks.push_back({index, std::this_thread::get_id()});
        };
    }

    std::mutex mutex;
    std::vector<Record> tasks;
    std::vector<Record> completions;
    // Each element holds its own index, so passing &params[i] makes the completion record i, and
    // the address stays good after the test body returns.
    int params[8] = {0, 1, 2, 3, 4, 5, 6, 7};
};

TEST_F(AsyncTaskPoolTest, TasksOfATypeRunInOrderOnOneWorkerAndCompleteOnTheMainThread)
{
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    for (int i = 0; i < 8; ++i) {
        AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[i], [&, i] {
            // ++running counts this task too: tasks run one after another each see 1, while a
            // second one overlapping would see 2.
            mostAtOnce = std::max(mostAtOnce.load(), ++running);
            std::this_thread::yield();
            recordTask(i)();
            --running;
        });
    }
    ASSERT_TRUE(stepUntil([&] { return completions.size() == 8; }));

    const std::vector<Record> ran = taskRecords();
    ASSERT_EQ(ran.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ran[i].index, i);
        EXPECT_EQ(ran[i].thread, ran[0].thread);
        EXPECT_EQ(completions[i].index, i);
        EXPECT_EQ(completions[i].thread, std::this_thread::get_id());
    }
    EXPECT_NE(ran[0].thread, std::this_thread::get_id());
    EXPECT_EQ(mostAtOnce.load(), 1);
}

TEST_F(AsyncTaskPoolTest, CompletionsWaitForTheMainThreadsNextStep)
{
    std::promise<void> ran;
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_IO, recordCompletion(), &params[3],
                                          [&] { ran.set_value(); });
    // This waits without stepping the scheduler, so the task is known to have run while its
    // completion cannot have.
    ASSERT_EQ(ran.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // The worker is done with the task, but nothing runs its completion
    // until the scheduler steps.
    AsyncTaskPool::destroyInstance();
    // The completion outlives the pool: it waits with the scheduler and runs in the update below.
    EXPECT_TRUE(completions.empty());

    director->getScheduler()->update(0);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].index, 3);
}

TEST_F(AsyncTaskPoolTest, TypesRunSideBySide)
{
    // The TASK_OTHER task holds its worker until the TASK_IO task has run:
    // with one worker for both this would never finish.
    std::promise<void> ioRan;
    std::shared_future<void> ioDone = ioRan.get_future().share();
    std::atomic<bool> sawIo{false};
    AsyncTaskPool* pool = AsyncTaskPool::getInstance();
    // The wait is bounded, so a shared worker would show up as sawIo being false instead of a test
    // that hangs.
    pool->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[0],
                  [&] { sawIo = ioDone.wait_for(std::chrono::seconds(20)) == std::future_status::ready; });
    pool->enqueue(TaskType::TASK_IO, recordCompletion(), &params[1], [&] { ioRan.set_value(); });
    pool->enqueue(TaskType::TASK_NETWORK, recordCompletion(), &params[2], recordTask(2));

    ASSERT_TRUE(stepUntil([&] { return completions.size() == 3; }));
    EXPECT_TRUE(sawIo);
}

TEST_F(AsyncTaskPoolTest, StoppingDropsWaitingTasksButHandsOverTheRunningOnesCompletion)
{
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    {
        // A single worker is used without the pool, so the test can stop it in the middle of a
        // task and join it by leaving the block.
        AsyncTaskPool::ThreadTasks worker(director->getScheduler());
        worker.enqueue(recordCompletion(), &params[1], [&] {
            started.set_value();
            released.wait();
            recordTask(1)();
        });
        worker.enqueue(recordCompletion(), &params[2], recordTask(2));
        // Stopping must wait until task 1 has begun; otherwise the worker might not have taken it
        // yet, and it would be dropped like task 2.
        ASSERT_EQ(started.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

        // The order matters: the worker is stopped while task 1 still holds it. Releasing first
        // would let it go on to task 2 before the stop. Task 3 arrives after the stop and must be
        // dropped as well.
        worker.stop();
        worker.enqueue(recordCompletion(), &params[3], recordTask(3));
        release.set_value();
    }  // joins the worker

    director->getScheduler()->update(0);
    const std::vector<Record> ran = taskRecords();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].index, 1);
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].index, 1);
}

TEST_F(AsyncTaskPoolTest, APoolMadeAfterDestructionWorks)
{
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[4], recordTask(4));
    AsyncTaskPool::destroyInstance();
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[5], recordTask(5));
    // Whether task 4 ran before its pool was destroyed is a matter of timing, so the test waits
    // for index 5 at the end and not for a number of completions.
    ASSERT_TRUE(stepUntil([&] { return !completions.empty() && completions.back().index == 5; }));
}

TEST_F(AsyncTaskPoolTest, ACompletionWithoutCallbackIsSkipped)
{
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_IO, nullptr, nullptr, recordTask(6));
    // An entry without a task still completes. Both entries go to one worker in order, so once
    // completion 7 is here, the entry without a callback has been passed over.
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_IO, recordCompletion(), &params[7], nullptr);
    ASSERT_TRUE(stepUntil([&] { return completions.size() == 1; }));
    EXPECT_EQ(taskRecords().size(), 1u);
    EXPECT_EQ(completions[0].index, 7);
}

}  // namespace

namespace {

TEST_F(AsyncTaskPoolTest, APurgedDirectorTakesThePoolWithIt)
{
    // Called just so that a pool exists before the director is purged.
    AsyncTaskPool::getInstance();
    director->end();
    director->mainLoop();

    // A pool left over would hand its completions to the old scheduler.
    director = engine::Director::getInstance();
    // stepUntil now steps the new director's scheduler, so the completion arrives only if this
    // pool works with that one.
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[1], recordTask(1));
    ASSERT_TRUE(stepUntil([&] { return completions.size() == 1; }));
}

TEST_F(AsyncTaskPoolTest, ADirectorDeletedWithoutAPurgeTakesThePoolWithIt)
{
    AsyncTaskPool::getInstance();
    engine::Director::destroyInstance();

    // The fixture's pointer is renewed because stepUntil goes through it, and the old director is
    // gone.
    director = engine::Director::getInstance();
    director->setOpenGLView(mainView);
    AsyncTaskPool::getInstance()->enqueue(TaskType::TASK_OTHER, recordCompletion(), &params[1], recordTask(1));
    ASSERT_TRUE(stepUntil([&] { return completions.size() == 1; }));
}

}  // namespace

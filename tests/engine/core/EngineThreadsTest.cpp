#include "engine/core/AsyncTaskPool.h"
#include "engine/core/Scheduler.h"
#include "support/OverflowProbe.h"

#include <gtest/gtest.h>

namespace {

// A task-pool worker, as every thread the engine starts, has a stack of its
// own for the crash handler: a task that uses up the worker's stack still
// lets the handler run.
TEST(EngineThreads, TaskPoolWorkerHasASignalStack)
{
    EXPECT_EQ(overflowProbe([] {
                  static engine::AsyncTaskPool::ThreadTasks tasks(new engine::Scheduler());
                  tasks.enqueue(nullptr, nullptr, [] { useUpTheStack(0); });
              }),
              kOverflowCaught);
}

}  // namespace

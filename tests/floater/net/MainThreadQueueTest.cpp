/*
 * Checks the order in which MainThreadQueue runs posted tasks, and that it takes tasks from
 * another thread. Both tests share the single instance, so each drains it first. The tasks write
 * to local vectors by reference and have to run before the test returns.
 */
#include "floater/net/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(MainThreadQueue, RunsTasksInPostingOrderAndATaskPostedByATaskWaits)
{
    MainThreadQueue* queue = MainThreadQueue::getInstance();
    queue->runPending();
    std::vector<std::string> ran;
    queue->post([&] { ran.push_back("first"); });
    queue->post([&] {
        ran.push_back("second");
        queue->post([&] { ran.push_back("posted by second"); });
    });
    queue->post([&] { ran.push_back("third"); });
    queue->runPending();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "third"}));
    queue->runPending();
    EXPECT_EQ(ran.back(), "posted by second");
    // A further run finds nothing to do: the count stays at 4, so no task runs twice.
    queue->runPending();
    EXPECT_EQ(ran.size(), 4u);
}

TEST(MainThreadQueue, TakesTasksFromOtherThreads)
{
    MainThreadQueue* queue = MainThreadQueue::getInstance();
    queue->runPending();
    std::vector<int> ran;
    std::thread([&] {
        for (int i = 0; i < 100; ++i)
            queue->post([&ran, i] { ran.push_back(i); });
    }).join();
    queue->runPending();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(ran[size_t(i)], i);
}

}  // namespace

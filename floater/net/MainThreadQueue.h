#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Tasks posted from any thread and run in posting order on the floater's
// window thread, whose 100 ms timer calls runPending. One per process.
class MainThreadQueue {
public:
    using Task = std::function<void()>;

    static MainThreadQueue* getInstance();

    // Any thread; wakes the main loop.
    void post(Task task);
    // Main thread: runs the tasks posted so far, in order, outside the lock;
    // a task posted meanwhile, also by a running task, waits for the next
    // call.
    void runPending();

private:
    MainThreadQueue() = default;

    std::mutex m_mutex;
    std::vector<Task> m_tasks;
};

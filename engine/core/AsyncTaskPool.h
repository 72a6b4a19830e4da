#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class Scheduler;

// Background work on three typed workers. A task runs on its type's worker,
// after every task of that type queued before it; its completion callback
// then runs with its parameter on the main thread, during a later scheduler
// step. Tasks of different types run side by side.
class AsyncTaskPool {
public:
    enum class TaskType {
        TASK_IO = 0,
        TASK_NETWORK = 1,
        TASK_OTHER = 2,
        TASK_MAX_TYPE = 3,
    };

    using Task = std::function<void()>;
    using TaskCallBack = std::function<void(void*)>;

    // One worker thread with its queue of tasks and the completions that go
    // with them. Completions are handed to the scheduler's main-thread queue,
    // never run on the worker.
    class ThreadTasks {
    public:
        // Starts the worker. The scheduler is retained until destruction.
        explicit ThreadTasks(Scheduler* scheduler);
        // Stops, then waits for the task that is running: its completion is
        // still handed over; tasks that had not started are dropped.
        ~ThreadTasks();

        ThreadTasks(const ThreadTasks&) = delete;
        ThreadTasks& operator=(const ThreadTasks&) = delete;

        // Nothing is queued once the worker has been stopped.
        void enqueue(const TaskCallBack& callback, void* callbackParam, const Task& task);
        // Drops the tasks that have not started and lets the worker end after
        // the one it is running. Safe to call more than once.
        void stop();

    private:
        struct Completion {
            TaskCallBack callback;
            void* param;
        };

        void run();

        std::thread m_thread;
        std::deque<Task> m_tasks;
        // In step with m_tasks.
        std::deque<Completion> m_completions;
        std::mutex m_mutex;
        std::condition_variable m_condition;
        bool m_stop = false;
        Scheduler* m_scheduler;
    };

    // Made with its three workers on first use (on the main thread): their
    // completions go to the Director's scheduler of that time.
    static AsyncTaskPool* getInstance();
    // Stops and joins the workers, the last type first; the next getInstance
    // makes a new pool.
    static void destroyInstance();

    void enqueue(TaskType type, const TaskCallBack& callback, void* callbackParam, const Task& task);

private:
    explicit AsyncTaskPool(Scheduler* scheduler);
    ~AsyncTaskPool();

    // By type; elements are destroyed last first, so TASK_OTHER is joined
    // first.
    ThreadTasks m_threadTasks[int(TaskType::TASK_MAX_TYPE)];
};

}  // namespace engine

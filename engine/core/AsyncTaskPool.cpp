/*
 * Runs queued tasks on worker threads and sends their completions back to the engine thread. The
 * task type picks the worker, which takes a task and its completion from two parallel queues under
 * one mutex, runs the task unlocked and then passes the completion to the scheduler.
 */
#include "engine/core/AsyncTaskPool.h"

#include "engine/core/DirectorServices.h"
#include "engine/core/Scheduler.h"
#include "os/SignalStack.h"

namespace engine {

namespace {

AsyncTaskPool* s_asyncTaskPool = nullptr;

}  // namespace

AsyncTaskPool::ThreadTasks::ThreadTasks(Scheduler* scheduler) : m_scheduler(scheduler)
{
    m_scheduler->retain();
    // Started in the body because run uses the mutex, condition and stop flag at once, and these
    // are declared after m_thread.
    m_thread = std::thread(&ThreadTasks::run, this);
}

AsyncTaskPool::ThreadTasks::~ThreadTasks()
{
    stop();
    // The join precedes the release because a task still running hands its completion to
    // m_scheduler.
    m_thread.join();
    m_scheduler->release();
}

void AsyncTaskPool::ThreadTasks::enqueue(const TaskCallBack& callback, void* callbackParam, const Task& task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_tasks.push_back(task);
        m_completions.push_back(Completion{callback, callbackParam});
    }
    m_condition.notify_one();
}

void AsyncTaskPool::ThreadTasks::stop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_tasks.clear();
        m_completions.clear();
    }
    m_condition.notify_all();
}

void AsyncTaskPool::ThreadTasks::run()
{
    os::useSignalStack();
    for (;;) {
        Task task;
        Completion completion;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_condition.wait(lock, [this] { return m_stop || !m_tasks.empty(); });
            // After the wait an empty queue can only mean a stop, which clears both queues and
            // keeps enqueue from adding more.
            if (m_tasks.empty())
                return;
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
            completion = std::move(m_completions.front());
            m_completions.pop_front();
        }
        // Run without the lock, so enqueue and stop need not wait for the task. An empty task
        // still gets its completion.
        if (task)
            task();
        m_scheduler->performFunctionInEngineThread([completion] {
            if (completion.callback)
                completion.callback(completion.param);
        });
    }
}

AsyncTaskPool* AsyncTaskPool::getInstance()
{
    if (!s_asyncTaskPool)
        s_asyncTaskPool = new AsyncTaskPool(getDirectorServices()->getScheduler());
    return s_asyncTaskPool;
}

void AsyncTaskPool::destroyInstance()
{
    delete s_asyncTaskPool;
    s_asyncTaskPool = nullptr;
}

AsyncTaskPool::AsyncTaskPool(Scheduler* scheduler)
    : m_threadTasks{ThreadTasks(scheduler), ThreadTasks(scheduler), ThreadTasks(scheduler)}
{
}

AsyncTaskPool::~AsyncTaskPool() = default;

void AsyncTaskPool::enqueue(TaskType type, const TaskCallBack& callback, void* callbackParam, const Task& task)
{
    const int index = int(type);
    if (index < 0 || index >= int(TaskType::TASK_MAX_TYPE))
        return;
    m_threadTasks[index].enqueue(callback, callbackParam, task);
}

}  // namespace engine

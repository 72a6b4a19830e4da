#include "floater/net/MainThreadQueue.h"

#include "os/WakeSignal.h"

#include <utility>

MainThreadQueue* MainThreadQueue::getInstance()
{
    // Never destroyed: the HTTP worker is not joined and may still post
    // while the process exits.
    static MainThreadQueue* const instance = new MainThreadQueue;
    return instance;
}

void MainThreadQueue::post(Task task)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    // The main loop sleeps until something is due: this is.
    os::WakeSignal::ofMainLoop().raise();
}

void MainThreadQueue::runPending()
{
    std::vector<Task> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tasks.empty())
            return;
        tasks.swap(m_tasks);
    }
    for (Task& task : tasks)
        task();
}

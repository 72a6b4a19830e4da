/*
 * Runs tasks on a fixed set of threads that share one queue under one mutex: queueTask adds at the
 * back and wakes a thread, workerLoop takes from the front.
 */
#include "engine/audio/AudioEngineThreadPool.h"

#include "os/SignalStack.h"

namespace engine {
namespace experimental {

AudioEngine::AudioEngineThreadPool::AudioEngineThreadPool(int threadCount)
{
    for (int i = 0; i < threadCount; ++i)
        m_workers.emplace_back(&AudioEngineThreadPool::workerLoop, this);
}

void AudioEngine::AudioEngineThreadPool::queueTask(const std::function<void()>& task)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_tasks.push_back(task);
    m_taskCondition.notify_one();
}

void AudioEngine::AudioEngineThreadPool::workerLoop()
{
    os::useSignalStack();
    std::unique_lock<std::mutex> lock(m_queueMutex);
    for (;;) {
        if (m_tasks.empty()) {
            // A wake proves nothing, as another worker may have taken the task, so the queue is
            // looked at again.
            m_taskCondition.wait(lock);
            continue;
        }
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        // Unlocked while the task runs, so other threads can queue and take work meanwhile.
        lock.unlock();
        task();
        lock.lock();
    }
}

}  // namespace experimental
}  // namespace engine

#pragma once

#include "engine/audio/AudioEngine.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace experimental {

// The decoding threads: tasks start in the order queued, as many at once as
// there are threads. The threads wait for work until the process ends.
class AudioEngine::AudioEngineThreadPool {
public:
    explicit AudioEngineThreadPool(int threadCount);
    AudioEngineThreadPool(const AudioEngineThreadPool&) = delete;
    AudioEngineThreadPool& operator=(const AudioEngineThreadPool&) = delete;

    // Any thread.
    void queueTask(const std::function<void()>& task);

private:
    void workerLoop();

    std::vector<std::thread> m_workers;
    std::deque<std::function<void()>> m_tasks;
    std::mutex m_queueMutex;
    std::condition_variable m_taskCondition;
};

}  // namespace experimental
}  // namespace engine

/*
 * Builds the semaphore from a mutex, a condition variable and a count that post raises and wait
 * takes down.
 */
#include "Classes/DebugModule/SemHelper.h"

#include <chrono>

namespace applog {

bool SemHelper::create(int initialCount)
{
    if (initialCount > kMaxCount)
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_created = true;
    m_count = initialCount < 0 ? 0 : initialCount;
    return true;
}

bool SemHelper::wait(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_created)
        return false;
    // The predicate re-checks the count under the lock, so a spurious wake-up or a count taken by
    // another waiter sends the thread back to sleep.
    auto available = [this] { return m_count > 0; };
    if (timeoutMs <= 0)
        m_posted.wait(lock, available);
    else if (!m_posted.wait_for(lock, std::chrono::milliseconds(timeoutMs), available))
        return false;
    --m_count;
    return true;
}

bool SemHelper::post()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_created || m_count >= kMaxCount)
            return false;
        ++m_count;
    }
    m_posted.notify_one();
    return true;
}

}  // namespace applog

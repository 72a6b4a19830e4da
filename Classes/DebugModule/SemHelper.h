#pragma once

#include <condition_variable>
#include <mutex>

namespace applog {

// A counting semaphore of at most kMaxCount; unusable until created.
class SemHelper {
public:
    static constexpr int kMaxCount = 64;

    // Refuses an initial count above kMaxCount; a negative one counts as 0.
    bool create(int initialCount);
    // Waits at most timeoutMs milliseconds (0 or less: no limit); true when a
    // count was taken.
    bool wait(int timeoutMs);
    // Releases one count; false when not created or already at the maximum.
    bool post();

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    bool m_created = false;
    int m_count = 0;
};

}  // namespace applog

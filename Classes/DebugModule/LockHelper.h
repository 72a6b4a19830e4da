#pragma once

#include <mutex>

namespace applog {

// A plain lock; usable with std::lock_guard.
class LockHelper {
public:
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }

private:
    std::mutex m_mutex;
};

}  // namespace applog

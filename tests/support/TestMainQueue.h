#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Stands in for the main thread's queue: other threads post, the test's own
// thread runs what was posted.
class TestMainQueue {
public:
    void post(std::function<void()> function)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_functions.push_back(std::move(function));
    }

    size_t size()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_functions.size();
    }

    void runPending()
    {
        std::vector<std::function<void()>> functions;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            functions.swap(m_functions);
        }
        for (auto& function : functions)
            function();
    }

    // Runs what is posted until `done` holds; false when it does not within
    // the bound (a failed test, never a wait the test relies on).
    template <class Done>
    bool runUntil(Done done, std::chrono::seconds bound = std::chrono::seconds(20))
    {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            runPending();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Waits, without running anything, until `count` functions are queued.
    bool waitForPosts(size_t count, std::chrono::seconds bound = std::chrono::seconds(20))
    {
        auto end = std::chrono::steady_clock::now() + bound;
        while (size() < count) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_functions;
};

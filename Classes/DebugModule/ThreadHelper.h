#pragma once

#include <thread>

namespace applog {

// Runs threadMain on a thread of its own.
class ThreadHelper {
public:
    virtual ~ThreadHelper();
    virtual void threadMain() = 0;

    // Starts the thread; false (and a line on the standard output) when the
    // system refuses one.
    bool start();
    // Waits without limit for the thread to end; false when none was started.
    bool wait();

private:
    std::thread m_thread;
};

}  // namespace applog

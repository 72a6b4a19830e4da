#pragma once

#include "installer/InstallWorker.h"

#include <atomic>
#include <thread>

namespace installer {

// The install worker's thread, run at idle scheduling so that the dialog
// stays responsive. Whoever ends the installer waits for it: the object
// joins the thread when it goes.
class InstallThread {
public:
    InstallThread() = default;
    ~InstallThread();
    InstallThread(const InstallThread&) = delete;
    InstallThread& operator=(const InstallThread&) = delete;

    // Starts installFiles on the job; false when the thread cannot be made
    // or one runs already.
    bool start(InstallJob job);
    bool finished() const { return m_finished.load(); }
    // Whether the installation worked; meaningful once finished.
    bool succeeded() const { return m_succeeded.load(); }
    // Waits for the worker to end.
    void wait();

private:
    std::thread m_thread;
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_succeeded{false};
};

}  // namespace installer

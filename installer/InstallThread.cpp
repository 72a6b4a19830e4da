/*
 * Runs one installation on a background thread and publishes its outcome through two atomics.
 */
#include "installer/InstallThread.h"

#include <pthread.h>
#include <sched.h>

#include <system_error>

namespace installer {

InstallThread::~InstallThread()
{
    wait();
}

bool InstallThread::start(InstallJob job)
{
    // A finished thread stays joinable until wait() is called, so a new start is refused before
    // that.
    if (m_thread.joinable())
        return false;
    m_finished = false;
    m_succeeded = false;
    try {
        m_thread = std::thread([this, job = std::move(job)] {
            sched_param priority{};
            pthread_setschedparam(pthread_self(), SCHED_IDLE, &priority);
            // The result is stored before the finished flag, so whoever sees finished() reads the
            // final result.
            m_succeeded = installFiles(job);
            m_finished = true;
        });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void InstallThread::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace installer

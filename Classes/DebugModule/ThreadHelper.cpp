/*
 * Starts threadMain on its own thread and joins it.
 */
#include "Classes/DebugModule/ThreadHelper.h"

#include "os/SignalStack.h"

#include <cstdio>
#include <system_error>

namespace applog {

ThreadHelper::~ThreadHelper() { wait(); }

bool ThreadHelper::start()
{
    // A std::thread that is still joinable must be joined first: assigning over it would call
    // std::terminate.
    wait();
    try {
        m_thread = std::thread([this] {
            os::useSignalStack();
            threadMain();
        });
    } catch (const std::system_error&) {
        std::fputs("applog: create applog thread error! \r\n", stdout);
        return false;
    }
    return true;
}

bool ThreadHelper::wait()
{
    if (!m_thread.joinable())
        return false;
    m_thread.join();
    return true;
}

}  // namespace applog

/*
 * Wakes a waiting thread through an eventfd counter that raising increments and draining resets.
 */
#include "os/WakeSignal.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace os {

// Non-blocking, so draining an unraised signal returns false instead of waiting.
WakeSignal::WakeSignal() : m_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeSignal::~WakeSignal()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

WakeSignal& WakeSignal::ofMainLoop()
{
    static WakeSignal signal;
    return signal;
}

void WakeSignal::raise()
{
    if (m_fd < 0)
        return;
    const uint64_t one = 1;
    // A full counter (never reached in practice) still reads ready.
    while (::write(m_fd, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

bool WakeSignal::drain()
{
    if (m_fd < 0)
        return false;
    uint64_t count = 0;
    ssize_t got;
    while ((got = ::read(m_fd, &count, sizeof count)) < 0 && errno == EINTR) {
    }
    // One read takes the whole counter: three raises yield one true, then false.
    return got == ssize_t(sizeof count) && count > 0;
}

}  // namespace os

#pragma once

#include <cstdint>

namespace os {

// A signal one thread raises to wake another that waits on descriptors
// (waitForDescriptors): its descriptor reads ready from the first raise
// until the waiting side drains it. Raising is safe from any thread and
// never blocks; many raises before a drain count as one wake-up.
class WakeSignal {
public:
    WakeSignal();
    ~WakeSignal();
    WakeSignal(const WakeSignal&) = delete;
    WakeSignal& operator=(const WakeSignal&) = delete;

    // The one the program's main loop waits on.
    static WakeSignal& ofMainLoop();

    void raise();
    // Clears the signal; whether it was raised since the last drain.
    bool drain();
    // -1 when the system gave no descriptor (then raise and drain do nothing).
    int descriptor() const { return m_fd; }

private:
    int m_fd = -1;
};

}  // namespace os

// A system tray for the local run on a display without one: it embeds the
// icons docked with it until it is stopped. With a tray already running it
// ends at once.
#include "peers/tray/TestTray.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

namespace {

volatile std::sig_atomic_t stopped = 0;

void stop(int)
{
    stopped = 1;
}

} // namespace

int main()
{
    Display* probe = XOpenDisplay(nullptr);
    if (!probe) {
        std::fprintf(stderr, "tray_peer: no X display\n");
        return 1;
    }
    const bool taken = XGetSelectionOwner(probe, XInternAtom(probe, "_NET_SYSTEM_TRAY_S0", False)) != None;
    XCloseDisplay(probe);
    if (taken)
        return 0;
    std::signal(SIGTERM, stop);
    std::signal(SIGINT, stop);
    peers::TestTray tray;
    while (!stopped) {
        tray.docks();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

#pragma once

#include <string>
#include <vector>

struct _XDisplay;

namespace peers {

// A system tray for tests on the X server of DISPLAY: owns the tray
// selection of screen 0, announces itself on the root window, embeds every
// icon it is asked to dock into its own strip (22 pixels a side, at the
// bottom right of the screen, reserved as a dock's so that a window manager
// keeps maximised windows clear of it) and records the docks. It presses its icons
// as the server would deliver the presses, and may stop and start again as
// a desktop's tray restarts. Not thread-safe: one thread drives it.
class TestTray {
public:
    static constexpr int kIconSize = 22;

    TestTray();
    ~TestTray();
    TestTray(const TestTray&) = delete;
    TestTray& operator=(const TestTray&) = delete;

    // Takes the selection and announces itself; false without a display.
    bool start();
    // Lets the selection go and destroys the strip (its icons go back to
    // the root window, as when a tray ends).
    void stop();
    bool isRunning() const { return window_ != 0; }

    // Handles the requests that arrived: every icon asked to dock (once per
    // request, in order, across restarts).
    const std::vector<unsigned long>& docks();
    // The icon's position on the screen; false when it is not embedded.
    bool iconPosition(unsigned long icon, int* rootX, int* rootY);
    // Presses the button on the icon (1 left, 3 right) at its middle, at the
    // server time given (a double click is two presses close in time).
    void press(unsigned long icon, unsigned button, unsigned long time);

private:
    void reserveStrip(int width);
    // The window's parent; 0 when the window has gone.
    unsigned long parentOf(unsigned long window) const;

    _XDisplay* display_ = nullptr;
    unsigned long selection_ = 0;
    unsigned long window_ = 0;
    std::vector<unsigned long> docks_;
    std::vector<unsigned long> embedded_;
};

} // namespace peers

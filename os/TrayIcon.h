#pragma once

#include <functional>
#include <string>

struct _XDisplay;

namespace os {

// The program's icon in the desktop's system tray: a small window on a
// connection of its own, docked with the tray manager that owns
// _NET_SYSTEM_TRAY_S<screen>, and docked again whenever a new manager
// announces itself. Without a tray the icon simply waits for one. Main
// thread only.
class TrayIcon {
public:
    // The mouse messages the icon reports.
    static constexpr int DOUBLE_CLICK = 515;
    static constexpr int RIGHT_PRESS = 516;
    using Handler = std::function<void(int mouseMessage)>;

    TrayIcon() = default;
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Makes the icon (colour 0xRRGGBB, the tip as its name) and asks the
    // running tray to dock it. False without a display.
    bool add(const std::string& tip, unsigned colour, Handler handler);
    // Whether a tray manager was asked to dock the icon.
    bool isDocked() const { return docked_; }
    unsigned long window() const { return window_; }
    // Handles the icon's presses and the trays' announcements.
    void poll();
    // The connection's descriptor, -1 before add.
    int fd() const;
    void remove();

private:
    bool dock();

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long selection_ = 0;
    Handler handler_;
    bool docked_ = false;
    unsigned long lastPress_ = 0;
    bool pressed_ = false;
};

} // namespace os

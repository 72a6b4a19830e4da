#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct _XDisplay;

namespace os {

// A picture for the icon: rows of 0xAARRGGBB pixels, top row first.
struct TrayPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The program's icon in the desktop's system tray: a small window on a
// connection of its own, docked with the tray manager that owns
// _NET_SYSTEM_TRAY_S<screen>, and docked again whenever a new manager
// announces itself. Without a tray the icon simply waits for one. Its
// picture is scaled to the size the tray gives it. Main thread only.
class TrayIcon {
public:
    // The mouse messages the icon reports.
    static constexpr int DOUBLE_CLICK = 515;
    static constexpr int RIGHT_PRESS = 516;
    // The message and the pointer's position on the screen.
    using Handler = std::function<void(int mouseMessage, int rootX, int rootY)>;

    TrayIcon() = default;
    ~TrayIcon();
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // Makes the icon (the picture over the tray's grey where it is not
    // opaque, the tip as its name) and asks the running tray to dock it.
    // False without a display.
    bool add(const std::string& tip, const TrayPicture& picture, Handler handler);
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
    // The picture scaled to the window's size as its background.
    void paintPicture(int width, int height);

    _XDisplay* display_ = nullptr;
    unsigned long window_ = 0;
    unsigned long selection_ = 0;
    Handler handler_;
    TrayPicture picture_;
    unsigned long pixmap_ = 0;
    bool docked_ = false;
    unsigned long lastPress_ = 0;
    bool pressed_ = false;
};

} // namespace os

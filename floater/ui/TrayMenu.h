#pragma once

#include "floater/ui/PaintManager.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace floater::kit {
class KitWindow;
}

// The tray icon's menu: the floater's own popup, opened at the pointer. Each
// item is a button named after its command; a click on one, Escape or a
// press outside the menu closes it and hands the owner the command (0 when
// dismissed). The items keep their texts between openings. Main thread only.
class TrayMenu : public floater::kit::NotifyReceiver {
public:
    static constexpr const char* kWindowClass = "TrayMenu";
    static constexpr const char* kLayout = "skin2/tray_menu.xml";
    using CommandHandler = std::function<void(int command)>;

    explicit TrayMenu(float dpiFactor);
    ~TrayMenu() override;

    floater::kit::PaintManager& paintManager() { return m_manager; }
    void setItemText(int command, const std::wstring& text);
    // Empty for a command the menu does not have.
    std::wstring getItemText(int command) const;

    // Shows the menu in the window (made for this menu's paint manager) with
    // its top-left corner at the point, opening upwards or leftwards where
    // the work area ends, and takes the input. The handler hears the answer
    // once. A menu already open is dismissed first.
    void track(std::unique_ptr<floater::kit::KitWindow> window, floater::kit::KitPoint point,
               CommandHandler handler);
    bool isOpen() const { return static_cast<bool>(m_handler); }
    floater::kit::KitWindow* window() const { return m_window.get(); }
    // Closes the menu with the command as its answer (0: dismissed).
    void finish(int command);

    // Moves the clock on, paints an open menu and lets a closed window go.
    void advance(int64_t ms);

    void notify(const floater::kit::KitNotify& msg) override;

private:
    floater::kit::PaintManager m_manager;
    std::unique_ptr<floater::kit::KitWindow> m_window;
    // A window that has closed, deleted on the next advance (never from
    // inside its own handling).
    std::unique_ptr<floater::kit::KitWindow> m_closedWindow;
    CommandHandler m_handler;
};

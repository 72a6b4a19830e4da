#pragma once

#include "installer/skin/SkinWindow.h"

#include <functional>
#include <memory>

// Timers of a top-level dialog: a hidden child window of the dialog whose
// timers fire while the dialog's events are pumped, each handed on with its
// id.
class DialogTimers : public SkinControlListener {
public:
    DialogTimers(SkinWindow* dialog, std::function<void(int)> onTimer);
    ~DialogTimers() override;
    DialogTimers(const DialogTimers&) = delete;
    DialogTimers& operator=(const DialogTimers&) = delete;

    void setTimer(int id, int milliseconds);
    void killTimer(int id);
    bool hasTimer(int id) const;

    void onControlPaint(cairo_t*) override {}
    void onControlEvent(const SkinEvent& event) override;

private:
    std::function<void(int)> m_onTimer;
    std::unique_ptr<SkinWindow> m_window;
};

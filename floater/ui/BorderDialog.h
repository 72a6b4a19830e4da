#pragma once

#include "floater/data/SkinBase.h"
#include "floater/ui/PaintManager.h"

class BorderDelegate;

namespace floater::kit {
class KitWindow;
}

// The strip left at a screen edge while the main window hides there: a
// top-most window of 2 pixels (times the DPI factor) of orange along the
// edge where the window was. It is only as large as what shows: a window
// manager keeps part of any window on the screen, so a window pushed off
// the screen would show more. The pointer on it, after a first second that
// ignores it, brings the main window back and closes the strip. At most one
// strip at a time. Main thread only.
class BorderDialog : public floater::kit::NotifyReceiver, public SkinBase {
public:
    static constexpr int TIMER_BORDER_GUARD = 0;
    static constexpr const char* kWindowClass = "border";
    static constexpr const char* kLayout = "skin2/shadow.xml";

    // Builds the strip's controls from the skin archive's layout for the
    // window (which must outlive the strip) and becomes the current strip.
    BorderDialog(floater::kit::KitWindow* window, float dpiFactor);
    ~BorderDialog() override;

    // The current strip, or null.
    static BorderDialog* current();
    // Closes the current strip, when there is one, with return code 1.
    static void closeCurrent();

    void setDelegate(BorderDelegate* delegate) { m_delegate = delegate; }
    BorderDelegate* getDelegate() const { return m_delegate; }
    // Side 1 top, 2 left, 3 right; the position is the screen edge where
    // the main window was, the size the main window's. The strip's window
    // must have the size of stripRect.
    void show(int side, int x, int y, int width, int height);
    // Where the strip stands on the screen for a main window of that size
    // docked at that side and edge position; empty for another side.
    static floater::kit::KitRect stripRect(int side, int x, int y, int width, int height, float dpiFactor);
    bool isGuarded() const { return m_guard; }

    floater::kit::PaintManager& paintManager() { return m_manager; }
    void notify(const floater::kit::KitNotify& msg) override;
    // A pointer move over the strip.
    void onMouseMove();

private:
    void onWindowInit();

    floater::kit::KitWindow* m_window;
    floater::kit::PaintManager m_manager;
    BorderDelegate* m_delegate = nullptr;
    bool m_guard = false;
    floater::kit::KitRect m_place;
    int m_side = 0;
};

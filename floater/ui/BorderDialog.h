#pragma once

#include "floater/data/SkinBase.h"
#include "floater/ui/PaintManager.h"

class BorderDelegate;

namespace floater::kit {
class KitWindow;
}

// The strip left at a screen edge while the main window hides there: a
// top-most window pushed almost wholly off the screen so that only 2 pixels
// (times the DPI factor) of orange stay in view. The pointer on it, after a
// first second that ignores it, brings the main window back and closes the
// strip. At most one strip at a time. Main thread only.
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
    // the main window was.
    void show(int side, int x, int y, int width, int height);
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
    int m_dockX = 0;
    int m_dockY = 0;
    int m_side = 0;
};

#pragma once

#include "floater/ui/KitTypes.h"
#include "floater/ui/ListUI.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace floater::kit {

class Control;

// A notification of the kit: "windowinit", "click", "timer",
// "valuechanged", "itemactivate", "killfocus", "selectchanged".
struct KitNotify {
    std::string type;
    Control* sender = nullptr;
    int wParam = 0;
};

class NotifyReceiver {
public:
    virtual ~NotifyReceiver() = default;
    virtual void notify(const KitNotify& msg) = 0;
};

struct KitFont {
    std::string face;
    int size = 0;
    bool bold = false;
    bool isDefault = false;
};

// What a layout's "Window" element says of its window; lengths already
// multiplied by the DPI factor.
struct WindowInfo {
    KitPoint size;
    KitPoint minInfo;
    KitPoint maxInfo;
    // The band whose press drags the window: from left to the width less
    // right, from top to bottom.
    KitRect caption;
    KitRect sizeBox;
    KitPoint roundCorner;
    std::vector<KitFont> fonts;
};

// What a point of the window does when pressed.
enum class KitHit { Client, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// The kit's side of one window: the control tree built from its layout, the
// timers of its controls, its notifications and the pointer events that the
// window hands it. Timers run on the manager's clock, which the window's
// loop advances. Main thread only.
class PaintManager {
public:
    explicit PaintManager(float dpiFactor = 1.0f) : m_dpiFactor(dpiFactor) {}
    ~PaintManager();
    PaintManager(const PaintManager&) = delete;
    PaintManager& operator=(const PaintManager&) = delete;

    float getDpiFactor() const { return m_dpiFactor; }
    WindowInfo& windowInfo() { return m_info; }
    const WindowInfo& windowInfo() const { return m_info; }
    const ScrollBarImages& getDefaultScrollBarImages() const { return m_defaultScrollBar; }
    void setDefaultScrollBarImages(const ScrollBarImages& images) { m_defaultScrollBar = images; }

    // Takes the tree and places it over the window's client area.
    void attachRoot(Control* root);
    Control* getRoot() const { return m_root.get(); }
    Control* findControl(const std::string& name) const;
    // Places the tree again over a client area of that size.
    void resize(int width, int height);
    KitPoint getClientSize() const { return m_clientSize; }

    void addNotifier(NotifyReceiver* receiver);
    void removeNotifier(NotifyReceiver* receiver);
    void sendNotify(Control* sender, const std::string& type, int wParam = 0);
    // Sends "windowinit" once, on the window's first paint.
    void initWindow();

    // A timer of the control fires every interval as a Timer event with the
    // id; setting it again restarts it.
    void setTimer(Control* control, int id, int intervalMs);
    void killTimer(Control* control, int id);
    bool hasTimer(const Control* control, int id) const;
    // Moves the clock on; every timer that falls due on the way fires, in
    // the order of its due times.
    void advanceClock(int64_t ms);
    int64_t now() const { return m_now; }
    // How far the clock must move until the next timer falls due (0 when
    // one is due now); -1 without timers. Only the timers `counts` accepts
    // count when it is given.
    int64_t untilNextTimer(const std::function<bool(const Control*, int id)>& counts = nullptr) const;
    // A control going away loses its timers and the pointer's hold on it.
    void forgetControl(const Control* control);

    // Pointer events in client coordinates.
    void mouseMove(KitPoint point);
    void mouseLeaveWindow();
    void buttonDown(KitPoint point);
    void buttonUp(KitPoint point);
    void doubleClick(KitPoint point);
    // The window's own handling of every pointer move, before the controls'.
    void setMouseMoveHandler(std::function<void(KitPoint)> handler) { m_onMouseMove = std::move(handler); }
    // The window's own handling of the pointer leaving it.
    void setMouseLeaveHandler(std::function<void()> handler) { m_onMouseLeave = std::move(handler); }
    // The window's own handling of every release of the left button.
    void setButtonUpHandler(std::function<void(KitPoint)> handler) { m_onButtonUp = std::move(handler); }
    // up true for a notch away from the user.
    void wheel(KitPoint point, bool up);
    KitPoint getMousePos() const { return m_mousePos; }

    // Caption, size box edge or client: the size box counts only where the
    // layout sets one and the window's size may change.
    KitHit hitTest(KitPoint point) const;

private:
    struct Timer {
        Control* control;
        int id;
        int interval;
        int64_t due;
    };

    void send(Control* control, KitEvent::Type type, KitPoint point, int wParam = 0);

    float m_dpiFactor;
    WindowInfo m_info;
    ScrollBarImages m_defaultScrollBar;
    std::unique_ptr<Control> m_root;
    KitPoint m_clientSize;
    std::vector<NotifyReceiver*> m_notifiers;
    std::vector<Timer> m_timers;
    int64_t m_now = 0;
    bool m_initSent = false;
    Control* m_hover = nullptr;
    Control* m_pressed = nullptr;
    Control* m_focus = nullptr;
    KitPoint m_mousePos;
    std::function<void(KitPoint)> m_onMouseMove;
    std::function<void(KitPoint)> m_onButtonUp;
    std::function<void()> m_onMouseLeave;
};

}  // namespace floater::kit

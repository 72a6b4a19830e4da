/*
 * Connects one window to its control tree. Pointer input comes in as client points, is matched to
 * a control and passed on as a KitEvent, while sendNotify tells the registered receivers by
 * message type. Timers run on a clock of the manager's own that moves only in advanceClock, so
 * none fires between those calls. The hover, press, focus and timer entries are plain pointers
 * into the tree, and forgetControl has to clear them before a control is gone.
 */
#include "floater/ui/PaintManager.h"

#include "floater/ui/Control.h"

#include <algorithm>

namespace floater::kit {

PaintManager::~PaintManager()
{
    // Members are destroyed in reverse order of declaration, which would take the timer list
    // before the tree. Releasing the tree here keeps the list alive for a control that calls
    // forgetControl as it dies.
    m_root.reset();
}

void PaintManager::attachRoot(Control* root)
{
    // The manager owns the tree, so attaching another one deletes the one before.
    m_root.reset(root);
    if (!root)
        return;
    root->setManager(this);
    resize(m_info.size.x, m_info.size.y);
}

Control* PaintManager::findControl(const std::string& name) const
{
    return m_root ? m_root->findControl(name) : nullptr;
}

void PaintManager::resize(int width, int height)
{
    m_clientSize = {width, height};
    if (m_root)
        m_root->setPos({0, 0, width, height});
}

void PaintManager::addNotifier(NotifyReceiver* receiver)
{
    if (std::find(m_notifiers.begin(), m_notifiers.end(), receiver) == m_notifiers.end())
        m_notifiers.push_back(receiver);
}

void PaintManager::removeNotifier(NotifyReceiver* receiver)
{
    m_notifiers.erase(std::remove(m_notifiers.begin(), m_notifiers.end(), receiver), m_notifiers.end());
}

void PaintManager::sendNotify(Control* sender, const std::string& type, int wParam)
{
    const KitNotify msg{type, sender, wParam};
    // A receiver may remove itself while it is told.
    const std::vector<NotifyReceiver*> receivers = m_notifiers;
    // The live list is searched again before each call, so a receiver removed by an earlier one is
    // skipped. One added meanwhile waits for the next notification.
    for (NotifyReceiver* receiver : receivers)
        if (std::find(m_notifiers.begin(), m_notifiers.end(), receiver) != m_notifiers.end())
            receiver->notify(msg);
}

void PaintManager::initWindow()
{
    if (m_initSent)
        return;
    // Set before sending, so a receiver that causes another call does not get a second
    // "windowinit".
    m_initSent = true;
    sendNotify(m_root.get(), "windowinit");
}

void PaintManager::setTimer(Control* control, int id, int intervalMs)
{
    // Dropping the old entry first keeps one timer per control and id, and counts the interval
    // afresh from now. An interval of 0 or less just stops the timer.
    killTimer(control, id);
    if (control && intervalMs > 0)
        m_timers.push_back({control, id, intervalMs, m_now + intervalMs});
}

void PaintManager::killTimer(Control* control, int id)
{
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.control == control && t.id == id; }),
                   m_timers.end());
}

bool PaintManager::hasTimer(const Control* control, int id) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
                       [&](const Timer& t) { return t.control == control && t.id == id; });
}

void PaintManager::advanceClock(int64_t ms)
{
    // A 30 ms timer set at 0 and a move of 100 fires at 30, 60 and 90; the clock ends at 100 with
    // the timer due at 120.
    const int64_t end = m_now + ms;
    for (;;) {
        auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                     [](const Timer& a, const Timer& b) { return a.due < b.due; });
        if (next == m_timers.end() || next->due > end)
            break;
        m_now = next->due;
        // The next due time is counted from the last one, so the timer does not drift. It is
        // stored before the event because the handler may restart or kill this timer.
        next->due += next->interval;
        Control* control = next->control;
        const int id = next->id;
        // The handler may set or kill timers, so the entry is not used after.
        control->doEvent({KitEvent::Timer, id, m_mousePos});
    }
    m_now = end;
}

int64_t PaintManager::untilNextTimer(const std::function<bool(const Control*, int id)>& counts) const
{
    int64_t wait = -1;
    for (const Timer& timer : m_timers) {
        if (counts && !counts(timer.control, timer.id))
            continue;
        // An overdue timer gives 0 rather than a negative wait, which keeps -1 free to mean that
        // no timer counts.
        const int64_t until = std::max<int64_t>(0, timer.due - m_now);
        if (wait < 0 || until < wait)
            wait = until;
    }
    return wait;
}

void PaintManager::forgetControl(const Control* control)
{
    // The control is only compared by address and never called, so this also works while it is
    // being destroyed.
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(),
                                  [&](const Timer& t) { return t.control == control; }),
                   m_timers.end());
    if (m_hover == control)
        m_hover = nullptr;
    if (m_pressed == control)
        m_pressed = nullptr;
    if (m_focus == control)
        m_focus = nullptr;
}

void PaintManager::send(Control* control, KitEvent::Type type, KitPoint point, int wParam)
{
    if (control)
        control->doEvent({type, wParam, point});
}

void PaintManager::mouseMove(KitPoint point)
{
    m_mousePos = point;
    if (m_onMouseMove)
        m_onMouseMove(point);
    Control* over = m_root ? m_root->findControlAt(point) : nullptr;
    if (over != m_hover) {
        send(m_hover, KitEvent::MouseLeave, point);
        m_hover = over;
        send(m_hover, KitEvent::MouseEnter, point);
    }
    // A pressed control keeps getting the moves after the pointer has left it, so a drag can go on
    // outside its bounds.
    send(m_pressed ? m_pressed : m_hover, KitEvent::MouseMove, point);
}

void PaintManager::mouseLeaveWindow()
{
    send(m_hover, KitEvent::MouseLeave, m_mousePos);
    m_hover = nullptr;
    if (m_onMouseLeave)
        m_onMouseLeave();
}

void PaintManager::buttonDown(KitPoint point)
{
    m_mousePos = point;
    Control* target = m_root ? m_root->findControlAt(point) : nullptr;
    // The old control is reported while it still holds the focus. A press that hits no control
    // also takes the focus away.
    if (m_focus && m_focus != target)
        sendNotify(m_focus, "killfocus");
    m_focus = target;
    m_pressed = target;
    send(target, KitEvent::ButtonDown, point);
}

void PaintManager::buttonUp(KitPoint point)
{
    m_mousePos = point;
    // The release goes to the control that took the press, wherever the pointer is now. The field
    // is cleared first, as the handler may close the window or remove the control.
    Control* pressed = m_pressed;
    m_pressed = nullptr;
    send(pressed, KitEvent::ButtonUp, point);
    // The window's own handling comes after the controls', which may close
    // the window (the close button) before it looks.
    if (m_onButtonUp)
        m_onButtonUp(point);
}

void PaintManager::doubleClick(KitPoint point)
{
    m_mousePos = point;
    send(m_root ? m_root->findControlAt(point) : nullptr, KitEvent::DoubleClick, point);
}

void PaintManager::wheel(KitPoint point, bool up)
{
    m_mousePos = point;
    send(m_root ? m_root->findControlAt(point) : nullptr, KitEvent::ScrollWheel, point, up ? 0 : 1);
}

KitHit PaintManager::hitTest(KitPoint p) const
{
    // A window whose size is fixed has no size box to pull.
    const bool sizable = m_info.minInfo.x != m_info.maxInfo.x || m_info.minInfo.y != m_info.maxInfo.y;
    // With an empty box no point inside the client area counts as an edge, so the tests below fall
    // through to the caption.
    const KitRect box = sizable ? m_info.sizeBox : KitRect{};
    const int w = m_clientSize.x;
    const int h = m_clientSize.y;
    const bool left = p.x < box.left;
    const bool right = p.x >= w - box.right;
    const bool top = p.y < box.top;
    const bool bottom = p.y >= h - box.bottom;
    // A corner point passes two edge tests, so corners are asked before single edges. With a box
    // of 6 on a 300 wide window, the point 297, 2 is TopRight.
    if (top && left)
        return KitHit::TopLeft;
    if (top && right)
        return KitHit::TopRight;
    if (bottom && left)
        return KitHit::BottomLeft;
    if (bottom && right)
        return KitHit::BottomRight;
    if (top)
        return KitHit::Top;
    if (bottom)
        return KitHit::Bottom;
    if (left)
        return KitHit::Left;
    if (right)
        return KitHit::Right;
    const KitRect& caption = m_info.caption;
    // The caption's right is a distance from the window's right edge: 40 on a 300 wide window ends
    // the band at x 259.
    if (p.y >= caption.top && p.y < caption.bottom && p.x >= caption.left && p.x < w - caption.right) {
        // Buttons in the caption band keep their presses.
        Control* over = m_root ? m_root->findControlAt(p) : nullptr;
        if (!over || over->getClass() != "Button")
            return KitHit::Caption;
    }
    return KitHit::Client;
}

}  // namespace floater::kit

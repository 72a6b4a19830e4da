/*
 * Gives a dialog timers through a hidden child window of one pixel, whose TIMER events are passed
 * on to the callback with the timer's id. Without a dialog there is no window, so setting and
 * killing do nothing and hasTimer answers false.
 */
#include "installer/setup/DialogTimers.h"

DialogTimers::DialogTimers(SkinWindow* dialog, std::function<void(int)> onTimer)
    : m_onTimer(std::move(onTimer)), m_window(dialog ? SkinWindow::createChild(dialog, this) : nullptr)
{
    if (m_window) {
        m_window->setRect(SkinRect{0, 0, 1, 1});
        m_window->setVisible(false);
    }
}

DialogTimers::~DialogTimers() = default;

void DialogTimers::setTimer(int id, int milliseconds)
{
    if (m_window)
        m_window->setTimer(id, milliseconds);
}

void DialogTimers::killTimer(int id)
{
    if (m_window)
        m_window->killTimer(id);
}

bool DialogTimers::hasTimer(int id) const { return m_window && m_window->hasTimer(id); }

void DialogTimers::onControlEvent(const SkinEvent& event)
{
    if (event.type == SkinEvent::TIMER && m_onTimer)
        m_onTimer(event.key);
}

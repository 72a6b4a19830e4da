/*
 * Runs a popup menu whose items live in the paint manager, while a window exists just for one
 * opening. track places the window and takes the input; a click reaches notify, and both clicks
 * and dismissals end in finish, which answers the handler. The closed window is held until advance
 * deletes it.
 */
#include "floater/ui/TrayMenu.h"

#include "floater/ui/Control.h"
#include "floater/ui/KitWindow.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/PlaceInWorkArea.h"
#include "floater/ui/SkinArchive.h"

#include <string>

using floater::kit::Control;
using floater::kit::KitPoint;
using floater::kit::KitRect;

TrayMenu::TrayMenu(float dpiFactor) : m_manager(dpiFactor)
{
    std::string layout;
    floater::kit::LayoutBuilder builder;
    // Without a readable layout the menu has no root.
    if (floater::kit::SkinArchive::read(kLayout, &layout) && builder.parse(layout))
        m_manager.attachRoot(builder.create(&m_manager, nullptr));
    m_manager.addNotifier(this);
}

TrayMenu::~TrayMenu()
{
    m_manager.removeNotifier(this);
}

void TrayMenu::setItemText(int command, const std::wstring& text)
{
    if (Control* item = m_manager.findControl(std::to_string(command)))
        item->setText(text);
}

std::wstring TrayMenu::getItemText(int command) const
{
    const Control* item = m_manager.findControl(std::to_string(command));
    return item ? item->getText() : std::wstring();
}

void TrayMenu::track(std::unique_ptr<floater::kit::KitWindow> window, KitPoint point, CommandHandler handler)
{
    // Answers the earlier opening with 0 before its window and handler are replaced.
    finish(0);
    if (!window)
        return;
    m_window = std::move(window);
    m_handler = std::move(handler);
    const KitPoint size = m_window->clientSize();
    // The work area of the pointer's monitor, which the window asks from
    // where it stands.
    m_window->moveTo(point.x, point.y);
    const KitRect area = m_window->workArea();
    // A tray at the bottom or right of the screen opens its menu upwards or
    // leftwards, as the pointer's corner allows.
    KitPoint place = point;
    // With the work area ending at 1040, a pointer at 1030 and a height of 200, the menu's top
    // goes to 830.
    if (place.y + size.y > area.bottom)
        place.y -= size.y;
    if (place.x + size.x > area.right)
        place.x -= size.x;
    // Flipping can push the menu past the opposite edge, so the place is brought back into the
    // area.
    place = floater::kit::clampToArea(place, size, area);
    m_window->placeTopmost(place.x, place.y);
    m_window->show();
    m_window->grabInput([this] { finish(0); });
    m_window->paint();
}

void TrayMenu::finish(int command)
{
    if (!m_handler)
        return;
    // The handler is taken out first: a further finish during the close then returns at once, and
    // the handler itself may call track again.
    CommandHandler handler = std::move(m_handler);
    m_handler = nullptr;
    if (m_window) {
        m_window->grabInput(nullptr);
        m_window->close(command);
        // finish can run inside this window's own event handling, so the window is kept alive
        // here.
        m_closedWindow = std::move(m_window);
    }
    handler(command);
}

void TrayMenu::advance(int64_t ms)
{
    // Must not be reached from the closed window's own handling, as it is deleted here.
    m_closedWindow.reset();
    m_manager.advanceClock(ms);
    if (m_window)
        m_window->refresh();
}

void TrayMenu::notify(const floater::kit::KitNotify& msg)
{
    if (msg.type != "click" || !msg.sender)
        return;
    const std::string& name = msg.sender->getName();
    // The digit check keeps names that are no command away from stoi, which throws on them.
    if (!name.empty() && name.find_first_not_of("0123456789") == std::string::npos)
        finish(std::stoi(name));
}

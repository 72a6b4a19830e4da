/*
 * Takes the strip from its layout to its closing. The constructor builds the controls and
 * registers for notifications and pointer moves; show() stores side and place and calls
 * initWindow, and the "windowinit" notification then reveals and places the strip. A pointer move
 * after the guard has ended calls the delegate and closes the window.
 */
#include "floater/ui/BorderDialog.h"

#include "floater/ui/BorderDelegate.h"
#include "floater/ui/Control.h"
#include "floater/ui/KitWindow.h"
#include "floater/ui/LayoutBuilder.h"
#include "floater/ui/SkinArchive.h"

namespace {

BorderDialog* g_current = nullptr;

}  // namespace

BorderDialog::BorderDialog(floater::kit::KitWindow* window, float dpiFactor) : m_window(window), m_manager(dpiFactor)
{
    g_current = this;
    std::string layout;
    floater::kit::LayoutBuilder builder;
    if (floater::kit::SkinArchive::read(kLayout, &layout) && builder.parse(layout))
        m_manager.attachRoot(builder.create(&m_manager));
    m_manager.addNotifier(this);
    m_manager.setMouseMoveHandler([this](floater::kit::KitPoint) { onMouseMove(); });
}

BorderDialog::~BorderDialog()
{
    m_manager.removeNotifier(this);
    // A newer strip may have become the current one; its entry must stay.
    if (g_current == this)
        g_current = nullptr;
}

BorderDialog* BorderDialog::current()
{
    return g_current;
}

void BorderDialog::closeCurrent()
{
    if (g_current)
        g_current->m_window->close(1);
}

floater::kit::KitRect BorderDialog::stripRect(int side, int x, int y, int width, int height, float dpiFactor)
{
    // At a factor of 1.5 the edge is 3 pixels: side 3 at x 1920, y 100 with height 400 gives 1917,
    // 100 to 1920, 500.
    const int edge = static_cast<int>(2 * dpiFactor);
    switch (side) {
    case 1:
        return {x, y, x + width, y + edge};
    case 2:
        return {x, y, x + edge, y + height};
    case 3:
        return {x - edge, y, x, y + height};
    default:
        return {};
    }
}

void BorderDialog::show(int side, int x, int y, int width, int height)
{
    // Side and place must be set before initWindow, since onWindowInit reads them.
    m_side = side;
    m_place = stripRect(side, x, y, width, height, m_manager.getDpiFactor());
    m_guard = true;
    // The guard timer hangs on borderTopBg whatever the side, because notify recognises it by that
    // name.
    m_manager.setTimer(m_manager.findControl("borderTopBg"), TIMER_BORDER_GUARD, 1000);
    applySkin();
    // The first paint follows: the window shows once it stands at the edge.
    m_manager.initWindow();
}

void BorderDialog::notify(const floater::kit::KitNotify& msg)
{
    if (msg.type == "windowinit")
        onWindowInit();
    else if (msg.type == "timer" && msg.sender && msg.sender->getName() == "borderTopBg")
        m_guard = false;
}

void BorderDialog::onWindowInit()
{
    static const char* const kSides[] = {"borderTopBg", "borderLeftBg", "borderRightBg"};
    floater::kit::Control* strip =
        m_side >= 1 && m_side <= 3 ? m_manager.findControl(kSides[m_side - 1]) : nullptr;
    if (strip) {
        strip->setVisible(true);
        m_manager.resize(m_place.width(), m_place.height());
        m_window->placeTopmost(m_place.left, m_place.top);
    }
    m_window->setTaskbarButton(false);
}

void BorderDialog::onMouseMove()
{
    if (!m_delegate || m_guard)
        return;
    m_delegate->onBorderHovered();
    m_window->close(1);
}

/*
 * Joins one native window to one paint manager. The layer's plain callbacks find their object
 * through a shared map and pass pointer, wheel and size events to the manager, while draw lays the
 * controls out, has the painter draw them and swaps the buffers. A dismiss handler puts the window
 * in popup mode: it takes the input, and Escape or a press outside calls the handler. Closing only
 * hides and marks the window; the destructor frees it.
 */
#include "floater/ui/KitLayerWindow.h"

#include "engine/window/layer/WindowLayer.h"
#include "floater/ui/PaintManager.h"
#include "floater/ui/TaskbarButton.h"
#include "os/WindowOpacity.h"
#include "os/WindowShape.h"

#include <algorithm>
#include <map>

namespace floater::kit {

namespace {

// The kit window of each layer window, for the layer's plain callbacks.
std::map<WndWindow*, KitLayerWindow*>& owners()
{
    static std::map<WndWindow*, KitLayerWindow*> map;
    return map;
}

int layerHit(KitHit hit)
{
    switch (hit) {
    case KitHit::Caption:
        return WND_HIT_CAPTION;
    case KitHit::Left:
        return WND_HIT_LEFT;
    case KitHit::Right:
        return WND_HIT_RIGHT;
    case KitHit::Top:
        return WND_HIT_TOP;
    case KitHit::Bottom:
        return WND_HIT_BOTTOM;
    case KitHit::TopLeft:
        return WND_HIT_TOP_LEFT;
    case KitHit::TopRight:
        return WND_HIT_TOP_RIGHT;
    case KitHit::BottomLeft:
        return WND_HIT_BOTTOM_LEFT;
    case KitHit::BottomRight:
        return WND_HIT_BOTTOM_RIGHT;
    case KitHit::Client:
        break;
    }
    return WND_HIT_CLIENT;
}

}  // namespace

KitLayerWindow::KitLayerWindow(const char* className, const char* title, PaintManager* manager)
    : m_manager(manager)
{
    const WindowInfo& info = manager->windowInfo();
    // Defaults are restored before and after, so neither an earlier window's hints nor these carry
    // over to another window.
    wndDefaultWindowHints();
    wndWindowClassHint(className);
    wndWindowHint(WND_DECORATED, 0);
    wndWindowHint(WND_VISIBLE, 0);
    wndWindowHint(WND_FOCUSED, 0);
    // Resizable where the limits differ on either axis; equal ones, such as 0 by 0 for both, make
    // a fixed size.
    wndWindowHint(WND_RESIZABLE, info.minInfo.x != info.maxInfo.x || info.minInfo.y != info.maxInfo.y);
    m_window = wndCreateWindow(std::max(1, info.size.x), std::max(1, info.size.y), title, nullptr,
                               nullptr);
    wndDefaultWindowHints();
    if (!m_window)
        return;
    // Registered before the callbacks are set, as each of them looks its object up here.
    owners()[m_window] = this;
    if (info.minInfo.x > 0 || info.maxInfo.x > 0)
        wndSetWindowSizeLimits(m_window, info.minInfo.x > 0 ? info.minInfo.x : -1,
                               info.minInfo.y > 0 ? info.minInfo.y : -1, info.maxInfo.x > 0 ? info.maxInfo.x : -1,
                               info.maxInfo.y > 0 ? info.maxInfo.y : -1);
    wndSetCursorPosCallback(m_window, onCursorPos);
    wndSetCursorEnterCallback(m_window, onCursorEnter);
    wndSetMouseButtonCallback(m_window, onMouseButton);
    wndSetScrollCallback(m_window, onScroll);
    wndSetKeyCallback(m_window, onKey);
    wndSetHitTestCallback(m_window, onHitTest);
    wndSetMoveEndCallback(m_window, onMoveEnd);
    wndSetWindowSizeCallback(m_window, onSize);
}

KitLayerWindow::~KitLayerWindow()
{
    if (!m_window)
        return;
    if (m_grabbed)
        wndGrabInput(m_window, false);
    // Another window's context would lose pictures of the same numbers.
    wndMakeContextCurrent(m_window);
    // Deletes the textures, so it must come before the window and its context go. The map entry
    // goes before the window too: a callback during the destruction then finds no object.
    m_painter.reset();
    owners().erase(m_window);
    wndDestroyWindow(m_window);
}

KitLayerWindow* KitLayerWindow::owner(WndWindow* window)
{
    const auto found = owners().find(window);
    return found == owners().end() ? nullptr : found->second;
}

KitPoint KitLayerWindow::clientSize() const
{
    int width = 0;
    int height = 0;
    if (m_window)
        wndGetWindowSize(m_window, &width, &height);
    return {width, height};
}

void KitLayerWindow::placeTopmost(int x, int y)
{
    if (!m_window)
        return;
    // Raised and placed before it is shown, so that it does not appear elsewhere first.
    wndSetWindowFloating(m_window, true);
    wndPlaceWindowWithoutActivation(m_window, x, y);
    wndShowWindowWithoutActivation(m_window);
}

void KitLayerWindow::show()
{
    if (m_window)
        wndShowWindow(m_window);
}

void KitLayerWindow::hide()
{
    if (m_window)
        wndHideWindow(m_window);
}

void KitLayerWindow::close(int returnCode)
{
    if (m_closed)
        return;
    m_closed = true;
    m_returnCode = returnCode;
    // Drops the dismiss handler as well as the grab, or a later draw could try to take the input
    // again.
    grabInput(nullptr);
    if (m_window)
        wndHideWindow(m_window);
}

void KitLayerWindow::grabInput(std::function<void()> onDismiss)
{
    // The handler itself is the request: set while m_grabbed is false, it makes draw try the grab
    // again. An empty one lets the input go, and a new one during a grab replaces the old without
    // grabbing twice.
    m_onDismiss = std::move(onDismiss);
    if (!m_window)
        return;
    if (!m_onDismiss) {
        if (m_grabbed)
            wndGrabInput(m_window, false);
        m_grabbed = false;
        return;
    }
    if (!m_grabbed)
        m_grabbed = wndGrabInput(m_window, true);
}

void KitLayerWindow::dismiss()
{
    // The handler may let the input go, which replaces it.
    const std::function<void()> handler = m_onDismiss;
    if (handler)
        handler();
}

bool KitLayerWindow::setTaskbarButton(bool add)
{
    // The leading :: reaches the free function; without it the name would mean this method.
    return m_window && ::setTaskbarButton(wndGetNativeWindow(m_window), add);
}

bool KitLayerWindow::getWindowRect(KitRect* rect) const
{
    if (!m_window)
        return false;
    int x = 0;
    int y = 0;
    wndGetWindowPos(m_window, &x, &y);
    const KitPoint size = clientSize();
    *rect = {x, y, x + size.x, y + size.y};
    return true;
}

void KitLayerWindow::moveTo(int x, int y)
{
    if (m_window)
        wndPlaceWindowWithoutActivation(m_window, x, y);
}

void KitLayerWindow::resize(int width, int height, bool topMost)
{
    if (!m_window)
        return;
    wndSetWindowFloating(m_window, topMost);
    wndSetWindowSize(m_window, width, height);
    wndShowWindow(m_window);
}

void KitLayerWindow::setSizeLimits(KitPoint minSize, KitPoint maxSize)
{
    if (!m_window)
        return;
    const auto limit = [](int value) { return value > 0 ? value : -1; };
    wndSetWindowSizeLimits(m_window, limit(minSize.x), limit(minSize.y), limit(maxSize.x), limit(maxSize.y));
}

KitRect KitLayerWindow::workArea() const
{
    KitRect frame;
    getWindowRect(&frame);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // Asked for the window's centre, so a window across two screens gets the area nearest its
    // middle: one at 100,100 of 200 by 100 asks about 200,150.
    wndGetNearestWorkArea(frame.left + frame.width() / 2, frame.top + frame.height() / 2, &x, &y, &width, &height);
    return {x, y, x + width, y + height};
}

void KitLayerWindow::setTopMost(bool on)
{
    if (m_window)
        wndSetWindowFloating(m_window, on);
}

void KitLayerWindow::setOpacity(uint8_t alpha)
{
    // The multiplication repeats the alpha in four bytes: 0x80 becomes 0x80808080, and 0xFF the
    // full 0xFFFFFFFF.
    if (m_window)
        os::setWindowOpacity(wndGetNativeWindow(m_window), alpha * 0x01010101u);
}

bool KitLayerWindow::virtualScreen(KitRect* rect) const
{
    int x = 0, y = 0, width = 0, height = 0;
    wndGetVirtualScreen(&x, &y, &width, &height);
    if (width <= 0 || height <= 0)
        return false;
    *rect = {x, y, x + width, y + height};
    return true;
}

void KitLayerWindow::paint()
{
    draw(true);
}

void KitLayerWindow::refresh()
{
    if (m_window && wndWindowOnScreen(m_window))
        draw(false);
}

void KitLayerWindow::draw(bool always)
{
    if (!m_window)
        return;
    if (m_onDismiss && !m_grabbed && wndWindowOnScreen(m_window))
        m_grabbed = wndGrabInput(m_window, true);
    wndMakeContextCurrent(m_window);
    const KitPoint size = clientSize();
    // Laid out anew: a control shown or hidden since (a row's badge turning
    // with its quote) has its place only then.
    m_manager->resize(size.x, size.y);
    // Between layout and painting, so changes it makes to texts or colours are in this frame.
    m_manager->initWindow();
    // The shape is cut again only for a new size, and the size is noted only on success, so a
    // failed cut is tried again at the next draw.
    const int radius = m_manager->windowInfo().roundCorner.x;
    if (radius > 0 && (size.x != m_shapedSize.x || size.y != m_shapedSize.y) &&
        os::setRoundedWindowShape(wndGetNativeWindow(m_window), size.x, size.y, radius))
        m_shapedSize = size;
    // A window mapped again, uncovered or resized lost its pixels.
    const bool lost = wndTakeWindowDamage(m_window);
    // Swapped only when the painter drew: after a skipped frame the back buffer holds nothing new.
    // The damage is read beforehand, as "always ||" would skip the call when always is set.
    if (m_painter->paint(*m_manager, size.x, size.y, always || lost))
        wndSwapBuffers(m_window);
}

void KitLayerWindow::onCursorPos(WndWindow* window, double x, double y)
{
    if (KitLayerWindow* self = owner(window))
        self->m_manager->mouseMove({static_cast<int>(x), static_cast<int>(y)});
}

void KitLayerWindow::onCursorEnter(WndWindow* window, int entered)
{
    KitLayerWindow* self = owner(window);
    if (self && !entered)
        self->m_manager->mouseLeaveWindow();
}

void KitLayerWindow::onMouseButton(WndWindow* window, int button, int action, int)
{
    KitLayerWindow* self = owner(window);
    if (!self)
        return;
    // The callback brings no position, so the manager's last known pointer position serves.
    const KitPoint point = self->m_manager->getMousePos();
    const KitPoint size = self->clientSize();
    // Any button dismisses, hence the test before the left-button filter. The far edges are
    // outside: in a window 200 wide, 199 is in and 200 is out.
    if (self->m_onDismiss && action == WND_PRESS &&
        (point.x < 0 || point.y < 0 || point.x >= size.x || point.y >= size.y)) {
        self->dismiss();
        // The press ends here: it reaches no control, and the handler may have closed the window.
        return;
    }
    if (button != WND_MOUSE_BUTTON_LEFT)
        return;
    if (action == WND_PRESS)
        self->m_manager->buttonDown(point);
    else if (action == WND_DOUBLE_CLICK)
        self->m_manager->doubleClick(point);
    else if (action == WND_RELEASE)
        self->m_manager->buttonUp(point);
}

void KitLayerWindow::onScroll(WndWindow* window, double, double yoffset)
{
    KitLayerWindow* self = owner(window);
    // Only the direction is passed on, not the distance; purely sideways scrolling has a yoffset
    // of 0 and does nothing.
    if (self && yoffset != 0)
        self->m_manager->wheel(self->m_manager->getMousePos(), yoffset > 0);
}

void KitLayerWindow::onKey(WndWindow* window, int key, int, int action, int)
{
    KitLayerWindow* self = owner(window);
    if (self && self->m_onDismiss && key == WND_KEY_ESCAPE && action == WND_PRESS)
        self->dismiss();
}

int KitLayerWindow::onHitTest(WndWindow* window, int x, int y)
{
    KitLayerWindow* self = owner(window);
    // A popup holding the input has no frame: a press outside it is no
    // drag of an edge but the popup's dismissal.
    if (!self || self->m_onDismiss)
        return WND_HIT_CLIENT;
    // Worked out before the handler runs, so that nothing the handler does changes the answer.
    const int hit = layerHit(self->m_manager->hitTest({x, y}));
    if (self->m_onHitTest)
        self->m_onHitTest();
    return hit;
}

void KitLayerWindow::onMoveEnd(WndWindow* window, int rootX, int rootY)
{
    KitLayerWindow* self = owner(window);
    if (self && self->m_onMoveEnd)
        self->m_onMoveEnd(rootX, rootY);
}

void KitLayerWindow::onSize(WndWindow* window, int width, int height)
{
    // Only lays out; the pixels follow at the next paint or refresh.
    if (KitLayerWindow* self = owner(window))
        self->m_manager->resize(width, height);
}

}  // namespace floater::kit

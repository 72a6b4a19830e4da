#include "engine/window/GLViewImpl.h"

#include "engine/window/GLViewLayer.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"

#include <algorithm>

// Where the view's window is: placed, centred, maximised, minimised, full
// monitor, and the sizes of the window and the primary monitor.

namespace engine {

namespace {

Size s_monitorSize;

// The rectangle moved and, where it is larger, cut so that it lies inside
// the area.
Rect keptInside(const Rect& rect, int areaX, int areaY, int areaWidth, int areaHeight)
{
    const float width = std::min(rect.size.width, float(areaWidth));
    const float height = std::min(rect.size.height, float(areaHeight));
    const float x = std::clamp(rect.origin.x, float(areaX), float(areaX + areaWidth) - width);
    const float y = std::clamp(rect.origin.y, float(areaY), float(areaY + areaHeight) - height);
    return Rect(x, y, width, height);
}

}  // namespace

void GLViewImpl::placeCentred(int width, int height)
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    // A desktop's panels keep strips of the monitor: the window is centred
    // on what they leave, not under them.
    const WndVideoMode mode = wndGetVideoMode(monitor);
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    wndGetNearestWorkArea(mode.width / 2, mode.height / 2, &areaX, &areaY, &areaWidth, &areaHeight);
    if (areaWidth <= 0 || areaHeight <= 0) {
        areaWidth = mode.width;
        areaHeight = mode.height;
    }
    const int placedWidth = std::min(width, areaWidth);
    const int placedHeight = std::min(height, areaHeight);
    const int x = areaX + (areaWidth - placedWidth) / 2;
    const int y = areaY + (areaHeight - placedHeight) / 2;
    m_restoredRect.setRect(float(x), float(y), float(placedWidth), float(placedHeight));
    wndSetWindowMonitor(m_window, nullptr, x, y, placedWidth, placedHeight, -1);
}

void GLViewImpl::rememberRestoredRect()
{
    if (!m_window || wndGetWindowAttrib(m_window, WND_MAXIMIZED))
        return;
    int x = 0, y = 0, width = 0, height = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetWindowSize(m_window, &width, &height);
    m_restoredRect.setRect(float(x), float(y), float(width), float(height));
}

void GLViewImpl::setWindowRect(const Rect& rect, bool centre)
{
    m_savedWindowRect = rect;
    if (!m_window)
        return;
    int x = static_cast<int>(rect.origin.x);
    int y = static_cast<int>(rect.origin.y);
    const int width = static_cast<int>(rect.size.width);
    const int height = static_cast<int>(rect.size.height);
    if (centre) {
        placeCentred(width, height);
        return;
    }
    wndSetWindowMonitor(m_window, nullptr, x, y, width, height, -1);
}

void GLViewImpl::maximize()
{
    if (!m_window)
        return;
    rememberRestoredRect();
    wndMaximizeWindow(m_window);
}

void GLViewImpl::minimize()
{
    if (m_window)
        wndIconifyWindow(m_window);
}

void GLViewImpl::restore()
{
    if (!m_window)
        return;
    const bool wasMaximized = wndGetWindowAttrib(m_window, WND_MAXIMIZED) != 0;
    wndRestoreWindow(m_window);
    if (wasMaximized)
        keepRestoredInsideWorkArea();
}

void GLViewImpl::keepRestoredInsideWorkArea()
{
    // Without a place of its own the window comes back at its saved size
    // where it stands.
    Rect rect = m_restoredRect;
    if (rect.size.width <= 0 || rect.size.height <= 0) {
        int x = 0, y = 0;
        wndGetWindowPos(m_window, &x, &y);
        rect.setRect(float(x), float(y), m_savedWindowRect.size.width, m_savedWindowRect.size.height);
    }
    if (rect.size.width <= 0 || rect.size.height <= 0)
        return;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    wndGetNearestWorkArea(int(rect.origin.x + rect.size.width / 2), int(rect.origin.y + rect.size.height / 2), &areaX,
                          &areaY, &areaWidth, &areaHeight);
    if (areaWidth <= 0 || areaHeight <= 0)
        return;
    // The window manager puts the restored window back where it stood
    // before; when a panel has taken a strip of that since, or it stood
    // partly off the desktop, it is moved inside by a request that comes
    // after the manager's.
    const Rect inside = keptInside(rect, areaX, areaY, areaWidth, areaHeight);
    if (inside.equals(rect))
        return;
    m_restoredRect = inside;
    wndSetWindowMonitor(m_window, nullptr, int(inside.origin.x), int(inside.origin.y), int(inside.size.width),
                        int(inside.size.height), -1);
}

void GLViewImpl::toggleMaximize(WndWindow* window)
{
    if (wndGetWindowAttrib(window, WND_MAXIMIZED)) {
        wndRestoreWindow(window);
        if (window == m_window)
            keepRestoredInsideWorkArea();
    } else {
        if (window == m_window)
            rememberRestoredRect();
        wndMaximizeWindow(window);
    }
}

bool GLViewImpl::isMaximized()
{
    return m_window && wndGetWindowAttrib(m_window, WND_MAXIMIZED) == 1;
}

void GLViewImpl::showMaximized()
{
    maximize();
}

void GLViewImpl::minimizeAndHide()
{
    if (!m_window)
        return;
    wndIconifyWindow(m_window);
    wndHideWindow(m_window);
}

void GLViewImpl::bringForward()
{
    if (!m_window)
        return;
    m_takenOff = false;
    if (wndGetWindowAttrib(m_window, WND_ICONIFIED)) {
        wndRestoreWindow(m_window);
    } else if (!wndGetWindowAttrib(m_window, WND_VISIBLE)) {
        // Hidden with its shadow (realizeHidden): both come back. A window
        // manager drops the maximised state of a window taken off the
        // screen, so it is asked for again as the window maps; one still
        // forgetting the window may drop that too, so the request is made
        // once more behind the map, where it reaches the managed window.
        if (m_hiddenMaximized) {
            wndMaximizeWindow(m_window);
            wndMaximizeWindow(m_window);
        } else {
            wndShowWindow(m_window);
        }
        if (m_shadow)
            m_shadow->placeBelow(m_window);
    } else {
        wndFocusWindow(m_window);
    }
}

void GLViewImpl::realizeHidden()
{
    if (!m_window)
        return;
    // Only a window on the screen says whether it is maximised: hidden twice,
    // the first answer stands.
    if (wndGetWindowAttrib(m_window, WND_VISIBLE))
        m_hiddenMaximized = isMaximized();
    m_takenOff = true;
    wndHideWindow(m_window);
    if (m_shadow)
        m_shadow->hide();
}

void GLViewImpl::setWindowShown(bool shown)
{
    if (shown)
        bringForward();
    else
        realizeHidden();
}

void GLViewImpl::centerWindow()
{
    if (!m_window)
        return;
    int width = 0, height = 0;
    wndGetWindowSize(m_window, &width, &height);
    placeCentred(width, height);
}

void GLViewImpl::enterFullMonitor()
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    m_isFullMonitor = true;
    int x = 0, y = 0, width = 0, height = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetWindowSize(m_window, &width, &height);
    m_savedWindowRect.setRect(float(x), float(y), float(width), float(height));
    const WndVideoMode mode = wndGetVideoMode(monitor);
    wndSetWindowMonitor(m_window, monitor, 0, 0, mode.width, mode.height, mode.refreshRate);
}

void GLViewImpl::exitFullMonitor()
{
    if (!m_window || !wndGetPrimaryMonitor())
        return;
    wndSetWindowMonitor(m_window, nullptr, static_cast<int>(m_savedWindowRect.origin.x),
                        static_cast<int>(m_savedWindowRect.origin.y), static_cast<int>(m_savedWindowRect.size.width),
                        static_cast<int>(m_savedWindowRect.size.height), -1);
    m_isFullMonitor = false;
}

void GLViewImpl::resizeCentered(int width, int height, bool resizable)
{
    if (!m_window || !wndGetPrimaryMonitor())
        return;
    int x = 0, y = 0, currentWidth = 0, currentHeight = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetWindowSize(m_window, &currentWidth, &currentHeight);
    m_savedWindowRect.setRect(float(x), float(y), float(currentWidth), float(currentHeight));
    if (resizable)
        wndSetWindowSizeLimits(m_window, 680, 520, 8000, 6000);
    else
        wndSetWindowSizeLimits(m_window, width, height, width, height);
    placeCentred(width, height);
}

Size GLViewImpl::getWindowSize()
{
    if (!m_window)
        return Size(800, 600);
    int width = 0, height = 0;
    wndGetWindowSize(m_window, &width, &height);
    return Size(float(width), float(height));
}

Size GLViewImpl::getMonitorSize()
{
    if (s_monitorSize.width > 0)
        return s_monitorSize;
    if (!wndGetPrimaryMonitor())
        GLViewLayer::start();
    if (WndMonitor* monitor = wndGetPrimaryMonitor()) {
        const WndVideoMode mode = wndGetVideoMode(monitor);
        s_monitorSize = Size(float(mode.width), float(mode.height));
    } else {
        s_monitorSize = Size(800, 600);
    }
    return s_monitorSize;
}

}  // namespace engine

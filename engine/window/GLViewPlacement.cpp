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

}  // namespace

void GLViewImpl::placeCentred(int width, int height)
{
    WndMonitor* monitor = wndGetPrimaryMonitor();
    if (!m_window || !monitor)
        return;
    const WndVideoMode mode = wndGetVideoMode(monitor);
    wndSetWindowMonitor(m_window, nullptr, (mode.width - width) / 2, (mode.height - height) / 2, width, height, -1);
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
    if (m_window)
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
    wndRestoreWindow(m_window);
    const int width = static_cast<int>(m_savedWindowRect.size.width);
    const int height = static_cast<int>(m_savedWindowRect.size.height);
    int x = 0, y = 0, areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
    wndGetWindowPos(m_window, &x, &y);
    wndGetNearestWorkArea(x, y, &areaX, &areaY, &areaWidth, &areaHeight);
    if (width <= 0 || height <= 0 || areaWidth <= 0 || areaHeight <= 0 ||
        (width <= areaWidth && height <= areaHeight))
        return;
    // The window manager puts the restored window back where it was placed;
    // this request comes after that one.
    const int fittedWidth = std::min(width, areaWidth);
    const int fittedHeight = std::min(height, areaHeight);
    wndSetWindowMonitor(m_window, nullptr, areaX + (areaWidth - fittedWidth) / 2,
                        areaY + (areaHeight - fittedHeight) / 2, fittedWidth, fittedHeight, -1);
}

void GLViewImpl::toggleMaximize(WndWindow* window)
{
    if (wndGetWindowAttrib(window, WND_MAXIMIZED))
        wndRestoreWindow(window);
    else
        wndMaximizeWindow(window);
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

#include "engine/window/GLViewImpl.h"

#include "engine/core/DirectorServices.h"
#include "engine/platform/ApplicationProtocol.h"
#include "engine/window/CopyDataRecord.h"
#include "engine/window/WindowShadow.h"
#include "engine/window/layer/WindowLayer.h"

// The window's own changes (place, size, minimise, focus, copy data) as the
// view's custom events, and the drop shadow kept in step with them.

namespace engine {

namespace {

constexpr int SHADOW = WindowShadow::MARGIN;

}  // namespace

void GLViewImpl::onWindowPos(int x, int y)
{
    // The viewport returns to the whole window, in points.
    const Size size = getDirectorServices()->getWinSizeForView(this);
    setViewPortInPoints(0, 0, size.width, size.height);
    m_shadow->move(x - SHADOW, y - SHADOW);
}

void GLViewImpl::onWindowSize(int width, int height)
{
    if (width == 0 || height == 0 || m_resolutionPolicy == ResolutionPolicy::Unset)
        return;
    const int w = static_cast<int>(width / m_frameZoomFactor);
    const int h = static_cast<int>(height / m_frameZoomFactor);
    GLView* previous = getCurrentGLView();
    setCurrentGLView(this);
    setDesignResolutionSize(float(w), float(h), m_resolutionPolicy);
    // The window has this size already: asking the server for it again
    // would answer with one more size change, and two sizes in flight (the
    // user's and an older one of the program's) would then chase each
    // other for ever.
    GLView::setFrameSize(float(w), float(h));
    if (m_isSubWindow) {
        dispatchToSelf("glview_sub_window_resized");
    } else {
        dispatchToSelf("glview_window_resized");
        dispatchToSelf("glview_window_resized_connect");
    }
    setCurrentGLView(previous);
    m_shadow->resize(width + 2 * SHADOW, height + 2 * SHADOW);
    const Size client = getWindowSize();
    m_shadow->paintFocused(static_cast<int>(client.width), static_cast<int>(client.height));
}

void GLViewImpl::onIconify(bool iconified)
{
    if (m_isSubWindow) {
        dispatchToSelf(iconified ? "glview_sub_window_min" : "glview_sub_window_max");
        return;
    }
    // The main window's minimise and restore concern the application
    // (background and foreground), not the view's listeners.
    if (ApplicationProtocol* application = ApplicationProtocol::getRunning()) {
        if (iconified)
            application->applicationDidEnterBackground();
        else
            application->applicationWillEnterForeground();
    }
}

void GLViewImpl::onFocus(bool focused)
{
    dispatchToSelf(focused ? "glview_window_focused" : "glview_window_unfocused");
    const Size client = getWindowSize();
    if (focused)
        m_shadow->paintFocused(static_cast<int>(client.width), static_cast<int>(client.height));
    else
        m_shadow->paintUnfocused(static_cast<int>(client.width), static_cast<int>(client.height));
    // The focus also leaves a window as it goes off the screen: its shadow
    // stays off with it.
    if (wndGetWindowAttrib(m_window, WND_VISIBLE) && !wndGetWindowAttrib(m_window, WND_ICONIFIED))
        m_shadow->placeBelow(m_window);
}

void GLViewImpl::onCopyData(unsigned long dataWord, unsigned int size, const void* data)
{
    CopyDataRecord record{static_cast<std::uint32_t>(dataWord), size, data};
    dispatchToSelf("glview_window_onCopyData", &record);
}

}  // namespace engine

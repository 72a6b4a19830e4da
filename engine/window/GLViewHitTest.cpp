#include "engine/window/GLViewImpl.h"

#include "engine/window/layer/WindowLayer.h"

namespace engine {

int GLViewImpl::hitTest(int x, int y)
{
    if (!m_window)
        return 0;
    // Asked on every pointer motion over the window: what the layer already
    // knows of its size and state, never a question to the server.
    int width = 0, height = 0;
    bool maximized = false;
    wndGetKnownWindowState(m_window, &width, &height, &maximized);
    const bool inCaptionWidth = x < width - m_captionRightMargin;
    // A maximised window can only be dragged by its caption band.
    if (maximized)
        return y <= m_captionHeight && inCaptionWidth ? WND_HIT_CAPTION : 0;
    if (y > m_borderWidth && y <= m_captionHeight && inCaptionWidth)
        return WND_HIT_CAPTION;
    const bool top = y < m_borderWidth;
    const bool bottom = y > height - m_borderWidth;
    if (x < m_borderWidth)
        return top ? WND_HIT_TOP_LEFT : bottom ? WND_HIT_BOTTOM_LEFT : WND_HIT_LEFT;
    if (x > width - m_borderWidth)
        return top ? WND_HIT_TOP_RIGHT : bottom ? WND_HIT_BOTTOM_RIGHT : WND_HIT_RIGHT;
    return top ? WND_HIT_TOP : bottom ? WND_HIT_BOTTOM : 0;
}

}  // namespace engine

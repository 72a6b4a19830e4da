/*
 * Shows a one-line tip as a child window of the control's parent: activate() creates the window on
 * first use, places it and marks it dirty, and the window calls back onControlPaint() when it
 * paints, so the font must live until then.
 */
#include "installer/skin/SkinToolTip.h"

#include "installer/skin/SkinFont.h"
#include "installer/skin/SkinText.h"

#include <algorithm>

void SkinToolTip::activate(SkinWindow* control, const std::string& text, const SkinRect& part, SkinFont* font)
{
    if (control == nullptr || control->parent() == nullptr || font == nullptr)
        return;
    if (!m_window)
        m_window = SkinWindow::createChild(control->parent(), this);
    if (!m_window)
        return;
    m_text = text;
    m_font = font;
    const SkinTextSize size = measureSkinText(text, *font);
    const SkinRect at = control->rect();
    const int left = at.left + part.left;
    const int top = at.top + part.bottom + 2;
    // The 8 extra pixels are the 4 on each side of the text in onControlPaint(): text 50 wide
    // gives a box of 58, and longer text ends in an ellipsis at 200.
    m_window->setRect(SkinRect{left, top, left + std::min(MAX_WIDTH, size.width + 8), top + size.height + 4});
    m_window->setVisible(true);
    m_window->invalidate();
}

void SkinToolTip::hide()
{
    if (m_window)
        m_window->setVisible(false);
}

void SkinToolTip::onControlPaint(cairo_t* target)
{
    if (!m_window || m_font == nullptr)
        return;
    const int w = m_window->clientWidth();
    const int h = m_window->clientHeight();
    cairo_set_source_rgb(target, 1.0, 1.0, 0xE1 / 255.0);
    cairo_paint(target);
    cairo_set_source_rgb(target, 0, 0, 0);
    cairo_set_line_width(target, 1);
    cairo_rectangle(target, 0.5, 0.5, w - 1, h - 1);
    cairo_stroke(target);
    drawSkinText(target, m_text, *m_font, 0, SkinRect{4, 0, w - 4, h},
                 TEXT_VCENTER | TEXT_SINGLELINE | TEXT_END_ELLIPSIS);
}

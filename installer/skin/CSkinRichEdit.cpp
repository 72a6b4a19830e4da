/*
 * Runs a text box by leaving text, caret and drawing to m_editor and keeping beside it a list of
 * byte ranges that act as links. Typed characters and handled keys go to the editor first, then
 * edited() copies the resulting text to the window and repaints. The ranges index the current
 * text, so setText, typing, Enter and the two deleting keys drop them, and links have to be marked
 * after the text is set.
 */
#include "installer/skin/CSkinRichEdit.h"

#include "installer/skin/SkinLinkOpener.h"
#include "installer/skin/SkinPaint.h"

void CSkinRichEdit::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (name == "scrollimage")
        loadImage(scrollImage, value);
    else if (name == "text")
        setText(value);
}

void CSkinRichEdit::setText(const std::string& text)
{
    m_editor.setText(text);
    m_links.clear();
    edited();
}

void CSkinRichEdit::markLink(size_t from, size_t to)
{
    // An empty, reversed or overlong range is ignored. In a text of 10 bytes, 4 to 10 is kept and
    // 4 to 11 is dropped.
    if (from < to && to <= m_editor.text().size())
        m_links.push_back(Link{from, to});
}

void CSkinRichEdit::edited()
{
    if (window)
        window->setText(m_editor.text());
    repaint();
}

void CSkinRichEdit::paint(cairo_t* target)
{
    setSkinSource(target, bkColor);
    cairo_paint(target);
    m_editor.draw(target, textArea(), *font, fontNormalColor, window && window->hasFocus());
}

void CSkinRichEdit::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::RBUTTON_DOWN:
        if (window)
            window->setFocus();
        sendCommand();
        break;
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK:
        if (window)
            window->setFocus();
        m_editor.setCaret(m_editor.caretAt(textArea(), *font, event.x, event.y));
        repaint();
        break;
    case SkinEvent::LBUTTON_UP: {
        const size_t at = m_editor.caretAt(textArea(), *font, event.x, event.y);
        for (const Link& link : m_links) {
            // The end is exclusive: a link from 4 to 10 opens for caret positions 4 to 9.
            if (at >= link.from && at < link.to) {
                openSkinLink(m_editor.text().substr(link.from, link.to - link.from));
                break;
            }
        }
        break;
    }
    case SkinEvent::MOUSE_MOVE:
        if (window)
            window->setCursor(SkinWindow::CURSOR_IBEAM);
        break;
    case SkinEvent::KEY_PRESSED:
        if (m_editor.key(event.key)) {
            // Editing moves the text under the marks: they no longer hold.
            if (event.key == SkinEvent::KEY_BACKSPACE || event.key == SkinEvent::KEY_DELETE ||
                event.key == SkinEvent::KEY_ENTER)
                m_links.clear();
            edited();
        }
        break;
    case SkinEvent::CHAR:
        if (m_editor.type(event.text)) {
            m_links.clear();
            edited();
        }
        break;
    default: break;
    }
}

/*
 * Holds an edit box's text in m_editor and copies it to the window whenever it changes. setText,
 * keys and typed characters end in editorChanged, which updates the window's text and repaints.
 * The placeholder goes into the same editor as ordinary text, so m_placeholderShown is what tells
 * it from typed text, and the focus events switch between the two. The attributes handled here are
 * ignored until the window exists.
 */
#include "installer/skin/CSkinEdit.h"

#include "installer/skin/CImageEx.h"
#include "installer/skin/CSkinResourceManager.h"
#include "installer/skin/SkinPaint.h"

#include <tinyxml2.h>

CSkinEdit::CSkinEdit() : CSkinEdit(false) {}

CSkinEdit::CSkinEdit(bool multiLine) : m_editor(multiLine) {}

CSkinEdit::~CSkinEdit()
{
    releaseImage(m_frameNormal);
    releaseImage(m_frameHot);
    releaseImage(m_icon);
}

void CSkinEdit::setAttribute(const std::string& name, const std::string& value)
{
    ISkinControl::setAttribute(name, value);
    if (!window)
        return;
    if (name == "text") {
        setText(value);
    } else if (name == "defaulttext") {
        m_placeholder = value;
        // Showing the placeholder a second time would save the already cleared password character
        // over the real one.
        if (!m_placeholderShown)
            showPlaceholder();
    } else if (name == "iconimage") {
        loadImage(m_icon, value);
        m_iconWidth = m_icon != nullptr ? m_icon->width() : 0;
        // A new icon resets the hand cursor, so "handcur" has to be applied after "iconimage" to
        // last.
        m_handCursor = false;
    } else if (name == "passwordchar") {
        m_editor.setPasswordChar(value);
    } else if (name == "clientpos") {
        // The offsets start at 0, so a number that is not read leaves no stray value.
        int offsets[2] = {};
        readSkinNumbers(value, offsets, 2);
        m_clientX = offsets[0];
        m_clientY = offsets[1];
    } else if (name == "handcur") {
        m_handCursor = value == "true";
    } else if (name == "scrollimage") {
        loadImage(scrollImage, value);
    } else if (name == "font") {
        // An unknown font tag yields null and leaves the present font in use.
        if (SkinFont* named = CSkinResourceManager::getInstance().getFont(value)) {
            font = named;
            repaint();
        }
    }
}

void CSkinEdit::parseChildElement(const tinyxml2::XMLElement* element)
{
    const std::string name = element->Name();
    if (name == "bknormalimg")
        readImageElement(element, m_frameNormal);
    else if (name == "bkhotimg")
        readImageElement(element, m_frameHot);
}

void CSkinEdit::setText(const std::string& text)
{
    m_editor.setText(text);
    editorChanged();
}

void CSkinEdit::editorChanged()
{
    if (window)
        window->setText(m_editor.text());
    repaint();
}

void CSkinEdit::showPlaceholder()
{
    // The mask is saved and cleared before the text is set, so the placeholder is readable in a
    // password box too. FOCUS_IN puts the saved character back.
    m_placeholderShown = true;
    m_savedPassword = m_editor.passwordChar();
    m_editor.setPasswordChar("");
    setText(m_placeholder);
}

SkinRect CSkinEdit::textArea() const
{
    const int w = clientWidth();
    const int h = clientHeight();
    // The "clientpos" offsets count only with an icon. In a 200 by 30 box with a 20 pixel icon and
    // offsets 5,6 the area is 5,6 to 180,24; without an icon it is 3,3 to 197,29.
    if (m_icon != nullptr)
        return SkinRect{m_clientX, m_clientY, w - m_iconWidth, h - m_clientY};
    return SkinRect{3, 3, w - 3, h - 1};
}

SkinRect CSkinEdit::iconArea() const
{
    if (m_icon == nullptr)
        return SkinRect{};
    const int right = clientWidth() - 2;
    return SkinRect{right - m_iconWidth, 0, right, clientHeight()};
}

void CSkinEdit::paint(cairo_t* target)
{
    const int w = clientWidth();
    const int h = clientHeight();
    const SkinRect area = textArea();
    fillSkinRect(target, bkColor, area);
    m_editor.draw(target, area, *font, m_placeholderShown ? fontDefaultColor : fontNormalColor,
                  window && window->hasFocus());

    setSkinSource(target, bkColor);
    cairo_set_line_width(target, FRAME_PEN);
    // The path is inset by half the pen, so the 3 pixel stroke covers exactly the outermost 3
    // pixels and none of it is clipped. It is drawn after the text and before the frame picture,
    // which must stay on top.
    cairo_rectangle(target, FRAME_PEN / 2.0, FRAME_PEN / 2.0, w - FRAME_PEN, h - FRAME_PEN);
    cairo_stroke(target);
    CImageEx* frame = m_hovered && m_frameHot != nullptr ? m_frameHot : m_frameNormal;
    if (frame != nullptr)
        frame->drawNinePartRing(target, 0, 0, w, h);
    if (m_icon != nullptr) {
        const int iconHeight = m_icon->height();
        // The icon is centred vertically: 16 pixels high in a 30 pixel box, it spans 7 to 23. Its
        // background is filled again because the text area reaches 2 pixels under it.
        const SkinRect icon{w - 2 - m_iconWidth, (h - iconHeight) / 2, w - 2, (h - iconHeight) / 2 + iconHeight};
        fillSkinRect(target, bkColor, icon);
        m_icon->drawNinePart(target, icon.left, icon.top, icon.width(), icon.height());
    }
}

void CSkinEdit::handleEvent(const SkinEvent& event)
{
    // The pointer area takes the box's full height, not just the icon's own.
    const SkinRect icon = iconArea();
    const bool onIcon =
        event.x >= icon.left && event.x < icon.right && event.y >= icon.top && event.y < icon.bottom;
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE:
        if (window)
            window->setCursor(onIcon ? (m_handCursor ? SkinWindow::CURSOR_HAND : SkinWindow::CURSOR_ARROW)
                                     : SkinWindow::CURSOR_IBEAM);
        if (trackHover())
            repaint();
        break;
    case SkinEvent::MOUSE_LEAVE:
        endHover();
        repaint();
        break;
    case SkinEvent::LBUTTON_DOWN:
    case SkinEvent::LBUTTON_DBLCLK:
        if (onIcon || !window)
            break;
        window->setFocus();
        m_editor.setCaret(m_editor.caretAt(textArea(), *font, event.x, event.y));
        repaint();
        break;
    case SkinEvent::LBUTTON_UP:
        if (onIcon && window)
            postMessage(ICON_CLICKED, window->id(), 0);
        break;
    case SkinEvent::FOCUS_IN:
        if (m_placeholderShown) {
            // The flag is cleared and the mask restored before the text is emptied, so typing
            // starts in a normal, masked state.
            m_placeholderShown = false;
            m_editor.setPasswordChar(m_savedPassword);
            setText("");
        }
        repaint();
        break;
    case SkinEvent::FOCUS_OUT:
        if (m_editor.text().empty() && !m_placeholder.empty())
            showPlaceholder();
        repaint();
        break;
    case SkinEvent::KEY_PRESSED:
        if (m_editor.key(event.key))
            editorChanged();
        break;
    case SkinEvent::CHAR:
        if (m_editor.type(event.text))
            editorChanged();
        break;
    default: break;
    }
}

/*
 * Draws the text part of a combo box and turns mouse, focus and key events into edits or into
 * calls on the owning CSkinComboBox. The text lives in m_editor; setText and edited copy it to the
 * window and repaint. A placeholder is held as ordinary editor text, and m_placeholderShown tells
 * it from typed text: gaining the focus removes it, losing the focus while empty puts it back. In
 * read-only mode presses and focus are handed to the combo box.
 */
#include "installer/skin/CSkinComboBox_Edit.h"

#include "installer/skin/CSkinComboBox.h"
#include "installer/skin/SkinPaint.h"
#include "installer/skin/SkinText.h"

CSkinComboBox_Edit::CSkinComboBox_Edit(CSkinComboBox* combo) : m_combo(combo) {}

bool CSkinComboBox_Edit::createFieldWindow(SkinWindow* combo) { return createControlWindow(combo); }

void CSkinComboBox_Edit::setDropList(bool dropList)
{
    m_editor.setReadOnly(dropList);
    repaint();
}

void CSkinComboBox_Edit::setPlaceholder(const std::string& text)
{
    m_placeholder = text;
    if (m_editor.text().empty() && !m_placeholder.empty())
        showPlaceholder();
}

void CSkinComboBox_Edit::showPlaceholder()
{
    m_placeholderShown = true;
    setText(m_placeholder);
}

void CSkinComboBox_Edit::setText(const std::string& text)
{
    m_editor.setText(text);
    if (window)
        window->setText(text);
    repaint();
}

void CSkinComboBox_Edit::edited()
{
    // The editor already holds the new text here, so just the window's copy has to catch up.
    if (window)
        window->setText(m_editor.text());
    repaint();
}

void CSkinComboBox_Edit::caretToStart()
{
    m_editor.setCaret(0);
    repaint();
}

// Read-only wins over the placeholder: a drop-list field keeps one colour whether or not its
// placeholder is showing.
SkinColor CSkinComboBox_Edit::textColor() const
{
    if (m_editor.readOnly())
        return fontReadOnlyColor;
    return m_placeholderShown ? fontDefaultColor : fontNormalColor;
}

void CSkinComboBox_Edit::paint(cairo_t* target)
{
    setSkinSource(target, bkColor);
    cairo_paint(target);
    // Centred and right-aligned text is drawn as plain text, without the focus flag that the
    // editor's own drawing takes below.
    if (m_style & (TEXT_CENTER | TEXT_RIGHT)) {
        drawSkinText(target, m_editor.shownText(), *font, textColor(), SkinRect{0, 0, clientWidth(), clientHeight()},
                     TEXT_VCENTER | TEXT_SINGLELINE | (m_style & (TEXT_CENTER | TEXT_RIGHT)));
        return;
    }
    m_editor.draw(target, SkinRect{0, 0, clientWidth(), clientHeight()}, *font, textColor(),
                  window && window->hasFocus() && !m_editor.readOnly());
}

void CSkinComboBox_Edit::handleEvent(const SkinEvent& event)
{
    switch (event.type) {
    case SkinEvent::MOUSE_MOVE:
        if (window)
            window->setCursor(m_editor.readOnly() ? SkinWindow::CURSOR_ARROW : SkinWindow::CURSOR_IBEAM);
        if (trackHover())
            m_combo->comboMessage(CSkinComboBox::EDIT_ENTERED, 0);
        break;
    case SkinEvent::MOUSE_LEAVE:
        endHover();
        m_combo->comboMessage(CSkinComboBox::EDIT_LEFT, 0);
        break;
    case SkinEvent::LBUTTON_DOWN:
        if (m_editor.readOnly()) {
            m_combo->pressFromField(event.x, event.y);
        } else if (window) {
            window->setFocus();
            m_editor.setCaret(m_editor.caretAt(SkinRect{0, 0, clientWidth(), clientHeight()}, *font, event.x, event.y));
            repaint();
        }
        break;
    case SkinEvent::FOCUS_IN:
        if (m_placeholderShown) {
            // The flag goes down together with the text; left up, typed text would be drawn in the
            // placeholder's colour and cleared at the next focus.
            m_placeholderShown = false;
            setText("");
        }
        // A drop-list field never keeps the focus: it goes back to the
        // combo box.
        if (m_editor.readOnly())
            m_combo->takeFocusBack();
        repaint();
        break;
    case SkinEvent::FOCUS_OUT:
        // Typed text stays as it is; just an empty field with a placeholder set gets it back.
        if (m_editor.text().empty() && !m_placeholder.empty())
            showPlaceholder();
        repaint();
        break;
    case SkinEvent::KEY_PRESSED:
        if (m_editor.key(event.key))
            edited();
        break;
    case SkinEvent::CHAR:
        if (m_editor.type(event.text))
            edited();
        break;
    default: break;
    }
}

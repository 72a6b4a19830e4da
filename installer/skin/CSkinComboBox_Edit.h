#pragma once

#include "installer/skin/SkinControlWindow.h"
#include "installer/skin/SkinTextEditor.h"

class CSkinComboBox;

// The edit field of a skinned combo box: its text with a placeholder while
// empty and unfocused. In drop-list mode it is read-only, its presses drop
// the combo's list and it never keeps the focus.
class CSkinComboBox_Edit : public SkinControlWindow {
public:
    explicit CSkinComboBox_Edit(CSkinComboBox* combo);

    bool createFieldWindow(SkinWindow* combo);
    void setDropList(bool dropList);
    bool dropList() const { return m_editor.readOnly(); }
    void setPlaceholder(const std::string& text);
    bool placeholderShown() const { return m_placeholderShown; }
    const std::string& text() const { return m_editor.text(); }
    void setText(const std::string& text);
    // Collapses the selection to the start.
    void caretToStart();
    // Style bits from the combo's "format": 1 centres the text, 2 puts it
    // at the right.
    void addStyle(int bits) { m_style |= bits; }
    int style() const { return m_style; }
    SkinColor textColor() const;

    void paint(cairo_t* target) override;

protected:
    void handleEvent(const SkinEvent& event) override;

private:
    void showPlaceholder();
    // The text changed by a key: the window keeps it, the caret stays.
    void edited();

    CSkinComboBox* m_combo;
    SkinTextEditor m_editor{false};
    std::string m_placeholder;
    bool m_placeholderShown = false;
    int m_style = 0;
};

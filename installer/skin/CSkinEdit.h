#pragma once

#include "installer/skin/SkinControlWindow.h"
#include "installer/skin/SkinTextEditor.h"

// A one-line edit box in a frame painted from pictures, with an optional
// icon at its right (a click on it posts ICON_CLICKED with the box's id) and
// a placeholder text shown while the box is empty and unfocused.
class CSkinEdit : public SkinControlWindow {
public:
    static constexpr int ICON_CLICKED = 1104;
    // The outline in bkcolor under the frame picture.
    static constexpr int FRAME_PEN = 3;

    CSkinEdit();
    ~CSkinEdit() override;

    void setAttribute(const std::string& name, const std::string& value) override;
    void parseChildElement(const tinyxml2::XMLElement* element) override;
    void paint(cairo_t* target) override;

    // The box's text (the placeholder while it is shown).
    const std::string& text() const { return m_editor.text(); }
    void setText(const std::string& text);
    const std::string& passwordChar() const { return m_editor.passwordChar(); }
    bool placeholderShown() const { return m_placeholderShown; }
    bool handCursor() const { return m_handCursor; }
    int iconWidth() const { return m_iconWidth; }
    const SkinTextEditor& editor() const { return m_editor; }
    // Where the text is drawn inside the client area.
    SkinRect textArea() const;
    // The icon's part of the client area for the pointer; empty without an
    // icon.
    SkinRect iconArea() const;

protected:
    explicit CSkinEdit(bool multiLine);
    void handleEvent(const SkinEvent& event) override;

private:
    void showPlaceholder();
    void editorChanged();

    SkinTextEditor m_editor;
    CImageEx* m_frameNormal = nullptr;
    CImageEx* m_frameHot = nullptr;
    CImageEx* m_icon = nullptr;
    int m_iconWidth = 0;
    int m_clientX = 0;
    int m_clientY = 0;
    bool m_handCursor = false;
    std::string m_placeholder;
    bool m_placeholderShown = false;
    std::string m_savedPassword;
};

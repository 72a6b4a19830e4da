#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <vector>

namespace engine {
class Label;
}  // namespace engine
class CCCursorTextField;
class WidgetTextDrawing;

// The popup that edits the text of a chart text drawing in a field of up to
// ten lines: OK puts the text into the drawing and marks the chart's
// drawings as changed, Cancel tells the drawing that editing was cancelled.
// Made once; bound to a drawing before each show, which it forgets when it
// hides. While it shows the main scene takes no input. Main thread only.
class InputDrawingTextPanel : public PopuPanelBase {
public:
    static constexpr int kOkTag = 1;
    static constexpr int kCancelTag = 2;
    static constexpr int kMaxLines = 10;
    static constexpr int kMaxLength = 1000;

    // Autoreleased; null when it cannot be made.
    static InputDrawingTextPanel* create(const engine::Size& size);

    virtual bool initInput(const engine::Size& size);

    // The drawing to edit (null: none); its text goes into the field.
    void setDrawingText(WidgetTextDrawing* drawing);
    WidgetTextDrawing* getDrawing() const { return m_drawing; }

    // The buttons and the field on, editing; the main scene's input off.
    void showPanel() override;
    // The buttons and the field off, editing ended, the drawing forgotten;
    // the main scene's input on.
    void hidePanel() override;
    void applySkin() override;

    CCCursorTextField* getTextField() const { return m_textField; }
    PanelButton* getOkButton() const { return m_okButton; }
    PanelButton* getCancelButton() const { return m_cancelButton; }
    engine::Label* getTitle() const { return m_title; }
    engine::Node* getFrame() const { return m_frame; }

protected:
    InputDrawingTextPanel() = default;

private:
    void onButton(PanelButton* sender);
    void setInputEnabled(bool enabled);

    CCCursorTextField* m_textField = nullptr;
    WidgetTextDrawing* m_drawing = nullptr;
    PanelButton* m_okButton = nullptr;
    PanelButton* m_cancelButton = nullptr;
    engine::Label* m_title = nullptr;
    engine::Node* m_frame = nullptr;
    // Captions that take the skin's text colour.
    std::vector<engine::Label*> m_skinLabels;
};

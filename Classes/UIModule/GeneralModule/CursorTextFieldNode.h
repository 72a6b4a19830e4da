#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

class WidgetTextField;

// The small number box: a framed button holding a text field of at most
// three digits. A click starts editing and holds the hover look; a press
// anywhere else lets the look go and, when the box's field is the only one,
// ends the editing. The owner learns of each edit through its formatter.
// Without the input kit the box holds no field.
class CursorTextFieldNode : public PanelButton {
public:
    using Formatter = std::function<void()>;

    static constexpr int kMaxLength = 3;

    // Autoreleased; null when the frame is missing or the field cannot be
    // made.
    static CursorTextFieldNode* create(const engine::Size& size);

    virtual bool initTextFieldNode(const engine::Size& size);
    virtual WidgetTextField* getTextField() const { return m_textField; }
    virtual void setTextField(WidgetTextField* field) { m_textField = field; }

    // The field's text; empty without a field.
    std::string getText() const;
    void setText(const std::string& text);
    // Run after every edit of the field.
    void setFormatter(const Formatter& formatter) { m_formatter = formatter; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The box lets presses go on to the widgets beneath it.
    void setEventsEnabled(bool enable) override;

protected:
    CursorTextFieldNode() = default;

private:
    void startEditing();

    Formatter m_formatter;
    WidgetTextField* m_textField = nullptr;
};

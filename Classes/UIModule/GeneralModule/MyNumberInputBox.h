#pragma once

#include "engine/scene/Layer.h"

#include <functional>

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine
class CCCursorTextField;
class PanelButton;

// The events of the number box: 1 "+" clicked, 2 "-" clicked; 3 and 4 go to
// the third and fourth callbacks (the box's own buttons send only 1 and 2).
enum MyNumberInputEvent {
    NumberAdd = 1,
    NumberSubtract = 2,
    NumberThird = 3,
    NumberFourth = 4,
};

// The compact numeric input of the order and price-alert forms: a text field
// between a "-" button on the left and a "+" button on the right, over a
// coloured background or inside a thin frame. It holds no number: it hands
// the clicks to its owner, which reads the text, steps it and writes it
// back. Main thread only.
class MyNumberInputBox : public engine::Layer {
public:
    using Callback = std::function<void(engine::Node* node)>;

    // Adopts the field when one is given, else makes a decimal one.
    // Autoreleased; null when it cannot be made.
    static MyNumberInputBox* create(CCCursorTextField* field);

    virtual bool initWithField(CCCursorTextField* field);
    virtual void setBoxSize(int width, int height);
    virtual Callback getThirdCallback() const { return m_thirdCallback; }
    virtual void setThirdCallback(const Callback& callback) { m_thirdCallback = callback; }
    virtual Callback getFourthCallback() const { return m_fourthCallback; }
    virtual void setFourthCallback(const Callback& callback) { m_fourthCallback = callback; }
    // Called with the text field.
    virtual Callback getAddCallback() const { return m_addCallback; }
    virtual void setAddCallback(const Callback& callback) { m_addCallback = callback; }
    virtual Callback getSubtractCallback() const { return m_subtractCallback; }
    virtual void setSubtractCallback(const Callback& callback) { m_subtractCallback = callback; }

    bool init() override { return initWithField(nullptr); }

    // 0 centred text, 1 left-aligned; other values are only stored.
    void setAlignMode(int mode);
    int getAlignMode() const { return m_alignMode; }
    // The frame shown over a transparent background, or the background in
    // the box's opacity.
    void setFramed(bool framed);
    bool isFramed() const { return m_framed; }
    // The frame, the background and both buttons' captions.
    void setBoxColor(const engine::Color3B& colour);
    void setDecimals(int decimals);
    void setInputMode(int mode);
    // The box's touch, the field's touch and both buttons together.
    void setEnabled(bool enabled);
    // Colours of the current skin; the box does not follow a skin change
    // by itself.
    void applySkin();
    // Plays the click sound, then calls the event's callback (nothing
    // without a sender).
    void dispatchEvent(int event, engine::Node* sender);

    CCCursorTextField* getTextField() const { return m_textField; }
    PanelButton* getAddButton() const { return m_addButton; }
    PanelButton* getSubtractButton() const { return m_subtractButton; }
    engine::Sprite* getBackground() const { return m_background; }
    engine::Scale9Sprite* getFrame() const { return m_frame; }

    void setOpacity(uint8_t opacity) override;

protected:
    MyNumberInputBox() = default;

private:
    PanelButton* makeButton(const char* image, int event);

    Callback m_thirdCallback;
    Callback m_fourthCallback;
    Callback m_addCallback;
    Callback m_subtractCallback;
    int m_alignMode = 0;
    engine::Sprite* m_background = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    bool m_framed = false;
    CCCursorTextField* m_textField = nullptr;
    PanelButton* m_addButton = nullptr;
    PanelButton* m_subtractButton = nullptr;
};

#pragma once

#include "engine/extension/Control.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

// A knob on a hue ring. The ring and the knob are sprites of the target
// (the colour picker's batch node); the picker itself claims the touches
// that land on the ring and sends "value changed" when its knob moves.
class ControlHuePicker : public Control {
public:
    // Null when the control cannot be made or a picture is missing.
    static ControlHuePicker* create(Node* target, const Vec2& position);

    // The process-wide scale of the ring's distances and of the colour
    // picker's panel offsets; 1 until set.
    static void setPickerScale(float scale);
    static float getPickerScale();

    // The ring's lower-left corner goes to the position.
    virtual bool initWithTargetAndPos(Node* target, const Vec2& position);
    virtual float getHue() const { return m_hue; }
    // Degrees; the knob moves with it.
    virtual void setHue(float hue);
    virtual float getHuePercentage() const { return m_huePercentage; }
    // 0 to 1 of the turn; the knob moves with it.
    virtual void setHuePercentage(float percentage);
    virtual Sprite* getBackground() const { return m_background; }
    // Retained.
    virtual void setBackground(Sprite* background);
    virtual Sprite* getSlider() const { return m_slider; }
    virtual void setSlider(Sprite* slider);
    virtual const Vec2& getStartPos() const { return m_startPos; }

    // The knob shows whether the picker takes touches.
    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

protected:
    ControlHuePicker() = default;
    ~ControlHuePicker() override;

    // On the ring: the knob follows and true.
    bool checkSliderPosition(const Vec2& location);
    void updateSliderPosition(const Vec2& location);
    // The ring's middle.
    Vec2 ringCentre() const;

    float m_hue = 0;
    float m_huePercentage = 0;
    Sprite* m_background = nullptr;
    Sprite* m_slider = nullptr;
    Vec2 m_startPos;
};

}  // namespace engine::extension

#pragma once

#include "engine/extension/Control.h"
#include "engine/extension/ControlUtils.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

// A knob in a square tinted with the hue: left to right the saturation
// falls, bottom to top the brightness rises. The square's pictures and the
// knob are sprites of the target (the colour picker's batch node), which
// holds them; the picker sends "value changed" when its knob moves.
class ControlSaturationBrightnessPicker : public Control {
public:
    // Null when the control cannot be made or a picture is missing.
    static ControlSaturationBrightnessPicker* create(Node* target, const Vec2& position);

    virtual float getSaturation() const { return m_saturation; }
    virtual float getBrightness() const { return m_brightness; }
    virtual Sprite* getBackground() const { return m_background; }
    virtual Sprite* getOverlay() const { return m_overlay; }
    virtual Sprite* getShadow() const { return m_shadow; }
    virtual Sprite* getSlider() const { return m_slider; }
    virtual const Vec2& getStartPos() const { return m_startPos; }
    // The square's lower-left corner goes to the position.
    virtual bool initWithTargetAndPos(Node* target, const Vec2& position);
    // Tints the square with the hue at full saturation and value.
    virtual void updateWithHSV(const HSV& hsv);
    // Puts the knob where the saturation and value are.
    virtual void updateDraggerWithHSV(const HSV& hsv);

    // The knob shows whether the picker takes touches.
    void setEnabled(bool enabled) override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    // The box of the knob's values starts this many points inside the
    // square's corner, whatever the picker scale.
    static constexpr int BOX_POSITION = 35;

protected:
    ControlSaturationBrightnessPicker() = default;

    // Within the square's circle: the knob follows, "value changed" and
    // true.
    bool checkSliderPosition(const Vec2& location);
    void updateSliderPosition(Vec2 location);
    Vec2 squareCentre() const;

    float m_saturation = 0;
    float m_brightness = 0;
    Sprite* m_background = nullptr;
    Sprite* m_overlay = nullptr;
    Sprite* m_shadow = nullptr;
    Sprite* m_slider = nullptr;
    Vec2 m_startPos;
    int m_boxPos = BOX_POSITION;
    // Half the square's width.
    int m_boxSize = 0;
};

}  // namespace engine::extension

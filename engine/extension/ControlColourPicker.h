#pragma once

#include "engine/extension/Control.h"
#include "engine/extension/ControlUtils.h"

namespace engine {
class Sprite;
}

namespace engine::extension {

class ControlHuePicker;
class ControlSaturationBrightnessPicker;

// The colour picker: a hue ring and a saturation-brightness square over a
// panel, all drawn by one sprite batch. It keeps the colour as hue,
// saturation and value, shows it as the node's own colour and sends "value
// changed" when either knob moves, never when the colour is set in code.
class ControlColourPicker : public Control {
public:
    // Null when a picture is missing.
    static ControlColourPicker* create();

    bool init() override;

    virtual ControlSaturationBrightnessPicker* getColourPicker() const { return m_colourPicker; }
    // The setters retain the new part and release the old one.
    virtual void setColourPicker(ControlSaturationBrightnessPicker* picker);
    virtual ControlHuePicker* getHuePicker() const { return m_huePicker; }
    virtual void setHuePicker(ControlHuePicker* picker);
    virtual Sprite* getBackground() const { return m_background; }
    virtual void setBackground(Sprite* background);

    // Moves both knobs to the colour; no event is sent.
    void setColor(const Color3B& colour) override;
    // The picker and both of its parts.
    void setEnabled(bool enabled) override;

protected:
    ControlColourPicker() = default;
    ~ControlColourPicker() override;

    void hueSliderValueChanged(Ref* sender, int controlEvent);
    void colourSliderValueChanged(Ref* sender, int controlEvent);
    // Both knobs and the square's tint from the colour kept.
    void updateHueAndControlPicker();
    // The hue knob and the square's tint.
    void updateControlPicker();

    HSV m_hsv;
    ControlSaturationBrightnessPicker* m_colourPicker = nullptr;
    ControlHuePicker* m_huePicker = nullptr;
    Sprite* m_background = nullptr;
};

}  // namespace engine::extension

#pragma once

#include "floater/ui/Control.h"

namespace floater::kit {

// A horizontal slider between min and max: a press or a drag sets the value
// from the pointer's position, the release reports "valuechanged" (and each
// move of a drag, where asked).
class SliderUI : public Control {
public:
    std::string getClass() const override { return "Slider"; }
    void setAttribute(const std::string& name, const std::string& value, float factor) override;
    void doEvent(const KitEvent& event) override;

    int getMinValue() const { return m_min; }
    // The value follows into the new range.
    void setMinValue(int value);
    // Also reports "valuechanged" at every move of a drag.
    void setChangedWhileDragging(bool on) { m_changedWhileDragging = on; }
    int getMaxValue() const { return m_max; }
    int getValue() const { return m_value; }
    // Kept within min and max.
    void setValue(int value);
    const KitImage& getThumbImage() const { return m_thumb; }
    const KitImage& getForeImage() const { return m_foreImage; }

private:
    void valueFromPoint(KitPoint point);

    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
    bool m_dragging = false;
    bool m_changedWhileDragging = false;
    KitImage m_thumb;
    KitImage m_foreImage;
};

}  // namespace floater::kit

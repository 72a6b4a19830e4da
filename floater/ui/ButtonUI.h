#pragma once

#include "floater/ui/LabelUI.h"

namespace floater::kit {

// A label with a picture per state that reports a press released over it
// as "click".
class ButtonUI : public LabelUI {
public:
    enum State { Normal, Hot, Pushed };

    std::string getClass() const override { return "Button"; }
    void setAttribute(const std::string& name, const std::string& value, float factor) override;
    void doEvent(const KitEvent& event) override;

    State getState() const { return m_state; }
    // The picture of the current state (the normal one where a state has none).
    const KitImage& getStateImage() const;
    const KitImage& getNormalImage() const { return m_images[Normal]; }
    void setNormalImage(const std::string& file) { m_images[Normal] = KitImage{file, {}, 0, false}; }

private:
    KitImage m_images[3];
    State m_state = Normal;
};

}  // namespace floater::kit

#pragma once

#include "Classes/UIModule/GeneralModule/PickerButton.h"

class SelectColorPanel;

// The colour button of drawing tools and indicator settings: a framed
// button showing the swatch of the current palette colour (0 to 11) that
// opens the colour picker below it, or above it where there is no room
// below. A choice goes to the owner's callback.
class SelectColorNode : public PickerButton {
public:
    using Choice = std::function<void(int index)>;

    static constexpr int kColours = 12;

    // Autoreleased; null when a frame is missing or the picker cannot be
    // made.
    static SelectColorNode* create(const engine::Size& size, const Choice& ownerCallback);

    virtual bool initColorNode(const engine::Size& size, const Choice& ownerCallback);
    virtual int getColorIndex() const { return m_colorIndex; }
    virtual SelectColorPanel* getPicker() const { return m_picker; }

    // Clamped to 0..11; the swatch shows "color_01.png" to "color_12.png"
    // (unchanged when the frame is missing).
    void setColorIndex(int index);
    // Unlocking also puts the button back at z-order 1.
    void setHoverLocked(bool locked) override;

protected:
    SelectColorNode() = default;

private:
    void openPicker();
    void onChoice(engine::Node* item);

    int m_colorIndex = 0;
    SelectColorPanel* m_picker = nullptr;
    engine::Sprite* m_swatch = nullptr;
    Choice m_ownerCallback;
};

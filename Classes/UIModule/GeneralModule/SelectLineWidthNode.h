#pragma once

#include "Classes/UIModule/GeneralModule/PickerButton.h"

class SelectLineWidthPanel;

// The line-width button of drawing tools and indicator settings: a framed
// button showing the current width (0 to 2) that opens the width picker
// below it. A choice goes to the owner's callback.
class SelectLineWidthNode : public PickerButton {
public:
    using Choice = std::function<void(int index)>;

    static constexpr int kWidths = 3;

    // Autoreleased; null when a frame is missing or the picker cannot be
    // made.
    static SelectLineWidthNode* create(const engine::Size& size, const Choice& ownerCallback);

    virtual bool initLineWidthNode(const engine::Size& size, const Choice& ownerCallback);
    virtual int getLineWidth() const { return m_widthIndex; }
    SelectLineWidthPanel* getPicker() const { return m_picker; }

    // Clamped to 0..2; shows "lineWidth_1.png" to "lineWidth_3.png".
    void setLineWidth(int index);

protected:
    SelectLineWidthNode() = default;

private:
    void openPicker();
    void onChoice(engine::Node* item);

    int m_widthIndex = 0;
    engine::Sprite* m_widthImage = nullptr;
    SelectLineWidthPanel* m_picker = nullptr;
    Choice m_ownerCallback;
};

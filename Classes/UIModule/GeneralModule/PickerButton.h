#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

class SelectColorPanel;

// What the colour and line-width buttons share: a "whiteFrame.png" frame in
// skin colours 6 and 8 with the "showDown.png" arrow at 0.85 of its width in
// skin colour 5, the picker's frame colour, the picker popup kept under the
// button, the picture of the current choice and the sound of opening and
// choosing.
class PickerButton : public PanelButton {
protected:
    PickerButton() = default;

    // False when a frame is missing.
    bool initPickerButton(const engine::Size& size);
    static engine::Color3B pickerFrameColour();
    // "res/audio/mouseHover.mp3", when sounds are on.
    static void playSound();
    // Adds the picker hidden at the z-order, anchored at its top left, with
    // this button as its owner; false when there is no picker.
    bool attachPicker(SelectColorPanel* picker, int z);
    // The sprite of the frame centred across the button's height at x, over
    // the frame; null (nothing added) when the frame is missing.
    engine::Sprite* addChoiceImage(const std::string& frameName, float x);
    // Shows the frame of the name on the choice's sprite; a name the cache
    // does not know leaves it as it is.
    static void showChoice(engine::Sprite* image, const std::string& frameName);
};

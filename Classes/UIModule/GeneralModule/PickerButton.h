#pragma once

#include "Classes/UIModule/GeneralModule/PanelButton.h"

// What the colour and line-width buttons share: a "whiteFrame.png" frame in
// skin colours 6 and 8 with the "showDown.png" arrow at 0.85 of its width in
// skin colour 5, the picker's frame colour and the sound of opening and
// choosing.
class PickerButton : public PanelButton {
protected:
    PickerButton() = default;

    // False when a frame is missing.
    bool initPickerButton(const engine::Size& size);
    static engine::Color3B pickerFrameColour();
    // "res/audio/mouseHover.mp3", when sounds are on.
    static void playSound();
};

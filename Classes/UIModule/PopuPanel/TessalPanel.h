#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

class PanelButton;

// The popup of seven links to the maker's web pages that the left column
// opens under its button: each row an icon and the text of the language key
// "tessalurl<n>"; a press opens the address of the configuration key of the
// same name (the maker's home page when the key is absent) and hides the
// popup. Each opening makes a new popup, which leaves its parent 0.1 s after
// it hides. Main thread only.
class TessalPanel : public PopuPanelBase {
public:
    static constexpr int kLinkCount = 7;
    // Points of interface scale 1.
    static constexpr float kWidth = 200;
    static constexpr float kHeight = 315;
    static constexpr float kRowHeight = 36;
    static constexpr float kRowStep = 45;
    static constexpr float kTextX = 80;
    static constexpr float kFontSize = 14;
    static constexpr float kRemoveDelay = 0.1f;
    static constexpr int kRemoveActionTag = 7301;

    // Autoreleased; null when it cannot be made.
    static TessalPanel* create();

    bool init() override;
    void hidePanel() override;
    void applySkin() override;
    // A link's click: its address opened, the popup hidden.
    void onLinkButton(PanelButton* button);
    // "tessalurl<n>", the key of link n (1 to 7) in both tables.
    static std::string linkKey(int n);

private:
    TessalPanel() = default;
};

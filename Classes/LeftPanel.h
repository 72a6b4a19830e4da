#pragma once

#include "Classes/UIModule/GeneralModule/CPanelBase.h"

#include <vector>

class LangLabelTTF;
class MyScrollView;
class PanelButton;

// The column of buttons at the left edge of the main window: favourites,
// news flash, calendar, quote wall and trading area, each toggling its
// docked panel, and the brand button near the bottom that opens the advert
// pages. A window too short for the five buttons scrolls them. Main thread
// only.
class LeftPanel : public CPanelBase {
public:
    static constexpr int kButtonCount = 5;
    static constexpr int kBrandTag = 999;
    static constexpr int kTradingTag = 4;
    static constexpr int kPopupZOrder = 8880;
    // Points of interface scale 1.
    static constexpr float kButtonSize = 60;
    static constexpr float kButtonsHeight = 360;
    static constexpr float kBrandY = 30;
    static constexpr float kCaptionSize = 11;
    static constexpr float kSeparatorWidth = 2;

    // Null when it cannot be made.
    static LeftPanel* create(const engine::Color3B& colour, float width, float height);

    virtual std::vector<PanelButton*> getButtons() const { return m_buttons; }
    virtual std::vector<LangLabelTTF*> getLabels() const { return m_labels; }
    PanelButton* getBrandButton() const { return m_brand; }
    MyScrollView* getScrollView() const { return m_scroll; }

    // The button of the tag in the "on" colour with its frame, or in the
    // "off" colour without.
    void setButtonSelected(int index, bool selected);
    void setPanelSize(float width, float height) override;
    void applySkin() override;
    void onButtonClicked(PanelButton* button);

protected:
    LeftPanel() = default;
    void initContent() override;

private:
    // The height the scroll content needs: the buttons, or the column.
    float contentTop(float height) const;
    void placeButtons(float width, float height);

    MyScrollView* m_scroll = nullptr;
    std::vector<PanelButton*> m_buttons;
    std::vector<LangLabelTTF*> m_labels;
    PanelButton* m_brand = nullptr;
    engine::Sprite* m_separator = nullptr;
};

#pragma once

#include "Classes/UIModule/ChartWindow/ChartOptionPanel.h"

#include <array>
#include <vector>

// The period picker of a chart window: the periods that the bottom panel's
// own buttons do not offer, in three columns (minutes, hours, and week to
// year), each button tagged with its period id and framed while it is the
// window's period. A choice applies the period, names it on the bottom
// panel's last button and closes the picker; a window resize closes it too.
// Made once by the popup layer.
class SelectTimePanel : public ChartOptionPanel {
public:
    // Tag of each button's caption.
    static constexpr int kCaptionTag = 98342;
    // The period ids of each column, top to bottom.
    static const std::array<std::vector<int>, 3> kColumns;

    // Autoreleased; null when it cannot be made.
    static SelectTimePanel* create(const engine::Color3B& colour, const engine::Size& size);

    // Shown for the window, its period framed.
    virtual void showFor(ChartWindow* window);
    // A resize closes a shown picker instead of centring it.
    void centerInWindow(int width, int height) override;
    void applySkin() override;

protected:
    SelectTimePanel() = default;
    bool initPicker(const engine::Color3B& colour, const engine::Size& size);
    void onChoice(PanelButton* button) override;

private:
    bool addPeriodButton(int period, int column, int row);
};

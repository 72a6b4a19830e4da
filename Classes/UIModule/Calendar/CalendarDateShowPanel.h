#pragma once

#include "Classes/UIModule/Calendar/DateShowPanel.h"

// The calendar page's month picker: the month picker with a "backToday"
// button under the grid, which makes today the store's selected day, hands
// the picker to the page and closes it.
class CalendarDateShowPanel : public DateShowPanel {
public:
    static constexpr int kBackTodayTag = 12;
    static constexpr int kCaptionTag = 1;

    // Autoreleased; null when it cannot be made.
    static CalendarDateShowPanel* create(const engine::Color3B& colour, const engine::Size& size);

    virtual bool initPicker(const engine::Color3B& colour, const engine::Size& size);
    void onButton(PanelButton* sender);
    void applySkin() override;

    PanelButton* getBackTodayButton() const { return m_backToday; }

private:
    CalendarDateShowPanel() = default;

    PanelButton* m_backToday = nullptr;
};

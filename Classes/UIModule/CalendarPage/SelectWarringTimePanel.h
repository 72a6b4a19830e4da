#pragma once

#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <array>
#include <string>
#include <vector>

class PanelButton;

// The popup in which the user sets a reminder on a release or an event of
// the calendar, 5 to 60 minutes before it, or clears it. A choice goes to
// the favourites store and the calendar store, the page redraws the row,
// and the popup closes and removes itself a frame later. Main thread only.
class SelectWarringTimePanel : public PopuPanelBase {
public:
    static constexpr int kCloseTag = 999;
    // Seconds before the item by button tag; tag 0 clears the reminder.
    static constexpr std::array<int, 7> kLeadSeconds = {0, 300, 600, 900, 1800, 2700, 3600};

    // Autoreleased; null when it cannot be made.
    static SelectWarringTimePanel* create();

    // The item's id, its time (UTC seconds; the stores keep the exchange's
    // wall clock, eight hours on) and its text; shows the popup.
    void open(int id, int64_t time, const std::string& text);
    void onChoice(PanelButton* sender);

    void showPanel() override;
    void hidePanel() override;
    void centerInWindow(int width, int height) override;

    int getItemId() const { return m_id; }
    int64_t getItemTime() const { return m_time; }
    const std::vector<PanelButton*>& getButtons() const { return m_buttons; }

private:
    SelectWarringTimePanel() = default;
    bool initPicker();

    int m_id = 0;
    int64_t m_time = 0;
    std::string m_text;
    std::vector<PanelButton*> m_buttons;
};

#pragma once

#include "Classes/UIModule/GeneralModule/HourMinuteButtons.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <cstdint>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class ChartDatePicker;
class ChartWindow;
class PanelButton;

// The popup in which the user picks a date, an hour and a minute of the
// display time zone; OK scrolls the bound chart pane to that moment. It is
// made for one opening and removes itself once hidden. The date value is a
// day's 00:00 as the calendar's date picker gives it (the day counted in
// UTC seconds); it starts at the day the display time zone shows now.
// Main thread only.
class JumpToTimePanel : public PopuPanelBase {
public:
    enum ButtonTag { kClose = 1, kOk = 2, kHour = 3, kMinute = 4 };
    // Points of interface scale 1.
    static constexpr float kWidth = 320;
    static constexpr float kHeight = 390 + 30;
    static constexpr float kRemoveDelay = 0.01f;
    static constexpr int kRemoveActionTag = 2148;

    // Autoreleased; null when it cannot be made.
    static JumpToTimePanel* create();

    // Binds the pane and shows the popup.
    void setChartWindow(ChartWindow* pane);
    ChartWindow* getChartWindow() const { return m_pane; }
    // The base show, then the date picker's.
    void showPanel() override;
    // The base hide; the popup leaves its parent shortly after.
    void hidePanel() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void applySkin() override;

    // The date label shows the UTC date of the moment, which becomes the
    // date value.
    void setDate(uint32_t time);
    uint32_t getDate() const { return m_date; }
    void onDateChosen(int year, int month, int day);
    void onButton(PanelButton* button);
    // The moment OK jumps to.
    uint32_t targetTime() const;

    int getHour() const { return m_time.value(HourMinuteButtons::kHour); }
    int getMinute() const { return m_time.value(HourMinuteButtons::kMinute); }
    engine::Label* getDateLabel() const { return m_dateLabel; }
    // The hour and minute buttons, their labels and the open list.
    HourMinuteButtons& getTimeButtons() { return m_time; }
    ChartDatePicker* getDatePicker() const { return m_datePicker; }

protected:
    JumpToTimePanel() = default;
    ~JumpToTimePanel() override;
    bool init() override;

private:
    ChartWindow* m_pane = nullptr;
    ChartDatePicker* m_datePicker = nullptr;
    engine::Label* m_dateLabel = nullptr;
    uint32_t m_date = 0;
    HourMinuteButtons m_time;
    engine::Sprite* m_line = nullptr;
};

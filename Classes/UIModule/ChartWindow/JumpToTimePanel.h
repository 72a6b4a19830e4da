#pragma once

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
    static constexpr float kRowHeight = 36;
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
    void onHourChosen(int hour);
    void onMinuteChosen(int minute);
    // The moment OK jumps to.
    uint32_t targetTime() const;

    int getHour() const;
    int getMinute() const;
    engine::Label* getDateLabel() const { return m_dateLabel; }
    engine::Label* getHourLabel() const { return m_hourLabel; }
    engine::Label* getMinuteLabel() const { return m_minuteLabel; }
    PanelButton* getHourButton() const { return m_hourButton; }
    PanelButton* getMinuteButton() const { return m_minuteButton; }
    ChartDatePicker* getDatePicker() const { return m_datePicker; }
    // The open hour or minute list; null when none.
    engine::Node* getDropList() const { return m_dropList; }

protected:
    JumpToTimePanel() = default;
    ~JumpToTimePanel() override;
    bool init();

private:
    PanelButton* addTimeButton(int tag, float x, const engine::Vec2& anchor, engine::Label*& label);
    // The list of the rows (0 to count - 1) beside the button; the row
    // chosen goes to the callback.
    void openDropList(PanelButton* button, int count, void (JumpToTimePanel::*chosen)(int));
    void closeDropList();
    // The label shows the value as "%02d" and keeps it in its tag.
    static void showValue(engine::Label* label, int value);

    ChartWindow* m_pane = nullptr;
    ChartDatePicker* m_datePicker = nullptr;
    engine::Label* m_dateLabel = nullptr;
    uint32_t m_date = 0;
    PanelButton* m_hourButton = nullptr;
    PanelButton* m_minuteButton = nullptr;
    engine::Label* m_hourLabel = nullptr;
    engine::Label* m_minuteLabel = nullptr;
    engine::Label* m_colon = nullptr;
    engine::Sprite* m_line = nullptr;
    engine::Node* m_dropList = nullptr;
};

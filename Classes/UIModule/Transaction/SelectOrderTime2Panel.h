#pragma once

#include "Classes/UIModule/BusinessDeal/BankNeighbours.h"
#include "Classes/UIModule/GeneralModule/HourMinuteButtons.h"
#include "Classes/UIModule/GeneralModule/PopuPanelBase.h"

#include <cstdint>
#include <functional>

namespace engine {
class Label;
class Sprite;
}  // namespace engine
class OrderRecorRili2View;
class PanelButton;

// The date picker of the order filters and the bank account's forms: a
// month calendar, the chosen date over it and, when asked for, an hour and a
// minute. "ok" hands the picker to its owner only while the calendar shows
// the month of the chosen day; the date is then in the calendar store's
// selected date and the time of day in OrderFilterData. It is made by its
// owner, stays the owner's child and is only shown and hidden. Main thread
// only.
class SelectOrderTime2Panel : public PopuPanelBase, public BankDatePicker {
public:
    enum ButtonTag { kClose = 1, kOk = 2, kHour = 3, kMinute = 4 };
    // Points of interface scale 1.
    static constexpr float kWidth = 320;
    static constexpr float kHeight = 420;

    using DateChosen = std::function<void(SelectOrderTime2Panel* picker)>;

    // Autoreleased; null when it cannot be made.
    static SelectOrderTime2Panel* create(bool showTime);
    // Registers the pickers with the bank account's forms.
    static void install();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The popup and its calendar; the main scene keeps its input.
    void showPanel() override;
    // The calendar and an open list go too; then the closed callback.
    void hidePanel() override;
    using PopuPanelBase::init;
    virtual bool init(bool showTime);
    virtual const std::function<void()>& getClosedCallback() const { return m_closedCallback; }
    virtual void setClosedCallback(const std::function<void()>& callback) { m_closedCallback = callback; }

    // The store's selected date on the date label, its day marked in the
    // calendar only when `marked`, and OrderFilterData's hour and minute.
    void showSelectedDate(bool marked);
    // The calendar's year lists reach this many years ahead.
    void forwardToCalendar(int years);
    // Shows the moment's local date and keeps it as the date label's tag.
    void showDate(int64_t time);
    // The hour and minute buttons and the ":" shown and usable, or not.
    void setTimeVisible(bool visible);
    bool isTimeVisible() const { return m_showTime; }
    void onButton(PanelButton* button);
    void onCalendarDate();

    OrderRecorRili2View* getCalendar() const { return m_calendar; }
    engine::Label* getDateLabel() const { return m_dateLabel; }
    // The hour and minute buttons, their labels and the open list; a
    // chosen value also goes to OrderFilterData.
    HourMinuteButtons& getTimeButtons() { return m_time; }
    PanelButton* getOkButton() const { return m_okButton; }

    // BankDatePicker
    engine::Node* getNode() override { return this; }
    void showSharedDate(bool chosen) override { showSelectedDate(chosen); }
    void showPicker() override { showPanel(); }

    // Called with the picker when "ok" takes a date; owners set it.
    DateChosen dateChosen;

protected:
    SelectOrderTime2Panel() = default;
    // Its closed callback and dateChosen go with the opener.
    void onOpenerGone(bool insideOpener) override;

private:
    void applyColours();

    std::function<void()> m_closedCallback;
    OrderRecorRili2View* m_calendar = nullptr;
    engine::Label* m_dateLabel = nullptr;
    HourMinuteButtons m_time;
    PanelButton* m_okButton = nullptr;
    engine::Sprite* m_line = nullptr;
    bool m_showTime = false;
};

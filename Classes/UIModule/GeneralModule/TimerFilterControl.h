#pragma once

#include "Classes/Common/DateTimeText.h"
#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
}
class PanelButton;
class RoundedButton;

// The date-range filter above the history lists: three period buttons (one
// week, two weeks and one month back from today), a wider button that shows
// the chosen range and lets the owner pick one, and a thin line under the
// period buttons. A period button sets the range at once and tells the
// owner; the custom button only tells the owner, who writes the range text
// later. Dates are days of the exchange's clock. Main thread only.
class TimerFilterControl : public engine::Sprite, public SkinNode {
public:
    // Today as the calendar store gives it (which also sets the server
    // clock again); tests put a fixed day in its place.
    using TodaySource = std::function<LocalTime()>;

    // Autoreleased; null when a frame is missing.
    static TimerFilterControl* create();
    // Null: the calendar store's today.
    static void setTodaySource(const TodaySource& source);

    bool init() override;

    virtual LocalTime getStartDate() const { return m_startDate; }
    virtual LocalTime getEndDate() const { return m_endDate; }
    virtual bool isLocked() const { return m_locked; }
    // Locked, clicks change nothing and reach no one.
    virtual void setLocked(bool locked) { m_locked = locked; }

    // Widths in whole points: the period buttons share the width, the
    // custom button stands above their right end.
    void layoutButtons(int width, int customWidth);
    // Sets the range of period 1, 2 or 3 (and tells the owner when asked);
    // the period's button, or null for another value.
    RoundedButton* selectPeriod(int period, bool notify);
    // The owner's own range: no period button stays selected.
    void setDateText(const std::string& text);
    void clearSelection();
    void setButtonsEnabled(bool enabled);
    void showControl();
    void hideControl();
    // A click of one of the buttons.
    void onButtonClicked(PanelButton* button);

    const std::vector<RoundedButton*>& getPeriodButtons() const { return m_periodButtons; }
    PanelButton* getCustomButton() const { return m_customButton; }
    engine::Label* getRangeLabel() const { return m_rangeLabel; }
    engine::Sprite* getLine() const { return m_line; }

    void applySkin() override;

    // Told after every accepted click, with the clicked button.
    std::function<void(PanelButton* button)> onChange;
    // Asked before a click is handled; false discards the click.
    std::function<bool()> canChange;

protected:
    TimerFilterControl() = default;

private:
    // The range from n weeks back to today.
    void setLastWeeks(int weeks);
    // The range from the same day of the previous month (or its last day)
    // to today.
    void setLastMonth();
    // Period button n (1 to 3) keeps its hover look; the range text shows
    // the dates.
    void showPeriod(int period);

    static TodaySource s_todaySource;

    LocalTime m_startDate;
    LocalTime m_endDate;
    bool m_locked = false;
    PanelButton* m_customButton = nullptr;
    engine::Label* m_rangeLabel = nullptr;
    std::vector<RoundedButton*> m_periodButtons;
    engine::Sprite* m_line = nullptr;
};

#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One tile's day of the calendar's date strip.
struct StripDate {
    int year = 0;
    int month = 0;   // 1 to 12
    int day = 0;     // 1 to 31
    int weekday = 0; // 1 Monday to 7 Sunday
    bool selected = false; // the store's selected day
    bool today = false;    // the store's today
};

// The horizontal strip of 31 day tiles across the top of the calendar page:
// the 15 days before a day, the day and the 15 after it, by the exchange
// clock. A click on another tile selects it, brings it near the middle and
// hands its day to the select callback; the page's arrows move the view six
// tiles at a time. At most seven whole tiles fill the width, the rest of it
// spread between them.
class CalendarDateScroll : public MyScrollView {
public:
    using Selected = std::function<void(const StripDate& date)>;

    static constexpr int kTileCount = 31;
    static constexpr int kTileType = 18;
    static constexpr int kDayTag = 1;
    static constexpr int kWeekTag = 2;
    static constexpr int kMonthTag = 3;
    static constexpr int kDotTag = 4;

    // Autoreleased; null when the view does not initialise.
    static CalendarDateScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    virtual bool isLocked() const { return m_locked; }
    // While locked, tile clicks do nothing.
    virtual void setLocked(bool locked) { m_locked = locked; }
    // Called for every tile made; nothing here.
    virtual void onItemAdded(ScrollViewItem* /*tile*/) {}

    void setSelectCallback(const Selected& selected) { m_selected = selected; }
    // The tiles around the exchange-clock day of the moment (seconds since
    // 1970).
    void setDate(int64_t time);
    void jumpToLeft();
    void jumpToRight();
    using MyScrollView::setViewSize;
    void setViewSize(int width, int height);
    void scrollToIndex(int index);
    void onDateClicked(ScrollViewItem* tile);
    void applySkin() override;

    const std::vector<StripDate>& getDates() const { return m_dates; }
    int getSelectedIndex() const { return m_selectedIndex; }
    int getCurrentIndex() const { return m_currentIndex; }
    int getGap() const { return getItemGap(); }
    // The container offset the last scroll went to.
    const engine::Vec2& getScrollTarget() const { return m_scrollTarget; }

private:
    CalendarDateScroll() = default;

    void rebuildItems();
    void addDateItem(StripDate& date, int index);
    void setTileLook(ScrollViewItem* tile, bool selected);

    bool m_locked = false;
    std::vector<StripDate> m_dates;
    Selected m_selected;
    int m_selectedIndex = -1;
    int m_currentIndex = -1;
    engine::Vec2 m_scrollTarget;
};

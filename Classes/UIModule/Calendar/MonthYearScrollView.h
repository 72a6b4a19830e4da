#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <functional>
#include <string>
#include <vector>

class MonthYearSelectPanel;

// The scrolling rows of the month picker's month or year list. A clicked
// row goes to the row handler; a press released outside the view closes
// the list panel that holds it.
class MonthYearScrollView : public MyScrollView {
public:
    // Autoreleased; null when the view does not initialise.
    static MonthYearScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // The panel that holds the view (not retained) and the row handler.
    void setOwner(MonthYearSelectPanel* owner, const RowCallback& handler);
    // One row per name, tagged 1 to 12.
    void addMonthItems(const std::vector<std::string>& names);
    // One row per year, tagged with the year.
    void addYearItems(const std::vector<int>& years);
    void onItemClicked(ScrollViewItem* row);

    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void applySkin() override;

private:
    MonthYearScrollView() = default;

    void addRow(int tag, const std::string& text);

    MonthYearSelectPanel* m_owner = nullptr;
    RowCallback m_handler;
};

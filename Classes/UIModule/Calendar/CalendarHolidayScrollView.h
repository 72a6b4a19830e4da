#pragma once

#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"

#include <vector>

// Every exchange holiday the store knows, as a time line: a dot on a
// vertical line, the date, the flag, the title and the exchange's note;
// holidays of one date under one date, and today's placeholder where no
// holiday falls on today. Every record has its own row (no recycling).
class CalendarHolidayScrollView : public CalendarBaseScrollView {
public:
    static constexpr int kTitleTag = 102;
    static constexpr int kDotTag = 98551;
    static constexpr int kLineTag = 98552;
    static constexpr const char* kDateName = "time";
    static constexpr const char* kPlaceholderName = "noHoliday";

    // Autoreleased; null when the view does not initialise.
    static CalendarHolidayScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    void reloadAll() { reloadRows(false); }

    float rowHeightOf(const CalendarHolidayItem& item);
    void buildRow(ScrollViewItem* row, const CalendarHolidayItem& item);

    int rowCount() override { return int(m_rows.size()); }
    float rowHeight(int index) override;
    ScrollViewItem* newRow(int index) override;
    void bindRow(ScrollViewItem* row, int index) override;
    void loadRowsData() override;
    int poolSizeFor(int count) override { return count; }
    void recycleRows(bool scrolledUp) override;
    void applySkin() override;

private:
    CalendarHolidayScrollView() = default;

    std::vector<CalendarHolidayItem*> m_rows;
};

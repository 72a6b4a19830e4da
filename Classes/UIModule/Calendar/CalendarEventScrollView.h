#pragma once

#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"

#include <vector>

// The financial events of the shown day, one row per event: flag, time (or
// the status word the service gives instead), stars, the event's text over
// as many lines as it needs, and a reminder button while the event lies
// ahead. The second callback is the reminder button's (its user value the
// event's id).
class CalendarEventScrollView : public CalendarBaseScrollView {
public:
    static constexpr int kReminderTag = 1101;

    // Autoreleased; null when the view does not initialise.
    static CalendarEventScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    void reload() { reloadRows(false); }
    // Every row's time again in the display zone (status words stay).
    void refreshTimes();
    // Rebuilds every row that shows the event.
    void refreshRowOf(const CalendarEventItem& item);

    float contentWidth() const;
    float rowHeightOf(const CalendarEventItem& item);
    void buildRow(ScrollViewItem* row, const CalendarEventItem& item);

    int rowCount() override { return int(m_rows.size()); }
    float rowHeight(int index) override;
    ScrollViewItem* newRow(int index) override;
    void bindRow(ScrollViewItem* row, int index) override;
    void loadRowsData() override;
    void applySkin() override;

private:
    CalendarEventScrollView();

    engine::Size m_reminderSize;
    std::vector<CalendarEventItem*> m_rows;
};

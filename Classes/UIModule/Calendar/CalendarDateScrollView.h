#pragma once

#include "Classes/DataBase/CalendarRecords.h"
#include "Classes/UIModule/Calendar/CalendarBaseScrollView.h"
#include "Classes/UIModule/GeneralModule/LanguageNode.h"

#include <string>
#include <vector>

// The economic-data list of the calendar page: one row per release of the
// shown day that passes the area and status filters, with the flag, the
// time in the user's zone, the stars, the title wrapped over as many lines
// as it needs, the previous, consensus and actual values, a reminder button
// while the value is not out (a "released" mark after) and a badge saying
// whether the release is good or bad news. A release pushed by the news
// flash updates its row. The first callback is the badge's, the second the
// reminder button's.
class CalendarDateScrollView : public CalendarBaseScrollView, public LanguageNode {
public:
    // Row child tags besides the shared ones.
    static constexpr int kReminderTag = 105;
    static constexpr int kBeginTag = 106;
    static constexpr int kPreviousTag = 107;
    static constexpr int kExpectTag = 108;
    static constexpr int kConsensusTag = 109;
    static constexpr int kActualCaptionTag = 110;
    static constexpr int kActualTag = 111;
    static constexpr int kBadgeTag = 1001;

    // Autoreleased; null when the view does not initialise.
    static CalendarDateScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // Reloads from the store's releases of the shown day.
    void reload() { reloadRows(false); }
    // Rebuilds every row that shows the release.
    void refreshRowOf(const CalendarDataItem& item);
    // A release pushed by the news flash: fields[10] the id, [2] title, [3]
    // previous, [4] consensus, [5] actual, [6] stars, [9] country, [12] the
    // comparison. At least 13 fields; an unknown id is logged.
    void updateDataItemFromNews(const std::vector<std::string>& fields);
    // Every row's badge again (after the status setting changed).
    void updateDataStatusView();

    // The width the title may take.
    float textWidth() const;
    float rowHeightOf(const CalendarDataItem& item);
    // The title's text for the value: "--" when absent, else with a
    // one-character unit appended when missing.
    static std::string valueText(bool has, const std::string& value, const std::string& unit);

    int rowCount() override { return int(m_rows.size()); }
    float rowHeight(int index) override;
    ScrollViewItem* newRow(int index) override;
    void bindRow(ScrollViewItem* row, int index) override;
    void loadRowsData() override;
    void applySkin() override;
    void onLanguageChanged() override;

    // Builds the row for the release; a row that showed another release is
    // built again in full.
    void buildRow(ScrollViewItem* row, const CalendarDataItem& item, bool refresh);

private:
    CalendarDateScrollView();

    void placeBottomLine(ScrollViewItem* row);
    void makeReminder(ScrollViewItem* row, const CalendarDataItem& item, float height);
    // The badge (tag kBadgeTag) at y; y -1 keeps the badge's place.
    void updateDataItemStatus(ScrollViewItem* row, const CalendarDataItem& item, bool refresh, float y);
    const CalendarDataItem* itemOf(ScrollViewItem* row) const;

    engine::Size m_reminderSize;
    std::vector<CalendarDataItem*> m_rows;
};

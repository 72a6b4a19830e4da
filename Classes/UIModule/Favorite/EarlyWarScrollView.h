#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <functional>
#include <string>

class PanelButton;
class ScrollViewItem;
class StockInfo;
class WarnInfo;

// The rows of the price-alert list: one per alert, with the symbol's name
// and code, the condition and a pointer that turns red once the alert has
// fired. A row's text is its menu state ("closeMenu" or "openMenu"), its
// user value the alert's warn id and its tag the number of rows when it was
// made. An open row is taller by its action bar (open the chart, modify,
// delete), whose buttons call the row-menu callback. Main thread only.
class EarlyWarScrollView : public MyScrollView {
public:
    static constexpr const char* kOpenMenu = "openMenu";
    static constexpr const char* kClosedMenu = "closeMenu";
    static constexpr int kOpenChartTag = 4;
    static constexpr int kModifyTag = 3;
    static constexpr int kDeleteTag = 2;

    // Autoreleased; null when it cannot be made.
    static EarlyWarScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // A row for the alert, appended; null when its symbol is not known.
    virtual ScrollViewItem* createRow(const std::function<void(ScrollViewItem*)>& callback, const WarnInfo& record);
    // The row shows the alert as it is now.
    void updateRow(ScrollViewItem* row, const WarnInfo& record);
    // The row's height becomes the row height plus the extra, with an action
    // bar of that height (none for 0); the rows are laid out again.
    void expandRow(ScrollViewItem* row, int extra);
    void buildRowMenu(ScrollViewItem* row, int height);
    void relayoutRows();

    void setRowMenuCallback(const std::function<void(PanelButton*)>& callback) { m_rowMenuCallback = callback; }
    // The alert's condition ("" for an alert without a side) in the
    // symbol's price format.
    static std::string conditionText(const WarnInfo& record, const StockInfo& stock);
    static uint32_t warnIdOf(const ScrollViewItem* row);
    static bool isOpen(const ScrollViewItem* row);

    void applySkin() override;

protected:
    EarlyWarScrollView() = default;

private:
    // Whether the row's alert is still in the store.
    static bool isStored(const ScrollViewItem* row);
    void placeChildren(ScrollViewItem* row, int extra);

    std::function<void(PanelButton*)> m_rowMenuCallback;
};

#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <string>

// The lists of the indicator picker: the choices (one row per indicator
// type: icon and name, a click asks to add it) and the indicators of a chart
// pane (icon, name, parameters, a settings button when the indicator has
// settings, a remove button). Rows carry their parts as named children
// ("icon", "name", "cycle", "line", "btnSetting", "btnDel"); a choice row's
// tag is its position plus 1, a chart row's user value its position. In
// narrow panels the chart rows take two lines: texts above, buttons below.
// Main thread only.
class IndicatorScrollView : public MyScrollView {
public:
    // The tag of a row's separator line.
    static constexpr int kLineTag = 2002;

    // Autoreleased; null when the view cannot be made.
    static IndicatorScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Set before the first chart row; rows already made keep their layout.
    virtual bool isTwoLineRows() const { return m_twoLineRows; }
    virtual void setTwoLineRows(bool on) { m_twoLineRows = on; }

    // A choice row; the hover callback runs on entering and on leaving it.
    ScrollViewItem* addIndicatorRow(const std::string& iconFrame, const RowCallback& click, const RowCallback& hover,
                                    const std::string& nameKey);
    // A chart row; without a settings callback it has no settings button.
    // The buttons carry the row as their user data.
    ScrollViewItem* addChartIndicatorRow(const std::string& iconFrame, const std::string& nameKey,
                                         const std::string& paramText, const ButtonCallback& setting,
                                         const ButtonCallback& remove);
    // Drops the row at the index (nothing outside the list); the rows after
    // it move up a position and the list returns to its start.
    void removeRowAt(int index);
    // The rows' texts and buttons from the current skin.
    void applySkin() override;

protected:
    IndicatorScrollView() = default;

private:
    // A 1-point grey line along the row's bottom.
    static void addSeparator(ScrollViewItem* row);
    // A square button of the side at the position, its click the callback.
    PanelButton* addRowButton(ScrollViewItem* row, const char* name, const char* normal, const char* selected,
                              float side, const engine::Vec2& position, const ButtonCallback& click,
                              const char* tipKey);

    bool m_twoLineRows = false;
};

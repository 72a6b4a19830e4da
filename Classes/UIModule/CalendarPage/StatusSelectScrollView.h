#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <functional>
#include <vector>

class ScrollViewItem;

// The list of the status popup: a header row per list of statuses and a
// row per status under it, the chosen ones ticked. A press ticks or unticks
// a status under the calendar store's rules (at most two, all of one list);
// a press that breaks them shows a tip in the popup instead. Main thread
// only.
class StatusSelectScrollView : public MyScrollView {
public:
    static constexpr int kLabelTag = 50;
    static constexpr int kCheckTag = 100;
    static constexpr const char* kCheckFrame = "btnEditOK_sel.png";
    static constexpr const char* kTickedText = "selected";

    // Autoreleased; null when it cannot be made.
    static StatusSelectScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // A row per status entry of the store.
    void buildRows();
    // A press on a row: tick, untick or the tip; then the click callback.
    void onStatusClicked(ScrollViewItem* row);
    // Input off, hidden, rows gone.
    void shutDown();

    void setClickCallback(std::function<void(ScrollViewItem* row)> callback) { m_click = std::move(callback); }
    void setBackgroundColor(const engine::Color3B& colour) { m_background = colour; }
    const engine::Color3B& getBackgroundColor() const { return m_background; }
    const std::vector<int>& getSelectedIds() const { return m_selectedIds; }
    ScrollViewItem* rowOf(int id) const;

private:
    StatusSelectScrollView() = default;

    void tick(ScrollViewItem* row);
    void showTip(int result);

    engine::Color3B m_background{23, 27, 41};
    std::function<void(ScrollViewItem* row)> m_click;
    std::vector<int> m_selectedIds;
};

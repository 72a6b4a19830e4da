#pragma once

#include "Classes/UIModule/GeneralModule/SkinNode.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine
class PanelButton;
class ScrollViewItem;
class SimulatedHistoryScroll;
class TimerFilterControl;

// The demo account's trade history: the closed and cancelled tickets under
// day headers, a date filter above them (one week, two weeks, one month, or
// a range picked in the order filter) and a last row that loads the next
// older page. A range not loaded yet is asked of the server (30016 kind 1);
// while a request is outstanding the filter takes no press, and one that
// gets no answer in 5 seconds is given up and the list shown again. Resting
// on a ticket opens its detail view beside it. Main thread only.
class SimulatedHistoryLayer : public engine::Node, public SkinNode {
public:
    // The history's list key and its filter types (the list's mode).
    static constexpr int kHistoryList = 1;
    enum FilterType { kKeepFilter = -1, kRangeFilter = 3, kAllFilter = 5 };
    static constexpr int kFilterTag = 1;
    static constexpr int kFilterZ = 20;
    static constexpr float kRequestTimeout = 5;
    static constexpr int kTimeoutActionTag = 3016;
    static constexpr const char* kHistoryHandleEvent = "onHistoryHandle";

    // At the origin, of the size; autoreleased, null when it cannot be made.
    static SimulatedHistoryLayer* create(const engine::Vec2& origin, const engine::Size& size);

    // Each opening: the store's history-shown mark, the list from its top
    // with its current filter, the listeners; on the first opening the
    // filter also selects one week and loads it.
    virtual void showPage();
    virtual void hidePage();
    virtual void setControlsEnabled(bool enabled);
    virtual void setPageSize(float width, float height);
    virtual void addEventListeners();
    virtual void removeEventListeners();
    // The order filter under the page's top-right corner, for the range;
    // nothing while a history request is outstanding.
    virtual void openFilterPanel(PanelButton* button);
    virtual void switchList(int key, bool force);
    // The order filter applied a range (or a side).
    virtual void applyFilter(int key, int filterArg, bool force);
    virtual bool initHistoryPage(const engine::Vec2& origin, const engine::Size& size);

    // A press of the date filter: a period (1 to 3) or the range button (4).
    void onFilterChanged(PanelButton* button);
    // The list in the filter type (kKeepFilter keeps it), read again from
    // the store when forced.
    void loadList(int key, int filterArg, bool force);
    void refreshCurrentList();
    void setColorInverted(bool inverted);
    void applySkin() override;

    SimulatedHistoryScroll* getList() const { return m_list; }
    TimerFilterControl* getFilter() const { return m_filter; }
    bool isShown() const { return m_shown; }
    int getFilterType() const { return m_filterType; }
    void setFilterType(int type) { m_filterType = type; }
    int getSelectedListKey() const { return m_selectedListKey; }

protected:
    SimulatedHistoryLayer() = default;
    ~SimulatedHistoryLayer() override;

private:
    void onMenuButton(engine::Node* button);
    void onRowHover(ScrollViewItem* row);
    void onUpdateOrder(engine::EventCustom* event);
    // Waits for the outstanding history request: after 5 seconds without
    // an answer it is given up and the list shown again.
    void watchRequest();
    void onRequestTimeout();
    void sizeList(float width, float height);

    SimulatedHistoryScroll* m_list = nullptr;
    TimerFilterControl* m_filter = nullptr;
    engine::EventListenerCustom* m_orderListener = nullptr;
    engine::EventListenerCustom* m_handleListener = nullptr;
    bool m_shown = false;
    bool m_firstShow = true;
    int m_filterType = kAllFilter;
    int m_selectedListKey = -1;
};

#pragma once

#include "Classes/UIModule/TradingArea/BusinessLayer.h"

#include <map>
#include <vector>

class TimerFilterControl;

// One page of the bank history popup: the matched trades and the past
// entrusted orders of one market, chosen in the drop-down, each under a
// period filter of its own (one week, two weeks, one month, or a range
// picked in the order filter). Mode 1 holds the spot kinds (4 and 6), mode
// 0 the deferred ones (5 and 7). The first showing of a kind asks for its
// first period; later showings ask again for the last complete range. While
// a query runs the chooser and the filters take no press. The queries,
// paging and detail views are the bank page's; the page has no account
// card, figures or "viewHistory" button. Main thread only.
class BusinessHistoryLayer : public BusinessLayer {
public:
    static constexpr int kFilterZOrder = 20;
    // The filters' custom-range button.
    static constexpr int kCustomRangeTag = 4;

    // Autoreleased; null when it cannot be made.
    static BusinessHistoryLayer* create(const engine::Vec2& origin, const engine::Size& size, int mode);
    // The two list kinds of the mode, in chooser order.
    static const std::vector<int>& kindsOf(int mode);

    // The first showing after a hide shows the selected kind again (the
    // trade list at first).
    void showPage() override;
    void hidePage() override;
    void setControlsEnabled(bool enabled) override;
    void setPageSize(float width, float height) override;
    void setChooserCaption(int kind) override;
    void fillListChooser() override;
    // Only the kind's list and filter show; its first showing selects
    // period 1, a later one asks for the last complete range again.
    void switchList(int kind, int flag) override;
    void layoutHeaders() override;
    void setLoading(bool on, float seconds) override;
    void onLoadingTimeout() override;
    float getListTopOffset() const override;
    // The kind's filter shows the picked range.
    void showListBase(int kind, int filterType, bool force) override;
    void onFilterDatesPicked(int kind, int filterType, bool force) override;
    // The bank page alone asks for its current lists again after an order's
    // push: the history pages have none, and a second ask would only repeat
    // the first.
    void onRefreshOrder(engine::EventCustom*) override {}

    virtual bool initHistoryPage(const engine::Vec2& origin, const engine::Size& size, int mode);
    // A press of the kind's filter: a period (1 to 3) asks for its range
    // when the kind is the selected one; the custom button opens the order
    // filter.
    void onPeriodButton(int kind, PanelButton* button);

    int getMode() const { return m_mode; }
    const std::vector<int>& getKinds() const { return kindsOf(m_mode); }
    // The kind's period filter; null for a kind of the other mode.
    TimerFilterControl* filterOf(int kind) const;
    bool isPeriodChosen(int kind) const;

protected:
    BusinessHistoryLayer() = default;

    std::vector<int> listKinds() const override { return getKinds(); }
    void createListChooser() override;
    void createHistoryButton() override {}

private:
    // The chooser takes presses when enabled and nothing loads.
    void updateChooserInput(bool enabled);

    int m_mode = 1;
    std::map<int, bool> m_periodChosen;
    std::map<int, TimerFilterControl*> m_filters;
};

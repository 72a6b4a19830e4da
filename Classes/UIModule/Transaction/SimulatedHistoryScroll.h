#pragma once

#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"

struct DemoOrderDetail;

// The demo account's closed tickets: a 30-high header row per day and a
// last row that loads the next page (a spinner while a page is asked for,
// else a "loadMore" button that presses into the menu callback). Rows have
// the heights of their kind. Main thread only.
class SimulatedHistoryScroll : public SimulatedOrderScroll {
public:
    static constexpr int kItemType = 15;
    static constexpr const char* kLoadingName = "loadingAni";
    static constexpr int kLoadMoreTag = 444;
    static constexpr int kLoadMoreLabelTag = 110;
    enum Tag { kNameTag = 1, kSideTag = 2, kProfitTag = 3, kCodeTag = 4, kTimeTag = 5, kHandsTag = 6,
               kClosePriceTag = 7 };

    static SimulatedHistoryScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    int getRecordCount() override;
    Records getRecords() override;
    void fillRow(ScrollViewItem* row, int index, Records records) override;
    void applySkin() override;
    bool hasRowMenu() const override { return false; }

    // One of the three kinds of row for the entry.
    virtual void updateHistoryRow(ScrollViewItem* row, const OrderRow& entry);

protected:
    SimulatedHistoryScroll();
    int getDataCount() override;
    int rowCountOf(Records records) const override;
    int rowItemType() const override { return kItemType; }

private:
    const std::vector<OrderRow>& readHistory();
    void showEndRow(ScrollViewItem* row);
    void showTicket(ScrollViewItem* row, DemoOrderRecord& record);
    // The rise or fall colour of the profit; a cancelled order's plain.
    void colourProfit(ScrollViewItem* row, const DemoOrderDetail& detail) const;

    const std::vector<OrderRow>* m_history = nullptr;
};

#pragma once

#include "Classes/UIModule/GeneralModule/MyScrollView.h"

#include <cstdint>
#include <deque>
#include <vector>

class ScrollViewItem;
class StockInfo;
struct QuoteRecord;

// One row of the tick list: a tick (count 0) or the summary of a minute
// (count = its ticks; its price is not used; first flag on the first
// summary since the list was emptied).
struct TickRecord {
    uint32_t time = 0;
    float price = 0;
    float change = 0;
    int32_t count = 0;
    uint8_t first = 0;
};

// The recent ticks of a symbol, newest first, with a summary row put in
// front of each new minute. Only the rows that fit the view are built; they
// are bound to the records in and near the view and re-bound as the list
// scrolls, the rest parked. Main thread only.
class StockTickScrollView : public MyScrollView {
public:
    static constexpr size_t kMaxRecords = 250;
    static constexpr int kRowsBeforeLayout = 25;

    // Vertical. Autoreleased, or null.
    static StockTickScrollView* create(const engine::Size& viewSize, unsigned rowHeight);

    // As many row items as the view wants and the records fill, each filled
    // from its record; the content is as tall as the records, at least the
    // view.
    virtual void layoutRows();
    // Binds the row items to the records from the first one in view.
    virtual void fillRows();
    // Re-binds the rows after a scroll, moving the items that left the view
    // at one end to the other.
    virtual void scrollRows();
    virtual bool isColorInverted() const { return m_colorInverted; }

    void setColorInverted(bool inverted);
    // Stores the symbol and empties the list.
    void setStock(StockInfo* symbol);
    // A tick at the time from the symbol's live quote (its last price and
    // change).
    void addTick(uint32_t time, const QuoteRecord& quote);

    const std::deque<TickRecord>& getRecords() const { return m_records; }
    // The row item showing the record of the index, or null.
    ScrollViewItem* rowOfRecord(size_t index) const;
    // Every row item made, bound or parked.
    const std::vector<ScrollViewItem*>& getRows() const { return m_rows; }
    int getWantedRows() const { return m_wantedRows; }
    // Scrolled to the newest record, not animated.
    void scrollToTop();

    bool initWithViewSize(const engine::Size& viewSize, unsigned rowHeight) override;
    // Also asks for as many rows as fit.
    void setViewSize(const engine::Size& size) override;
    void applySkin() override;

protected:
    StockTickScrollView() = default;

private:
    float rowStep() const;
    float contentHeight() const;
    // The index of the first record in view.
    size_t firstInView() const;
    void bindRow(ScrollViewItem* row, size_t index);
    void drawRow(ScrollViewItem* row);
    // The row item showing a record of the time, or null.
    ScrollViewItem* rowOfTime(uint32_t time) const;
    void putInFront(const TickRecord& record);

    StockInfo* m_symbol = nullptr;
    std::deque<TickRecord> m_records;
    std::vector<ScrollViewItem*> m_rows;
    int m_wantedRows = kRowsBeforeLayout;
    bool m_colorInverted = false;
    float m_lastSummaryPrice = 0;
    int32_t m_minuteCount = 1;
    bool m_firstSummary = true;
    size_t m_firstBound = 0;
};

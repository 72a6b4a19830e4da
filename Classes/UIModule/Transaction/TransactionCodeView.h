#pragma once

#include "Classes/UIModule/GeneralModule/OrderScrollView.h"

#include <vector>

struct ExchangeInfo;
class StockInfo;
struct StockGroup;

// The symbol picker's code list: every tradable symbol, the symbols of one
// exchange group, or the results of a search (the alternative list), one
// row each showing code and name. A row's text is its symbol's full key.
// Main thread only.
class TransactionCodeView : public OrderScrollView {
public:
    static constexpr int kCodeTag = 1;
    static constexpr int kNameTag = 2;

    static TransactionCodeView* create(const engine::Size& viewSize, unsigned rowHeight);

    // Empties the lists, forgets the filter and takes the tradable symbols.
    virtual void loadCodes();
    // Shows the group's symbols (nothing happens for the current group).
    void setFilter(const StockGroup* group);
    const StockGroup* getFilter() const { return m_filter; }
    // The exchange of each tradable symbol, in the same order.
    const std::vector<ExchangeInfo*>& getSecondList() const { return m_secondList; }
    // The search results, shown while the alternative list is on.
    std::vector<StockInfo*>& getAltList() { return m_altList; }
    bool isAltList() const { return m_altListShown; }
    void setAltList(bool shown) { m_altListShown = shown; }
    // Run with the pressed row.
    void setCodeCallback(RowCallback callback) { m_codeCallback = std::move(callback); }

    int getRecordCount() override;
    Records getRecords() override;
    ScrollViewItem* createRow(int index, Records records) override;
    void fillRow(ScrollViewItem* row, int index, Records records) override;

protected:
    TransactionCodeView() = default;

private:
    const std::vector<StockInfo*>& shown() const;

    std::vector<StockInfo*> m_fullList;
    std::vector<ExchangeInfo*> m_secondList;
    std::vector<StockInfo*> m_filteredList;
    const StockGroup* m_filter = nullptr;
    std::vector<StockInfo*> m_altList;
    bool m_altListShown = false;
    RowCallback m_codeCallback;
};

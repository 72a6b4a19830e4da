#pragma once

#include "Classes/Common/UIScale.h"
#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/GeneralModule/ScrollViewItem.h"
#include "Classes/UIModule/Transaction/SimulatedOrderScroll.h"

#include <string>
#include <vector>

// The common steps of the bank account's order, trade, position and
// storage lists: the rows of a bank list (a key and a record each) with a
// paging row at the end while the bank has more, date headers in the lists
// that have them, and a menu row in the lists that have one. A row keeps
// its record's key; the derived list looks the record up again on use.
// Main thread only.
template <typename Record> class BankListScroll : public SimulatedOrderScroll {
public:
    using Rows = std::vector<BankListRow<Record>>;

    int getRecordCount() override
    {
        const int count = int(readRows().size());
        return openMenuRow() >= 0 ? count + 1 : count;
    }

    Records getRecords() override { return m_rows != nullptr ? m_rows : &readRows(); }

    // Empty for the paging row and the date headers, which hold no record.
    std::string keyAt(int dataIndex) override
    {
        const Rows& rows = readRows();
        if (dataIndex < 0 || size_t(dataIndex) >= rows.size())
            return std::string();
        const BankListRow<Record>& entry = rows[size_t(dataIndex)];
        if (entry.key == pagingKey() || entry.record == nullptr || entry.record->key == kDayHeaderKey)
            return std::string();
        return entry.key;
    }

    void fillRow(ScrollViewItem* row, int index, Records records) override
    {
        const auto* rows = static_cast<const Rows*>(records);
        if (row == nullptr || index < 0 || index >= rowCountOf(records))
            return;
        if (index == openMenuRow()) {
            fillMenuRow(row);
            return;
        }
        const BankListRow<Record>& entry = (*rows)[size_t(dataIndexOf(index))];
        if (entry.key.empty() || entry.record == nullptr)
            return;
        detachMenu(row);
        bindCallbacks(row, false);
        row->setItemType(rowItemType());
        row->setItemData(nullptr);
        OrderRowCells::sizeRow(row, m_itemSize);
        if (entry.key == pagingKey()) {
            showPagingRow(row, entry.key);
        } else if (entry.record->key == kDayHeaderKey) {
            hidePagingButton(row);
            showDateHeader(row, entry.key, kHeaderTextX);
        } else {
            hidePagingButton(row);
            removeNamedChildren(row, {kHeaderLabelName, kHeaderBackgroundName});
            row->setSelectedHighlight(false, 255);
            takeKey(row, entry.key);
            OrderRowCells::ensureContainer(row, *this);
            updateRow(row, *entry.record);
        }
    }

protected:
    static constexpr const char* kDayHeaderKey = "orderTimeItemTag";
    static constexpr float kHeaderTextX = 16;

    BankListScroll()
    {
        setUpperLineRatio(0.65f);
        setLowerLineRatio(0.35f);
    }

    // The rows of the bank list, rebuilt when forced or the mode changed.
    virtual const Rows& buildRows(int mode, bool force) = 0;
    // Fills a record row, whose cell container exists and is shown.
    virtual void updateRow(ScrollViewItem* row, const Record& record) = 0;
    // The key of the list's paging row and the tag of its button.
    virtual const char* pagingKey() const = 0;
    virtual int pagingTag() const = 0;
    // Whether the rows have date headers (heights rebuilt on every read).
    virtual bool hasDateHeaders() const { return false; }
    virtual void fillMenuRow(ScrollViewItem* /*row*/) {}

    int getDataCount() override { return int(readRows().size()); }

    int rowCountOf(Records records) const override
    {
        const auto* rows = static_cast<const Rows*>(records);
        return rows != nullptr ? int(rows->size()) + (openMenuRow() >= 0 ? 1 : 0) : 0;
    }

    const Rows& readRows()
    {
        m_rows = &buildRows(m_listMode, m_reloadNeeded);
        m_reloadNeeded = false;
        if (hasDateHeaders()) {
            clearRowHeights();
            const int header = int(float(kHeaderHeight) * Quorvan::UIScale);
            for (const BankListRow<Record>& entry : *m_rows) {
                const bool isHeader = entry.record != nullptr && entry.record->key == kDayHeaderKey;
                addRowHeight(isHeader ? header : int(m_itemSize.height));
            }
        }
        return *m_rows;
    }

    // The paging row: a "loadMore" button over the row, pressing into the
    // menu callback; the owner reads the row's key (pagingKeyOf).
    void showPagingRow(ScrollViewItem* row, const std::string& key)
    {
        removeNamedChildren(row, {kHeaderLabelName, kHeaderBackgroundName});
        takeKey(row, key);
        row->setChildVisible(kCellContainerTag, false);
        row->setSelectedHighlight(true, 255);
        placePagingButton(row, pagingTag(), kPagingLabelTag);
    }

    void hidePagingButton(ScrollViewItem* row) const { row->setChildVisible(pagingTag(), false); }

    // Nothing while no rows were read.
    const Rows* m_rows = nullptr;
};

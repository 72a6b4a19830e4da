#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/Transaction/BankListScroll.h"

class BusinessCommissionManager;

// The bank account's entrusted orders of one list type (2 and 3 the
// current orders, 6 and 7 those of a date range, with date headers): the
// contract and declare time, direction and price, entrusted and remaining
// hands, and the status, or a cancel button in its place for an order that
// can still be withdrawn. Main thread only.
class BusinessCommissionScroll : public BankListScroll<BankOrderRecord> {
public:
    static constexpr int kItemType = 36;
    static constexpr int kPagingTag = 444;
    static constexpr int kCancelTag = 333;
    static constexpr const char* kCancelKey = "transactionWithdrawASingle";
    enum Tag { kContractTag = 1, kDirectionTag = 2, kEntrustTag = 3, kTimeTag = 4, kPriceTag = 5, kRemnantTag = 6,
               kStatusTag = 7 };

    static BusinessCommissionScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    void applySkin() override;
    bool hasRowMenu() const override { return false; }

    int getListType() const { return m_listType; }
    void setListType(int type) { m_listType = type; }
    // The order whose row carries the button (a cancel button); null when
    // it is gone.
    const BankOrderRecord* orderOf(const engine::Node* button) const;

protected:
    BusinessCommissionScroll();
    const Rows& buildRows(int mode, bool force) override;
    void updateRow(ScrollViewItem* row, const BankOrderRecord& record) override;
    const char* pagingKey() const override;
    int pagingTag() const override { return kPagingTag; }
    bool hasDateHeaders() const override { return m_listType == 6 || m_listType == 7; }
    int rowItemType() const override { return kItemType; }

private:
    // The cancel button of the row's cells, made once.
    void showCancelButton(ScrollViewItem* row, engine::Node* cells, bool shown);
    // The order of the key in the order lists, current ones first.
    static const BankOrderRecord* findOrder(const std::string& key);

    int m_listType = 3;
};

#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/Transaction/BankListScroll.h"

// The bank account's matched trades (list type 5 the deferred ones, 4 the
// spot ones), with a date header per day: contract and match time,
// direction and price, amount and quantity, and the match number. Main
// thread only.
class BusinessHistoryScroll : public BankListScroll<BankTradeRecord> {
public:
    static constexpr int kItemType = 36;
    static constexpr int kPagingTag = 444;
    enum Tag { kContractTag = 1, kDirectionTag = 2, kAmountTag = 3, kTimeTag = 4, kPriceTag = 5, kQuantityTag = 6,
               kMatchTag = 7 };

    static BusinessHistoryScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    void applySkin() override;
    bool hasRowMenu() const override { return false; }

    int getListType() const { return m_listType; }
    void setListType(int type) { m_listType = type; }

protected:
    BusinessHistoryScroll();
    const Rows& buildRows(int mode, bool force) override;
    void updateRow(ScrollViewItem* row, const BankTradeRecord& record) override;
    const char* pagingKey() const override;
    int pagingTag() const override { return kPagingTag; }
    bool hasDateHeaders() const override { return true; }
    int rowItemType() const override { return kItemType; }

private:
    // The trade of the key in the trade lists, deferred ones first.
    static const BankTradeRecord* findTrade(const std::string& key);

    int m_listType = 5;
};

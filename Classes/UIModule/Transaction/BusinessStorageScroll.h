#pragma once

#include "Classes/UIModule/Transaction/BankListScroll.h"

// The bank account's storage, one contract per row on one line: contract,
// available and total storage, gold market value. Main thread only.
class BusinessStorageScroll : public BankListScroll<BankStorage> {
public:
    static constexpr int kItemType = 35;
    static constexpr int kPagingTag = 12;
    enum Tag { kContractTag = 1, kAvailableTag = 2, kTotalTag = 3, kValueTag = 4 };

    static BusinessStorageScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    void applySkin() override;
    bool hasRowMenu() const override { return false; }

protected:
    BusinessStorageScroll();
    const Rows& buildRows(int mode, bool force) override;
    void updateRow(ScrollViewItem* row, const BankStorage& record) override;
    const char* pagingKey() const override;
    int pagingTag() const override { return kPagingTag; }
    int rowItemType() const override { return kItemType; }
};

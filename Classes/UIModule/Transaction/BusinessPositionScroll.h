#pragma once

#include "Classes/UIModule/Transaction/BankListScroll.h"

// The bank account's positions, one per contract and side: contract and
// last price, available and held hands, side and average price, floating
// profit. Under the row the user picked, a menu row closes the position,
// opens an order for its contract or sets its take-profit and stop-loss.
// Main thread only.
class BusinessPositionScroll : public BankListScroll<BankPosition> {
public:
    static constexpr int kItemType = 34;
    static constexpr int kPagingTag = 12;
    static constexpr const char* kCloseAction = "Business_OrderClose";
    static constexpr const char* kSendAction = "Business_OrderSend";
    static constexpr const char* kModifyAction = "Business_OrderModify";
    // The bank's own symbols: the contract, a point and this exchange.
    static constexpr const char* kBankExchange = "ICBCM";
    enum Tag { kContractTag = 1, kAvailableTag = 2, kSideTag = 3, kPriceTag = 4, kHeldTag = 5, kCostTag = 6,
               kProfitTag = 7 };

    static BusinessPositionScroll* create(const engine::Size& viewSize, unsigned rowHeight);

    void applySkin() override;
    // The price and profit cells of the shown positions of the contract.
    void refreshQuotes(const std::string& code);
    // The position the row (or the menu row) shows; null when it is gone.
    const BankPosition* positionOf(const ScrollViewItem* row) const;

protected:
    BusinessPositionScroll();
    const Rows& buildRows(int mode, bool force) override;
    void updateRow(ScrollViewItem* row, const BankPosition& record) override;
    const char* pagingKey() const override;
    int pagingTag() const override { return kPagingTag; }
    int rowItemType() const override { return kItemType; }
    void fillMenuRow(ScrollViewItem* row) override;

private:
    // The last price and the profit of the position into their cells.
    void showQuote(ScrollViewItem* row, const BankPosition& record) const;
    static const BankPosition* findPosition(const std::string& key);
};

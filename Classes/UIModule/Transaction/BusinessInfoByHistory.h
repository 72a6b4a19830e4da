#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of a bank matched trade (lists 4 and 5): contract, kind, order number, whether ICBC closed it,
// time, price, weight, lots, amount, direction, margin rate and fee. Main thread only.
class BusinessInfoByHistory : public OrderInfoKind<BusinessInfoByHistory, const BankTradeRecord> {
public:
    // The record under the key, or null.
    static const BankTradeRecord* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(const BankTradeRecord& record) override;

private:
    friend class OrderInfoKind<BusinessInfoByHistory, const BankTradeRecord>;
    BusinessInfoByHistory() = default;
};

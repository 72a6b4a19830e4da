#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of one side of a bank position: lots by kind, frozen lots, turn-over, average price, margin
// and limit. Main thread only.
class BusinessInfoByPosition : public OrderInfoKind<BusinessInfoByPosition, const BankPosition> {
public:
    // The record under the key, or null.
    static const BankPosition* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(const BankPosition& record) override;

private:
    friend class OrderInfoKind<BusinessInfoByPosition, const BankPosition>;
    BusinessInfoByPosition() = default;
};

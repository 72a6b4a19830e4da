#pragma once

#include "Classes/UIModule/BusinessDeal/BankOrderRecords.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of a bank entrusted order (lists 2, 3, 6 and 7): contract, kind, number, status, time,
// direction, market, price, quantities and weights. Main thread only.
class BusinessInfoByCommission : public OrderInfoKind<BusinessInfoByCommission, const BankOrderRecord> {
public:
    // The record under the key, or null.
    static const BankOrderRecord* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(const BankOrderRecord& record) override;

private:
    friend class OrderInfoKind<BusinessInfoByCommission, const BankOrderRecord>;
    BusinessInfoByCommission() = default;
};

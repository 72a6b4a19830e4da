#pragma once

#include "Classes/UIModule/BusinessDeal/BankRecords.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of a bank spot storage: variety, total, available, frozen, offset and manual storage and the
// market value. Main thread only.
class BusinessInfoByStorage : public OrderInfoKind<BusinessInfoByStorage, const BankStorage> {
public:
    // The record under the key, or null.
    static const BankStorage* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(const BankStorage& record) override;

private:
    friend class OrderInfoKind<BusinessInfoByStorage, const BankStorage>;
    BusinessInfoByStorage() = default;
};

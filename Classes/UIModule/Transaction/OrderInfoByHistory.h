#pragma once

#include "Classes/UIModule/Transaction/DemoOrderRecord.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of a closed or cancelled demo ticket, from the ticket's display texts. Main thread only.
class OrderInfoByHistory : public OrderInfoKind<OrderInfoByHistory, DemoOrderRecord> {
public:
    // The record under the key, or null.
    static DemoOrderRecord* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(DemoOrderRecord& record) override;

private:
    friend class OrderInfoKind<OrderInfoByHistory, DemoOrderRecord>;
    OrderInfoByHistory() = default;
};

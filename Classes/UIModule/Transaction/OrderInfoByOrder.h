#pragma once

#include "Classes/UIModule/Transaction/DemoOrderRecord.h"
#include "Classes/UIModule/Transaction/OrderInfoKind.h"

#include <string>

// The detail view of an open or pending demo ticket: its display texts with the current price and the floating
// profit of a filled one, refreshed by its symbol's quotes. Main thread only.
class OrderInfoByOrder : public OrderInfoKind<OrderInfoByOrder, DemoOrderRecord> {
public:
    // The record under the key, or null.
    static DemoOrderRecord* findRecord(const std::string& key);

    void buildLayout() override;
    void setRecord(DemoOrderRecord& record) override;

private:
    friend class OrderInfoKind<OrderInfoByOrder, DemoOrderRecord>;
    OrderInfoByOrder() = default;
};
